// The two sound channels: music and voice, and the name of the music now loaded. Owned by
// engine/sound_channels.cpp; the sound commands and the named effects load, play and stop
// sounds on them, and a saved game stores the music's name.
#pragma once

#include <cstdint>

#include "engine/filename.h"

extern int32_t bgmHandle;    // the current music, 0 before any
extern int32_t voiceHandle;  // the current voice or effect, 0 before any
extern FileName bgmFileName;

// First values: both channels empty, the music's name one space.
void ResetSoundChannels();
