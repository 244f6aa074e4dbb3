// Numbers in the files the player reads: ParseWholeNumber for the player's own files, and
// ParseDecimal for the saved games' lines.
#pragma once

#include <cstdint>
#include <string>

// A number as the player's own files (player.txt, read_marks.txt) write it, plain decimal
// digits and nothing else, at most nine of them so it fits an int32_t.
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

// Decimal text as the saved-game files mean it: leading spaces, a sign, digits, anything
// after them ignored; no digits give 0, and values beyond 32 bits stop at its bounds.
inline int32_t ParseDecimal(const char* text) {
  while (*text == ' ') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}
