// Where the settings page (settings_page.cpp) lays out its rows: the page clicks by it, and
// the tests that click a setting find its place by it instead of by pixels.
#pragma once

#include <cstdint>

#include "engine/screen_area.h"

// The click area of a setting's choice, inclusive; row is the setting's place in
// kReaderSettings, choice its choice's.
ScreenArea SettingsChoiceArea(int32_t row, int32_t choice);
