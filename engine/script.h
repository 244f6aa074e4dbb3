// The script buffer and its loader. The loaded script lives in ScriptBuffer as one-character
// cells; the reading loop, commands, glyph placement and the backlog read it from there.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/filename.h"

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
constexpr int32_t kRubyCells = 4;  // "{", two cells of reading and the closing cell

// What a cell is to those who walk the script (the reading loop, the backlog): one rule
// for both, so that what the one acts on the other lays out alike.
enum class CellKind {
  kCommand,    // "[": a command of kCommandCells cells
  kPageMark,   // △: a page wait
  kClickMark,  // ▲: a click wait
  kLineEnd,    // CR LF: the next column
  kNoOp,       // ●: nothing
  kPause,      // ★: half a second's pause
  kRubyOpen,   // "{": a ruby of kRubyCells cells before its base character
  kCharacter,  // anything else: a character that takes a row
};
inline CellKind KindOfCell(const CharCell& c) {
  if (IsCommand(c)) return CellKind::kCommand;
  if (IsPageMark(c)) return CellKind::kPageMark;
  if (IsClickMark(c)) return CellKind::kClickMark;
  if (c.IsCrLf()) return CellKind::kLineEnd;
  if (IsNoOpMark(c)) return CellKind::kNoOp;
  if (IsPauseMark(c)) return CellKind::kPause;
  if (IsRubyOpen(c)) return CellKind::kRubyOpen;
  return CellKind::kCharacter;
}

// Only closing punctuation hangs on a column's last row: 、 。 ） 」 』.
inline bool HangsOnLastRow(const CharCell& c) {
  return c.bytes[0] == 0x81 && (c.bytes[1] == 0x41 || c.bytes[1] == 0x42 ||
                                c.bytes[1] == 0x6A || c.bytes[1] == 0x76 || c.bytes[1] == 0x78);
}

constexpr int32_t kScriptCells = 100000;      // cells 1 to 100,000 hold a script
extern CharCell ScriptBuffer[kScriptCells + 1];

// The story's first script: its name before any load, and what the return to the title
// loads again. Start-up opens it as "./" + kTitleScript.
constexpr char kTitleScript[] = "data/000_0001.txt";

// What is loaded into ScriptBuffer.
struct LoadedScript {
  int32_t cellCount = 1;   // one past the last loaded cell
  int32_t scriptSize = 0;  // size in bytes of the file being loaded
  FileName scriptFileName = FileName::Of(kTitleScript);
};
extern LoadedScript loadedScript;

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

// Whether path names a script the engine may be in: "data/" + a name of one to eight
// bytes without ".." + ".txt" (what a chaining command builds, and what a saved game's
// line 2 holds whole), naming a regular file whose real location lies inside the game's
// data folder (wherever that folder itself lies).
// Script chaining and the restore of a saved game refuse any other.
bool IsScriptPath(const char* path);

// A script read into cells of its own, to be checked before it replaces the loaded one.
struct ScriptCells {
  std::vector<CharCell> cells;  // cell 0 unused, as in ScriptBuffer
  int32_t count = 1;            // one past the last cell
  int32_t size = 0;             // bytes of the file
};
// Reads path as LoadScript does, into script; false when it cannot be opened.
bool ReadScriptCells(const char* path, ScriptCells* script);

// The one way script chaining, the return to the title and the restore of a saved game
// replace the script: the script at path, opened as handle, or cells read and checked
// before (the restore), take the loaded script's place as LoadScript would have loaded
// them (cells past their end keep the old script's), and path becomes its name.
void ReplaceScript(int handle, const char* path);
void ReplaceScript(const ScriptCells& script, const char* path);
