// ParseWholeNumber: a number as the player's own files (player.txt, read_marks.txt) write
// it, plain decimal digits and nothing else, at most nine of them so it fits an int32_t.
#pragma once

#include <cstdint>
#include <string>

inline bool ParseWholeNumber(const std::string& text, int32_t* value) {
  if (text.empty() || text.size() > 9) return false;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}
