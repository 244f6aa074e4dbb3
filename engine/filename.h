// FileName: the engine's 32-byte file-name fields (script, background, music, page
// background). At most 31 bytes and a terminating zero; longer text is cut, never overrun.
#pragma once

#include <cstring>

struct FileName {
  char text[32] = {0};

  void Set(const char* value) {
    std::strncpy(text, value, sizeof text - 1);
    text[sizeof text - 1] = 0;
  }
  const char* c_str() const { return text; }
  static FileName Of(const char* value) {
    FileName name;
    name.Set(value);
    return name;
  }
  bool operator==(const char* other) const { return std::strcmp(text, other) == 0; }
};
