// Fuzzes the config reader: the input is config.txt, read at start-up, reread as the
// system menu opens and written back as it closes.
#include "engine/config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenKitOnce();
  WriteInput("config.txt", data, size);
  ReadConfig();
  RereadTextSpeed();
  WriteConfig();
  return 0;
}
