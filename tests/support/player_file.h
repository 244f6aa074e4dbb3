// player.txt and the settings page for tests, from the table of reader settings
// (kReaderSettings) and the page's own layout, so that a new setting changes no test that
// does not use it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// player.txt as the player writes it: every setting of the table in its order, at its
// first value unless changed gives another, each line ending in CR LF.
std::string PlayerFileText(const std::vector<std::pair<const char*, int32_t>>& changed = {});

// The middle of a choice of the setting named key on the settings page, to click.
struct PagePoint {
  int32_t x, y;
};
PagePoint SettingsChoicePoint(const char* key, int32_t choice);
// A click of the left button there at time t, as a line of the input timeline.
std::string TimelineSettingsClick(int t, const char* key, int32_t choice);
