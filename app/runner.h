// The headless runner: plays the game of a folder on the headless device, driven by an
// input timeline or autoplay, and writes a trace and screenshots. horozukimi-headless's
// main calls RunnerMain; the tests call it too, in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/device/headless.h"

struct RunnerOptions {
  std::string gameDir;      // empty: the working folder when it holds data/, else the
                            // installed game
  std::string saveDir;      // empty: beside data/ when writable, else the user's folder
  std::string inputPath;    // empty: no timeline
  HeadlessOptions headless; // autoplay, until, shots, trace, clipboard (paths made absolute)
  std::vector<InputEvent> events;  // the timeline, parsed
  bool help = false;
  bool version = false;
};

// Parses the command line (without the program name). Paths of --input, --trace,
// --clipboard and --shot are made absolute against the current folder. On error returns
// false and sets error to a message for the user.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions* options,
                        std::string* error);

// Reads and checks the input timeline, and bounds a run that nothing else would end (no
// --until, no --autoplay): it stops ten virtual minutes after the timeline's last event,
// and never later than the last millisecond of the int range. False with a message for
// the user when the timeline cannot be read or has a mistake.
bool PrepareRun(RunnerOptions* options, std::string* error);

// The whole run: options, timeline, the game, the end line of the trace. Returns the exit
// code: the program's own, 3 when --until stopped it, 2 for bad options, a bad timeline or
// a game folder without data/. The kit's folders are the working folder again afterwards.
int RunnerMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
