// player.txt and the settings page's places for tests (player_file.h).
#include "tests/support/player_file.h"

#include <cstring>

#include "engine/player_settings.h"
#include "menus/settings_layout.h"
#include "tests/support/game_runs.h"

namespace {

// Builds the settings file's text and clicks on the settings page from the table of reader
// settings, finding a setting's row by its key. Keys must be in the table, as RowOf answers -1 for
// others.
int32_t RowOf(const char* key) {
  for (int32_t r = 0; r < kReaderSettingCount; ++r) {
    if (std::strcmp(kReaderSettings[r].key, key) == 0) return r;
  }
  return -1;
}

}  // namespace

std::string PlayerFileText(const std::vector<std::pair<const char*, int32_t>>& changed) {
  std::string text;
  for (int32_t r = 0; r < kReaderSettingCount; ++r) {
    const ReaderSetting& setting = kReaderSettings[r];
    int32_t value = setting.first;
    for (const auto& [key, changedValue] : changed) {
      // The last of several changes to one key wins; a key that matches no setting changes
      // nothing.
      if (std::strcmp(key, setting.key) == 0) value = changedValue;
    }
    text += std::string(setting.key) + " " + std::to_string(value) + "\r\n";
  }
  return text;
}

PagePoint SettingsChoicePoint(const char* key, int32_t choice) {
  ScreenArea area = SettingsChoiceArea(RowOf(key), choice);
  // Whole-number middle: edges 10 and 31 give 20.
  return {(area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2};
}

std::string TimelineSettingsClick(int t, const char* key, int32_t choice) {
  PagePoint at = SettingsChoicePoint(key, choice);
  return TimelineClick(t, at.x, at.y);
}
