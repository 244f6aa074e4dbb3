// Fuzzes the script loader, the command parsing and the reading loop: the input is the
// start script of a copy of the demo game, played on the headless device with autoplay
// clicks for one virtual second.
#include "reading/startup.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterGameCopy();
  WriteInput("data/000_0001.txt", data, size);
  WriteInput("config.txt", reinterpret_cast<const uint8_t*>("30\r\n1\r\n"), 7);
  HeadlessOptions options;
  options.autoplayMs = 100;
  options.untilMs = 1000;
  UseHeadlessDevice(options);
  try {
    RunGame();
  } catch (const RunStopped&) {
    EndKit();
  }
  UseWindowDevice();
  return 0;
}
