// horozukimi-tool's command line: reads the command and its options, runs it and prints
// what the writer needs: findings in the form compilers use, a summary, nothing more.
#include "hztool/tool.h"

#include <map>
#include <ostream>
#include <set>

#include "hz_version.h"
#include "hztool/check.h"
#include "hztool/convert.h"
#include "hztool/sheet.h"
#include "platform/files/runner_files.h"
#include "platform/tools.h"

namespace {

// Turns a command line into one run of a command and an exit code. ToolMain answers help and
// version requests first, then has ParseArguments sort the remaining words into operands and
// options, with a different set of allowed options for each command, and hands the result to
// Check, Convert or Sheet. Those call the library functions that do the work, print the outcome
// and return the code. No state is kept between calls, and output goes only to the two streams
// passed in, so a test can run a command in-process and read what it printed.
const char kUsage[] =
    "usage: horozukimi-tool COMMAND [ARGUMENTS]\n"
    "\n"
    "  check [GAME_DIR] [--json] [--strict]\n"
    "      Reads every script of GAME_DIR/data/ (GAME_DIR is . by default) as the player\n"
    "      does and reports each fault as FILE:LINE:COLUMN: error|warning: MESSAGE, with\n"
    "      the offending cells below it, then one summary line. --json prints the\n"
    "      findings as a JSON array instead, and the summary on stderr. --strict counts\n"
    "      warnings as errors.\n"
    "  encode IN.txt OUT.txt\n"
    "      Converts a script from UTF-8 with LF, as editors write it, to CP932 with CR LF,\n"
    "      as the player reads it.\n"
    "  decode IN.txt OUT.txt\n"
    "      Converts a script from CP932 with CR LF back to UTF-8 with LF.\n"
    "  sheet [GAME_DIR] [--out FILE] [--until MS] [--autoplay MS]\n"
    "      Plays the game on the headless device, clicking every MS virtual ms (500), and\n"
    "      writes a contact sheet of every page at each of its waits to FILE (sheet.png),\n"
    "      continued in FILE-2.png, ... --until MS stops the run at MS virtual ms.\n"
    "  help, --help\n"
    "      Shows this text.\n"
    "  --version\n"
    "      Shows the version.\n"
    "\n"
    "Exit codes: 0 success; 1 errors in the scripts (check) or a script that cannot be\n"
    "converted (encode, decode); 2 a bad command line or a file that cannot be read or\n"
    "written; 3 the sheet's run was stopped by --until before the story ended.\n";

// The arguments of one command: its operands and its options with their values.
struct Arguments {
  std::vector<std::string> operands;
  // Keyed by the option as typed, dashes included. A flag is stored with an empty value, so test
  // for it with count(), not by its value.
  std::map<std::string, std::string> options;
};

// Options in flags stand alone; options in valued take the next argument.
bool ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& flags,
                    const std::set<std::string>& valued, Arguments* parsed, std::string* error) {
  // Starts at 1 because args[0] is the command itself.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as operands, as they are too short to be options.
    if (arg.size() < 2 || arg[0] != '-') {
      parsed->operands.push_back(arg);
    } else if (flags.count(arg)) {
      parsed->options[arg] = "";
    } else if (valued.count(arg) && i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, so "--out --until" stores "--until" as
      // the file name. When an option is repeated, the last value wins.
      parsed->options[arg] = args[++i];
    } else {
      *error = valued.count(arg) ? arg + " needs a value" : "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

// Accepts plain digits only, so a sign, a space or a unit is refused and *ms keeps its old value.
// The nine-digit limit keeps std::stoi from overflowing a 32-bit int: 999999999 fits, while some
// ten-digit numbers would make it throw. Zero passes; a caller that cannot use it must refuse it
// itself.
bool ParseMs(const std::string& text, int* ms) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *ms = std::stoi(text);
  return true;
}

// Returns the exit code for a bad command line, so that callers can report and leave in one
// statement.
int Usage(std::ostream& err, const std::string& error) {
  err << "horozukimi-tool: " << error << "\n\n" << kUsage;
  return 2;
}

int Check(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.operands.size() > 1) return Usage(err, "check takes one game folder");
  std::string gameDir = arguments.operands.empty() ? "." : arguments.operands[0];
  CheckResult result;
  std::string error;
  if (!CheckGame(gameDir, &result, &error)) {
    err << "horozukimi-tool: " << error << "\n";
    return 2;
  }
  std::string summary = Summary(result.scripts, result.findings);
  if (arguments.options.count("--json")) {
    PrintFindingsJson(result.findings, out);
    // The summary goes to err here so that out holds nothing but the JSON.
    err << summary << "\n";
  } else {
    for (const Finding& finding : result.findings) PrintFinding(finding, out);
    out << summary << "\n";
  }
  int faults = CountOf(result.findings, Severity::kError);
  // Strictness changes only the exit code, not how findings are printed: no errors and two
  // warnings give 0 normally and 1 with --strict.
  if (arguments.options.count("--strict")) faults += CountOf(result.findings, Severity::kWarning);
  return faults > 0 ? 1 : 0;
}

