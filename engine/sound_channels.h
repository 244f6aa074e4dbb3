// The two sound channels: music and voice, and the name of the music now loaded. Owned by
// engine/sound_channels.cpp; the sound commands and the named effects load, play and stop
// sounds on them, and a saved game stores the music's name.
#pragma once

#include <cstdint>

#include "engine/filename.h"

struct SoundChannels {
  int32_t bgmHandle = 0;    // the current music, 0 before any
  int32_t voiceHandle = 0;  // the current voice or effect, 0 before any
  FileName bgmFileName = FileName::Of(" ");
};
extern SoundChannels channels;

// First values: both channels empty, the music's name one space.
void ResetSoundChannels();

// Releases what the channel held (a playing sound stops) and loads path onto it, at the
// reader's level for the channel (the music level on bgmHandle, else the voice level).
void LoadChannel(int32_t& channel, const char* path);
// A voice or effect of the script onto the voice channel; the page being read notes it,
// so that the reader can hear it again.
void LoadVoice(const char* path);
// Gives both channels the reader's levels again (the settings page changed them).
void ApplyReaderLevels();
// Plays the voice channel (kPlayWait, kPlayBackground); while skipping, nothing.
void PlayVoice(int32_t playType);
// Loads path onto the music channel; bgmFileName follows.
void LoadMusic(const char* path);
// Music that loops from its beginning, rising from silence to the volume top by step
// every 10 ms (the music commands, and the restore of a saved game).
void StartMusicRising(const char* path, int32_t top, int32_t step);
// Sets the volume of a sound to from, from + step, ... while not past to, one step every
// 10 ms; step is negative for a fall.
void RampVolume(int32_t handle, int32_t from, int32_t to, int32_t step);
