// What the kit's sounds share (sound.cpp, sound_check.cpp): the release of a sound handle,
// the mixer's volume curve, and the check of a sound file's header before any decoder
// sees it.
#pragma once

#include <cstdint>
#include <string>

struct SDL_RWops;

namespace kit {

void ReleaseSound(int handle);  // DeletePicture of a sound handle: stops and frees it
// The mixer's volume (0..128) for a kit volume of 0..255: 50*log10(v/255) dB, the gain
// (v/255)^2.5.
int MixerVolume(int volume);

enum class SoundFormat { kWav, kMp3 };
struct SoundInfo {
  SoundFormat format = SoundFormat::kWav;
  double seconds = 0;     // the length, or for ADPCM the most the file can hold
  long long bytes = 0;    // how far a decoder may read the file
  // A WAV whose data chunk claims more than the file holds: where its length is, and the
  // length a decoder is to read there instead (SDL's reader allocates what is claimed).
  long long wavDataLengthAt = -1;
  uint32_t wavDataLength = 0;
};
// Checks a sound stream's format and header before any decoder sees it; the reason it is
// refused, or empty. The stream is left at the start.
std::string CheckSoundFile(SDL_RWops* rw, SoundInfo* info);

// Stops and frees every sound and closes the audio (sound.cpp). Called by EndKit.
void ReleaseAllSounds();

}  // namespace kit
