// Fuzzes the picture decoder entry: the input is a picture file, loaded and drawn as an
// overlay and as a background.
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenKitOnce();
  WriteInput("data/fuzz.png", data, size);
  int pic = LoadPicture("data/fuzz.png", 0);
  if (pic == -1) return 0;
  SetDrawTarget(kBackBuffer);
  DrawPicture(0, 0, pic, 1);
  DrawPicture(-3, 5, pic, 0);
  DeletePicture(pic);
  return 0;
}
