// The script buffer and its loader. The loaded script lives in ScriptBuffer as one-character
// cells; the reading loop, commands, glyph placement and the backlog read it from there.
#pragma once

#include <cstdint>

#include "engine/base/filename.h"

// One script character: its first byte, its second byte or 0, and a terminating zero, so
// that a cell is a zero-terminated one-character Shift-JIS string.
struct CharCell {
  unsigned char bytes[3];
  const char* text() const { return reinterpret_cast<const char*>(bytes); }
  bool Is(unsigned char b0, unsigned char b1) const { return bytes[0] == b0 && bytes[1] == b1; }
  bool IsCrLf() const { return Is(0x0D, 0x0A); }
};

// The cells the reading loop and the backlog treat specially.
inline bool IsEndMark(const CharCell& c) { return c.Is(0x81, 0xA1); }     // ■
inline bool IsPageMark(const CharCell& c) { return c.Is(0x81, 0xA2); }    // △
inline bool IsClickMark(const CharCell& c) { return c.Is(0x81, 0xA3); }   // ▲
inline bool IsNoOpMark(const CharCell& c) { return c.Is(0x81, 0x9C); }    // ●
inline bool IsPauseMark(const CharCell& c) { return c.Is(0x81, 0x9A); }   // ★
inline bool IsCommand(const CharCell& c) { return c.bytes[0] == '['; }    // 14 cells
inline bool IsRubyOpen(const CharCell& c) { return c.bytes[0] == '{'; }
constexpr int32_t kCommandCells = 14;

// Only closing punctuation hangs on a column's last row: 、 。 ） 」 』.
inline bool HangsOnLastRow(const CharCell& c) {
  return c.bytes[0] == 0x81 && (c.bytes[1] == 0x41 || c.bytes[1] == 0x42 ||
                                c.bytes[1] == 0x6A || c.bytes[1] == 0x76 || c.bytes[1] == 0x78);
}

constexpr int32_t kScriptCells = 100000;      // cells 1 to 100,000 hold a script
extern CharCell ScriptBuffer[kScriptCells + 1];
extern int32_t cellCount;    // one past the last loaded cell
extern int32_t scriptSize;   // size in bytes of the file being loaded
extern FileName scriptFileName;

// First values: an empty buffer, the start script's name.
void ResetScript();

// The bytes that take the next byte with them into one cell: 0x81-0x9F, 0xE0-0xFC and CR.
bool IsScriptLeadByte(int byte);

// Fills the buffer from path; with showStatus draws the two start-up status lines.
// Returns true on success; on failure no cell is touched.
bool LoadScript(const char* path, bool showStatus);
// Reads the scriptSize bytes of the opened file into the buffer from cell 1, as LoadScript
// does, and closes it.
void ReadScriptFile(int handle);
