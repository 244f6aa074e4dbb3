// CP932 text decoded for the kit's parts: the characters of a string as code points
// (DecodeCp932, text/cp932.cpp), for the fonts, the trace and the clipboard, and the
// string as UTF-8 (Cp932ToUtf8, playback/trace.cpp, beside the trace's own UTF-8). It
// stands beside the parts, so that each of them may decode.
#pragma once

#include <string>
#include <vector>

namespace kit {

struct DecodedChar {
  char32_t codepoint = 0;
  int byteCount = 0;       // bytes of the input this character used (1 or 2)
  bool valid = false;      // false: the bytes are not CP932; codepoint is 0
};
std::vector<DecodedChar> DecodeCp932(const std::string& bytes);
std::string Cp932ToUtf8(const std::string& cp932);  // undecodable bytes are dropped

}  // namespace kit
