// The reader's settings of the player itself, beside the two of config.txt: the click
// that finishes the page, auto mode's pace, skip of unread pages and the music and voice
// levels. They live in "player.txt" beside config.txt, one line a setting, "name value".
// Start-up reads them when the file is there; the settings page (menus/settings_page.cpp)
// changes them and writes the file. Owned by engine/base/player_settings.cpp.
#pragma once

#include <cstdint>

struct PlayerSettings {
  int32_t clickFinishesPage;   // 1: a click while text is drawn shows the rest to the wait
  int32_t autoMsPerCharacter;  // auto mode's time for each character shown, in ms
  int32_t skipUnread;          // 1: skip passes pages not read before too
  int32_t musicVolume;         // percent of the volume the game gives the music
  int32_t voiceVolume;         // percent of the volume the game gives voices and effects
};
extern PlayerSettings playerSettings;

// The file, the limits of its values and the steps the settings page offers.
extern const char* const kPlayerSettingsFile;
constexpr int32_t kMostAutoMsPerCharacter = 1000;

// First values: the click keeps the text's pace, 60 ms a character, only read pages are
// skipped, both levels 100; no line of the file kept.
void ResetPlayerSettings();

// Reads player.txt when it exists. A line whose name is a setting and whose value is a
// whole number within the setting's range sets it; a line naming a setting with any other
// value is ignored; every other line is kept for the next write.
void ReadPlayerSettings();

// Writes player.txt through the kit's writer: each setting as "name value", then the
// kept lines, each with CR LF. False when the file could not be written (the old stays).
bool WritePlayerSettings();
