// What the kit's text code shares with the rest of the kit: CP932 decoding (DecodeCp932 in
// text.cpp, Cp932ToUtf8 in trace.cpp), the start and end of the fonts (text.cpp) and the
// finding of faces (font_lookup.cpp).
#pragma once

#include <functional>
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
// when it returns false; error then says what is missing. remember: the player's window,
// which remembers the face found (FindFace) so that its next start needs no fontconfig.
bool FindDefaultFace(std::string* error, bool remember = false);
// The face remembered in memoryFile while it is still there unchanged and the fonts
// folder's time is as it was; otherwise what lookUp finds, which is then remembered.
// Empty when lookUp finds nothing.
std::string FindFace(const std::string& memoryFile, const std::string& fontsFolder,
                     const std::function<std::string()>& lookUp);
void ReleaseAllFonts();    // EndKit: every font and the glyph cache

// ---- Finding faces (font_lookup.cpp) ----------------------------------------------------
// The file of the first of the families that fontconfig has a face of, or empty.
std::string FindFaceFile(const std::vector<std::string>& families);
// The Japanese Gothic face's file, or empty; remember: through the memory (FindFace).
std::string FindGothicFace(bool remember);
std::string MissingGothicFace();  // the start-up error when there is no Gothic face

}  // namespace kit
