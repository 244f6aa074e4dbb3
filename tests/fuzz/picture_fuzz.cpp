// Fuzzes the picture decoder entry: the input's bytes, loaded from memory as a picture
// and drawn as an overlay and as a background.
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenKitOnce();
  if (size > 0x7FFFFFFF) return 0;
  int pic = LoadPictureFromMemory(data, static_cast<int>(size));
  if (pic == -1) return 0;
  SetDrawTarget(kBackBuffer);
  DrawPicture(0, 0, pic, kTransparent);
  DrawPicture(-3, 5, pic, kOpaque);
  DeletePicture(pic);
  return 0;
}
