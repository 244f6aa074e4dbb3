// The kit's extras for horozukimi-tool, the script writers' tool: CP932 characters and
// their UTF-8 forms, listing and writing files, and reduced copies of the screen for
// contact sheets. Only the tool calls these; the engine sees platform/kit.h alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- CP932 (platform/text/cp932.cpp) ---------------------------------------------------------

// What the bytes of one script cell are: a one-byte cell has second == 0.
enum class Cp932Form {
  kUsual,    // a CP932 character in the form encoding writes it
  kSecond,   // a CP932 character that also has another form, which encoding writes
  kInvalid,  // not a CP932 character
};
Cp932Form Cp932FormOf(unsigned char first, unsigned char second);
// The cell's character in UTF-8; empty when it is not CP932.
std::string Cp932CellToUtf8(unsigned char first, unsigned char second);
// The CP932 bytes of the UTF-8 character that starts at text[pos]. Returns false when the
// bytes there are not UTF-8 or the character has no CP932 form. *length is the number of
// bytes of the UTF-8 character (1 when they are not UTF-8).
bool Utf8CharToCp932(const std::string& text, size_t pos, std::string* cp932, size_t* length);
// True when text is UTF-8 throughout.
bool IsUtf8(const std::string& text);

// ---- Files (platform/files/tool_files.cpp) -----------------------------------------------------

bool FolderExists(const std::string& path);
// A path of the game's as the player finds it, whatever its case ("data/bg01.jpg" may be
// DATA/BG01.JPG in a game copied from its disc); the path as given when nothing matches.
// byCase: some name of it was found only by ignoring its case.
std::string GamePathOnDisk(const std::string& path, bool* byCase = nullptr);
// The names of the regular files in a folder, sorted; empty when there are none.
std::vector<std::string> ListFolder(const std::string& path);
// Writes bytes as the whole file; the old file is replaced only once all is written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// A new empty folder of the tool's own, mode 0700, under $TMPDIR (or /tmp); empty when
// none can be made. RemoveScratchFolder takes it away again with all it holds.
std::string MakeScratchFolder();
void RemoveScratchFolder(const std::string& path);

// ---- Screen copies (platform/raster/tool_screen.cpp) -------------------------------------------

// The screen as it stands, reduced by factor in each direction (each pixel the mean of a
// factor x factor block), as opaque 0xFFRRGGBB pixels, row by row. Reading it counts as no
// work of the program and leaves the drawing state alone, so a run goes on as without it.
std::vector<uint32_t> ReducedScreen(int factor, int* width, int* height);
// An opaque picture of the given pixels; -1 when their number does not fit the size.
int MakePictureFromPixels(int width, int height, const std::vector<uint32_t>& pixels);
