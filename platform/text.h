// What the kit's text code shares with the rest of the kit: CP932 decoding (DecodeCp932 in
// text.cpp, Cp932ToUtf8 in trace.cpp) and the start and end of the fonts (text.cpp).
#pragma once

#include <string>
#include <vector>

namespace kit {

// ---- CP932 text -------------------------------------------------------------------------
struct DecodedChar {
  char32_t codepoint = 0;
  int byteCount = 0;       // bytes of the input this character used (1 or 2)
  bool valid = false;      // false: the bytes are not CP932; codepoint is 0
};
std::vector<DecodedChar> DecodeCp932(const std::string& bytes);
std::string Cp932ToUtf8(const std::string& cp932);  // undecodable bytes are dropped

// ---- Fonts ------------------------------------------------------------------------------
// Finds the Japanese Gothic face and starts the font renderer. InitKit calls it and fails
// when it returns false; error then says what is missing.
bool FindDefaultFace(std::string* error);
void ReleaseAllFonts();    // EndKit: every font and the glyph cache

}  // namespace kit
