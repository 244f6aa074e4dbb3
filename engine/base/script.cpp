// The script buffer and its loader. LoadScript cuts a Shift-JIS file into one-character
// cells by first bytes only: a lead byte (0x81-0x9F, 0xE0-0xFC, or CR) takes the next byte
// as its second, so CR LF is one cell. Called by start-up, script chaining, the return to
// the title and the restore of a saved game.
#include "engine/base/script.h"

#include "platform/kit.h"

CharCell ScriptBuffer[kScriptCells + 1];
int32_t cellCount;
int32_t scriptSize;
FileName scriptFileName;

// An empty buffer as at the program's start, so that a second run never reads the tail of
// a script the first run loaded.
void ResetScript() {
  for (CharCell& cell : ScriptBuffer) cell = CharCell{{0, 0, 0}};
  cellCount = 1;
  scriptSize = 0;
  scriptFileName.Set("data/000_0001.txt");
}

bool IsScriptLeadByte(int x) {
  return (x >= 0x81 && x <= 0x9F) || (x >= 0xE0 && x <= 0xFC) || x == 0x0D;
}

bool LoadScript(const char* path, bool showStatus) {
  scriptSize = FileSize(path);
  if (showStatus) DrawText(0, 20, MakeColor(255, 255, 255), "ファイルサイズ%d", scriptSize);
  int handle = OpenFile(path, 0);
  if (showStatus) DrawText(0, 30, MakeColor(255, 255, 255), "%s", handle != 0 ? "ファイルオープン成功" : "ファイルオープン失敗");
  if (handle == 0) return false;
  ReadScriptFile(handle);
  return true;
}

// Every byte is read by a seek to its offset and a one-byte read, and messages are pumped
// once per cell, so the window stays alive through a long load. A file longer than the
// buffer is cut after cell 100,000; nothing is ever written past it.
void ReadScriptFile(int handle) {
  int32_t offset = 0;
  cellCount = 1;
  while (offset < scriptSize && cellCount <= kScriptCells) {
    SeekFile(handle, offset, 0);
    int x = ReadByte(handle);
    CharCell& cell = ScriptBuffer[cellCount];
    cell.bytes[0] = static_cast<unsigned char>(x);
    if (IsScriptLeadByte(x)) {
      SeekFile(handle, offset + 1, 0);
      cell.bytes[1] = static_cast<unsigned char>(ReadByte(handle));
      offset += 2;
    } else {
      cell.bytes[1] = 0;
      offset += 1;
    }
    cell.bytes[2] = 0;
    cellCount += 1;
    PumpMessages();
  }
  CloseFile(handle);
}
