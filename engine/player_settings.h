// The reader's settings of the player itself, beside the two of config.txt: the click
// that finishes the page, auto mode's pace, skip of unread pages, the music and voice
// levels, the resume slot at a quit, the copy of every page to the clipboard, calmer
// effects, the opacity of the strip behind the text and reading aloud, one row each in
// kReaderSettings. They live in "player.txt" beside config.txt, one line a setting,
// "name value".
// Start-up reads them when the file is there; the settings page (menus/settings_page.cpp)
// changes them and writes the file. Owned by engine/player_settings.cpp.
#pragma once

#include <cstdint>

// The settings in force. Their first values are the rows' own (kReaderSettings), given by
// ResetPlayerSettings, so that each has one home.
struct PlayerSettings {
  int32_t clickFinishesPage;   // 1: a click while text is drawn shows the rest to the wait
  int32_t autoMsPerCharacter;  // auto mode's time for each character shown, in ms
  int32_t skipUnread;          // 1: skip passes pages not read before too
  int32_t musicVolume;         // percent of the volume the game gives the music
  int32_t voiceVolume;         // percent of the volume the game gives voices and effects
  int32_t saveOnQuit;          // 1: a quit keeps the page in the resume slot, offered at start
  int32_t copyEachPage;        // 1: every page's text goes to the clipboard at its end
  int32_t calmEffects;         // 1: the screen's brightness changes by small steps only
  int32_t textBackOpacity;     // percent opacity of the strip behind the text; 50 is the
                               // strip's own look
  int32_t readAloud;           // 1: the text is read aloud by the desktop's speech service
};
extern PlayerSettings playerSettings;

extern const char* const kPlayerSettingsFile;

// One choice the settings page offers for a setting: its label and the value it sets.
struct SettingChoice {
  const char* label;
  int32_t value;
};
constexpr int32_t kMostChoices = 5;

// One reader setting, whole: its key in player.txt, the member it sets, the values the
// file may give it, its first value, and its row on the settings page (label, choices).
// The reset, the file's reader and writer, the page and the tests all read these rows;
// adding a setting is adding a row (and its member).
struct ReaderSetting {
  const char* key;
  int32_t PlayerSettings::*member;
  int32_t least, most, first;
  const char* label;
  SettingChoice choices[kMostChoices];
  int32_t choiceCount;
};
extern const ReaderSetting kReaderSettings[];  // in the order player.txt is written
extern const int32_t kReaderSettingCount;

// Every setting at its row's first value; no line of the file kept.
void ResetPlayerSettings();

// Reads player.txt when it exists. A line whose name is a setting and whose value is a
// whole number within the setting's range sets it; a line naming a setting with any other
// value is ignored; every other line is kept for the next write. Then ApplyCalmEffects.
void ReadPlayerSettings();

// Tells the kit whether the reader asked for calm effects: each frame then changes the
// window's brightness by a small step at most, a larger change spread over the frames
// that follow, whatever the effect, transition or cut.
void ApplyCalmEffects();

// Writes player.txt through the kit's writer: each setting as "name value", then the
// kept lines, each with CR LF. False when the file could not be written (the old stays).
bool WritePlayerSettings();
