// A WAV of any coding that Windows played, read as a plain 16-bit PCM WAV (wav_pcm.cpp):
// the sound part hands the mixer this stream, so the mixer's own WAV readers, which know
// few codings, only ever see PCM. Called by sound.cpp for every WAV it loads.
#pragma once

#include <string>

#include "platform/files/streams.h"

namespace kit {

struct SoundInfo;

// A stream over `coded` (a checked WAV stream, which it takes) that reads as a 16-bit
// PCM WAV of the same rate and channels, decoded piece by piece as it is read, so that a
// long piece of music streams in little memory; seeks are allowed anywhere. Sets
// info->seconds to the decoded length. Null, with the reason in why, when the coding
// cannot be played ("a WAV coded as G.723.1, which the player cannot play").
Stream OpenPcmWav(Stream coded, SoundInfo* info, std::string* why);

}  // namespace kit
