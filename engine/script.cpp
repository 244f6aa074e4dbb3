// The script buffer and its loader. LoadScript cuts a Shift-JIS file into one-character
// cells by first bytes only: a lead byte (0x81-0x9F, 0xE0-0xFC, or CR) takes the next byte
// as its second, so CR LF is one cell. LoadScript is start-up's; script chaining, the
// return to the title and the restore of a saved game replace the script with
// ReplaceScript.
#include "engine/script.h"

#include <algorithm>
#include <cstring>

#include "platform/cp932_bytes.h"
#include "platform/kit.h"

CharCell ScriptBuffer[kScriptCells + 1];
LoadedScript loadedScript;

// An empty buffer as at the program's start, so that a second run never reads the tail of
// a script the first run loaded.
void ResetScript() {
  for (CharCell& cell : ScriptBuffer) cell = CharCell{{0, 0, 0}};
  loadedScript = {};
}

bool IsScriptLeadByte(int x) { return StartsTwoByteCell(uint8_t(x)); }

bool LoadScript(const char* path, bool showStatus) {
  loadedScript.scriptSize = FileSize(path);
  if (showStatus)
    DrawText(0, 20, MakeColor(255, 255, 255), "ファイルサイズ%d", loadedScript.scriptSize);
  int handle = OpenFile(path, 0);
  if (showStatus) DrawText(0, 30, MakeColor(255, 255, 255), "%s", handle != 0 ? "ファイルオープン成功" : "ファイルオープン失敗");
  if (handle == 0) return false;
  ReadScriptFile(handle);
  return true;
}

namespace {

// Every byte is read by a seek to its offset and a one-byte read, and messages are pumped
// once per cell, so the window stays alive through a long load. A file longer than the
// buffer is cut after cell 100,000; nothing is ever written past it. Returns one past the
// last cell read; closes the file.
int32_t ReadCells(int handle, int32_t size, CharCell* cells) {
  int32_t offset = 0;
  int32_t count = 1;
  while (offset < size && count <= kScriptCells) {
    SeekFile(handle, offset, 0);
    int x = ReadByte(handle);
    CharCell& cell = cells[count];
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
    count += 1;
    PumpMessages();
  }
  CloseFile(handle);
  return count;
}

}  // namespace

void ReadScriptFile(int handle) {
  loadedScript.cellCount = ReadCells(handle, loadedScript.scriptSize, ScriptBuffer);
}

bool IsScriptPath(const char* path) {
  const char kFolder[] = "data/", kExtension[] = ".txt";
  const size_t folder = sizeof kFolder - 1, extension = sizeof kExtension - 1, longestName = 8;
  size_t length = std::strlen(path);
  return length > folder + extension && length <= folder + longestName + extension &&
         std::strncmp(path, kFolder, folder) == 0 &&
         std::strcmp(path + length - extension, kExtension) == 0 &&
         std::strstr(path, "..") == nullptr && IsFileInside(path, "data") == 1;
}

bool ReadScriptCells(const char* path, ScriptCells* script) {
  int32_t size = FileSize(path);
  int handle = OpenFile(path, 0);
  if (handle == 0) return false;
  script->cells.assign(kScriptCells + 1, CharCell{{0, 0, 0}});
  script->size = size;
  script->count = ReadCells(handle, size, script->cells.data());
  return true;
}

void ReplaceScript(int handle, const char* path) {
  loadedScript.scriptSize = FileSize(path);
  ReadScriptFile(handle);
  loadedScript.scriptFileName.Set(path);
}

void ReplaceScript(const ScriptCells& script, const char* path) {
  std::copy(script.cells.begin() + 1, script.cells.begin() + script.count, ScriptBuffer + 1);
  loadedScript.cellCount = script.count;
  loadedScript.scriptSize = script.size;
  loadedScript.scriptFileName.Set(path);
}