int Convert(const Arguments& arguments, bool encode, std::ostream& err) {
  const char* name = encode ? "encode" : "decode";
  if (arguments.operands.size() != 2)
    return Usage(err, std::string(name) + " takes IN.txt and OUT.txt");
  const std::string& in = arguments.operands[0];
  const std::string& outPath = arguments.operands[1];
  std::string text, converted;
  if (!ReadTextFile(in, &text)) {
    err << "horozukimi-tool: cannot read " << in << "\n";
    return 2;
  }
  std::vector<Finding> findings;
  bool done = encode ? EncodeScript(text, in, &converted, &findings)
                     : DecodeScript(text, in, &converted, &findings);
  // Findings are printed even when the conversion succeeds.
  for (const Finding& finding : findings) PrintFinding(finding, err);
  // Leaving before the write keeps a file already at outPath as it was when the conversion fails.
  if (!done) {
    err << "horozukimi-tool: " << outPath << " was not written\n";
    return 1;
  }
  if (!WriteWholeFile(outPath, converted)) {
    err << "horozukimi-tool: cannot write " << outPath << "\n";
    return 2;
  }
  return 0;
}

int Sheet(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.operands.size() > 1) return Usage(err, "sheet takes one game folder");
  SheetOptions options;
  if (!arguments.operands.empty()) options.gameDir = arguments.operands[0];
  auto option = arguments.options.find("--out");
  if (option != arguments.options.end()) options.out = option->second;
  option = arguments.options.find("--until");
  // The test against end() must come first, since option->second is read only when the option was
  // given. "--until 0" is valid and differs from the default of -1, which means no limit.
  if (option != arguments.options.end() && !ParseMs(option->second, &options.untilMs))
    return Usage(err, "--until needs a number of milliseconds, not '" + option->second + "'");
  option = arguments.options.find("--autoplay");
  if (option != arguments.options.end() &&
      (!ParseMs(option->second, &options.autoplayMs) || options.autoplayMs == 0))
    return Usage(err, "--autoplay needs a positive number of milliseconds, not '" +
                          option->second + "'");
  SheetResult result;
  std::string error;
  if (!MakeSheet(options, &result, &error)) {
    err << "horozukimi-tool: " << error << "\n";
    return 2;
  }
  for (size_t i = 0; i < result.files.size(); ++i) out << (i ? ", " : "") << result.files[i];
  out << ": " << result.pictures << " pictures of " << result.pages << " pages";
  if (result.stoppedByUntil) out << ", stopped by --until at " << options.untilMs << " ms";
  if (!result.loopedAt.empty()) out << ", up to where the story comes back to " << result.loopedAt;
  out << "\n";
  // The sheets are already written and listed by now, even when the code is 3. A story that loops
  // back still counts as success.
  return result.stoppedByUntil ? 3 : 0;
}

}  // namespace

int ToolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string command = args.empty() ? "" : args[0];
  if (command.empty()) return Usage(err, "no command");
  if (command == "help" || command == "--help" || command == "-h") {
    out << kUsage;
    return 0;
  }
  // Runs before the options are parsed, so these words win anywhere on the line, even after an
  // unknown command or where an option expects its value. It includes args[0], which is how a bare
  // "--version" is answered.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
    if (arg == "--version") {
      // HZ_VERSION_TEXT has to be a string literal, as it is joined to its neighbours at compile
      // time.
      out << "horozukimi-tool " HZ_VERSION_TEXT "\n";
      return 0;
    }
  }
  const std::set<std::string> none;
  Arguments arguments;
  std::string error;
  if (command == "check") {
    if (!ParseArguments(args, {"--json", "--strict"}, none, &arguments, &error)) return Usage(err, error);
    return Check(arguments, out, err);
  }
  if (command == "encode" || command == "decode") {
    if (!ParseArguments(args, none, none, &arguments, &error)) return Usage(err, error);
    return Convert(arguments, command == "encode", err);
  }
  if (command == "sheet") {
    if (!ParseArguments(args, none, {"--out", "--until", "--autoplay"}, &arguments, &error))
      return Usage(err, error);
    return Sheet(arguments, out, err);
  }
  return Usage(err, "unknown command '" + command + "'");
}
