// What the kit's text code shares with the rest of the kit: the start and end of the fonts
// (text.cpp), the reading of face files (face_file.cpp) and the finding of faces
// (font_lookup.cpp). CP932 decoding is the kit's own (platform/cp932.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// ---- Fonts ------------------------------------------------------------------------------
// Finds the Japanese Gothic face and starts the font renderer. InitKit calls it and fails
// when it returns false; error then says what is missing. remember: the player's window,
// which remembers the face found (FindFace) so that its next start needs no fontconfig.
bool FindDefaultFace(std::string* error, bool remember = false);
// The face remembered in memoryFile while it is still there unchanged, usable says it
// serves and the fonts folder's time is as it was; otherwise what lookUp finds, which is
// then remembered. Empty when lookUp finds nothing.
std::string FindFace(const std::string& memoryFile, const std::string& fontsFolder,
                     const std::function<std::string()>& lookUp,
                     const std::function<bool(const std::string&)>& usable);
// Whether the file is a face (a regular file of a face's size, read without waiting)
// that opens and draws あ, 漢 and ▲: the check a remembered face must pass.
bool FaceServesText(const std::string& path);
void ReleaseAllFonts();    // EndKit: every font and the glyph cache

// ---- Face files (face_file.cpp) ---------------------------------------------------------
// The bytes of a face file, mapped read-only for as long as a font uses them.
using FaceBytes = std::shared_ptr<const std::string_view>;
// A face file opened once and mapped, so that no size of a font opens the file again; null
// unless path is a regular file (links followed) of a face's size. Never waits on a FIFO.
FaceBytes MapFaceBytes(const std::string& path);

// ---- Finding faces (font_lookup.cpp) ----------------------------------------------------
// The file of the first of the families that fontconfig has a face of, or empty.
std::string FindFaceFile(const std::vector<std::string>& families);
// The Japanese Gothic face's file, or empty; remember: through the memory (FindFace),
// whose face must pass usable.
std::string FindGothicFace(bool remember, const std::function<bool(const std::string&)>& usable);
std::string MissingGothicFace();  // the start-up error when there is no Gothic face

}  // namespace kit
