// Fuzzes the runner's timeline parser and what follows it: the input is an --input file,
// read and bounded as the runner does, and a short timeline is played on the headless
// device, reading every input procedure after each pump.
#include <string>

#include "app/runner.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void PlayTimeline(HeadlessOptions options) {
  UseHeadlessDevice(options);
  if (InitKit() != 0) return;
  int x, y;
  try {
    for (;;) {
      PumpMessages();
      MousePosition(&x, &y);
      MouseButtons();
      WheelNotches(1);
      IsKeyDown(scan::kReturn);
      CloseRequested(1);
    }
  } catch (const RunStopped&) {
  }
  EndKit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterGameCopy();
  WriteInput("timeline.txt", data, size);
  RunnerOptions options;
  std::string error;
  if (!ParseRunnerOptions({"--input", "timeline.txt"}, &options, &error)) return 0;
  if (!PrepareRun(&options, &error)) return 0;
  if (!options.events.empty() && options.events.back().timeMs <= 3000) {
    options.headless.untilMs = options.events.back().timeMs + 10;
    PlayTimeline(options.headless);
  }
  return 0;
}
