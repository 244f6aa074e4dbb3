// Fuzzes the sound decoder entry: the input's bytes, loaded from memory as a sound, played
// once (which decodes it whole), looped and released.
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenKitOnce();
  if (size > 0x7FFFFFFF) return 0;
  int sound = LoadSoundFromMemory(data, static_cast<int>(size));
  if (sound == -1) return 0;
  PlaySound(sound, kPlayBackground, 1);
  SetSoundVolume(100, sound);
  PlaySound(sound, kPlayLoop, 1);
  DeletePicture(sound);
  return 0;
}
