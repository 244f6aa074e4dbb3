// The two sound channels: music and voice, and the name of the music now loaded.
#pragma once

#include <cstdint>

#include "engine/filename.h"

extern int32_t bgmHandle;    // the current music, 0 before any
extern int32_t voiceHandle;  // the current voice or effect, 0 before any
extern FileName bgmFileName;
