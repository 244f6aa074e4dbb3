// The headless runner: reads its options, the input timeline and the game folder, plays
// the game on the headless device and ends the trace with the program's exit code.
#include "app/runner.h"

#include <algorithm>
#include <climits>
#include <ostream>

#include "app/launch.h"
#include "engine/program_end.h"
#include "reading/startup.h"
#include "platform/kit.h"
#include "platform/files/runner_files.h"

namespace {

constexpr int kWaitWithoutInputMs = 600000;

std::string Usage() {
  return "usage: horozukimi-headless [options]\n"
         "Plays the game without a window, on a virtual clock.\n"
         "\n" + FolderOptionsHelp() +
         "  --input FILE      timeline of input events\n"
         "  --autoplay MS     click the left button at (400, 300) every MS virtual ms\n"
         "  --until MS        stop after MS virtual ms (exit code 3)\n"
         "  --shot MS:FILE    write a PNG of the screen at virtual time MS (repeatable)\n"
         "  --clock YYYY-MM-DDTHH:MM  the local date and time at virtual time 0 (for saves)\n"
         "  --trace FILE      write the trace\n"
         "  --clipboard FILE  append every text copied to the clipboard, each copy ending\n"
         "                    with a line feed and a line of one form feed\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

// A number of milliseconds of the int range.
bool ParseMs(const std::string& text, int* ms) {
  if (text.empty()) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return false;
  }
  *ms = static_cast<int>(value);
  return true;
}

bool ParseShot(const std::string& text, std::pair<int, std::string>* shot) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  if (!ParseMs(text.substr(0, colon), &shot->first)) return false;
  shot->second = AbsolutePath(text.substr(colon + 1));
  return true;
}

// Applies one option with its value; returns an error text, empty when it is good.
std::string ApplyOption(const std::string& name, const std::string& value,
                        RunnerOptions* options) {
  HeadlessOptions& headless = options->headless;
  if (name == "--game") {
    options->gameDir = value;
  } else if (name == "--save-dir") {
    options->saveDir = value;
  } else if (name == "--input") {
    options->inputPath = value == "-" ? value : AbsolutePath(value);  // "-": standard input
  } else if (name == "--trace") {
    headless.tracePath = AbsolutePath(value);
  } else if (name == "--clipboard") {
    headless.clipboardPath = AbsolutePath(value);
  } else if (name == "--autoplay") {
    if (!ParseMs(value, &headless.autoplayMs) || headless.autoplayMs == 0)
      return "--autoplay needs a positive number of milliseconds, not '" + value + "'";
  } else if (name == "--until") {
    if (!ParseMs(value, &headless.untilMs))
      return "--until needs a number of milliseconds, not '" + value + "'";
  } else if (name == "--shot") {
    std::pair<int, std::string> shot;
    if (!ParseShot(value, &shot)) return "--shot needs MS:FILE, not '" + value + "'";
    headless.shots.push_back(shot);
  } else if (name == "--clock") {
    if (!ValidClock(value))
      return "--clock needs a date and time YYYY-MM-DDTHH:MM, not '" + value + "'";
    headless.clock = value;
  } else {
    return "unknown option '" + name + "'";
  }
  return "";
}

// Reads and checks the timeline before anything runs, so a mistake in it is reported
// with its line instead of showing up as a strange run.
bool LoadTimeline(RunnerOptions* options, std::string* error) {
  if (options->inputPath.empty()) return true;
  if (!ReadTextFile(options->inputPath, &options->headless.inputTimeline)) {
    *error = "cannot read the input timeline " + options->inputPath;
    return false;
  }
  std::string why;
  if (!ParseInputTimeline(options->headless.inputTimeline, &options->events, &why)) {
    *error = options->inputPath + ": " + why;
    return false;
  }
  return true;
}

// Only input moves a game past its waits. Without --until and --autoplay, a run whose
// timeline is over would wait for ever, so it stops ten virtual minutes after the last
// event, as if --until had said so.
void BoundRunWithoutInput(RunnerOptions* options) {
  HeadlessOptions& headless = options->headless;
  if (headless.untilMs >= 0 || headless.autoplayMs > 0) return;
  long long lastEventMs = options->events.empty() ? 0 : options->events.back().timeMs;
  headless.untilMs = static_cast<int>(std::min<long long>(lastEventMs + kWaitWithoutInputMs, INT_MAX));
}

// Plays the game on the headless device; the program's code, or 3 when --until stopped it.
// A run stopped by --until keeps its read marks as the program's end does.
int PlayGame(const HeadlessOptions& options) {
  UseHeadlessDevice(options);
  int code;
  try {
    code = RunGame();
  } catch (const RunStopped&) {
    KeepReadMarks();  // as the program's end keeps them
    EndKit();
    code = 3;
  }
  TraceProgramEnd(code);
  UseWindowDevice();
  return code;
}

}  // namespace

bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions* options,
                        std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h" || name == "--version") {
      (name == "--version" ? options->version : options->help) = true;
      continue;
    }
    bool known = name == "--game" || name == "--save-dir" || name == "--input" ||
                 name == "--trace" || name == "--autoplay" || name == "--until" ||
                 name == "--shot" || name == "--clock" || name == "--clipboard";
    if (known && i + 1 >= args.size()) {
      *error = name + " needs a value";
      return false;
    }
    std::string why = ApplyOption(name, known ? args[++i] : "", options);
    if (!why.empty()) {
      *error = why;
      return false;
    }
  }
  return true;
}

bool PrepareRun(RunnerOptions* options, std::string* error) {
  if (!LoadTimeline(options, error)) return false;
  BoundRunWithoutInput(options);
  return true;
}

int RunnerMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunnerOptions options;
  std::string error;
  if (!ParseRunnerOptions(args, &options, &error)) {
    err << "horozukimi-headless: " << error << "\n" << Usage();
    return 2;
  }
  if (options.help || options.version) {
    out << (options.help ? Usage() : VersionLine("horozukimi-headless") + "\n");
    return 0;
  }
  if (!PrepareRun(&options, &error)) {
    err << "horozukimi-headless: " << error << "\n";
    return 2;
  }
  if (!options.headless.tracePath.empty() && !CanCreateFile(options.headless.tracePath)) {
    err << "horozukimi-headless: cannot write the trace " << options.headless.tracePath << "\n";
    return 2;
  }
  const std::string& clipboard = options.headless.clipboardPath;
  if (!clipboard.empty() && !AppendToFile(clipboard, "")) {
    err << "horozukimi-headless: cannot write the clipboard file " << clipboard << "\n";
    return 2;
  }
  std::string warning;
  if (!UseFoldersOfOptions(options.gameDir, options.saveDir, &error, &warning)) {
    err << "horozukimi-headless: " << error << "\n";
    return 2;
  }
  if (!warning.empty()) err << "horozukimi-headless: " << warning << "\n";
  int code = PlayGame(options.headless);
  UseWorkingFolder();
  return code;
}
