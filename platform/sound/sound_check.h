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

// No sound may be longer: a header that promises more is refused.
constexpr double kMaxSoundSeconds = 30 * 60;

enum class SoundFormat { kWav, kMp3 };
struct SoundInfo {
  SoundFormat format = SoundFormat::kWav;
  double seconds = 0;     // the length, or for a coded WAV the most the file can hold
  long long bytes = 0;    // how far a decoder may read the file
  // A WAV's chunks where the check found them, for its decoder: the format chunk's body,
  // the data as far as the file holds it (a claim of more is not believed), and the
  // sample count of a fact chunk (-1: none).
  long long wavFormatAt = -1, wavFormatBytes = 0;
  long long wavDataAt = -1, wavDataBytes = 0;
  long long wavFactFrames = -1;
  uint32_t wavFormatTag = 0;  // the WAV's coding (of an extensible header, its sub-format)
};
// Checks a sound stream's format and header before any decoder sees it; the reason it is
// refused, or empty. The stream is left at the start.
std::string CheckSoundFile(SDL_RWops* rw, SoundInfo* info);

// Stops and frees every sound and closes the audio (sound.cpp). Called by EndKit.
void ReleaseAllSounds();

}  // namespace kit
