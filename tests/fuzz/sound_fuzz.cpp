// Fuzzes the sound decoder entry: the input is a sound file, loaded, played once (which
// decodes it whole), looped and released.
#include "platform/kit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenKitOnce();
  WriteInput("data/fuzz.wav", data, size);
  int sound = LoadSound("data/fuzz.wav", 3, -1);
  if (sound == -1) return 0;
  PlaySound(sound, kPlayBackground, 1);
  SetSoundVolume(100, sound);
  PlaySound(sound, kPlayLoop, 1);
  DeletePicture(sound);
  return 0;
}
