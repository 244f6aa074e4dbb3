// The read marks and their file. In memory, one bit set per script, the script read most
// recently first. The file "read_marks.txt" holds a header line, then one line per script
// in the same order: its path, its number of pages n, and ceil(n / 8) bytes of bits in
// hexadecimal (page i is bit i % 8 of byte i / 8), each line ending in CR LF.
#include "engine/base/read_marks.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"

const char* const kReadMarksFile = "read_marks.txt";

namespace {

const char* const kHeader = "horozukimi read marks 1";

struct ScriptMarks {
  std::string script;
  int32_t pages = 0;           // one past the highest page the bits cover
  std::vector<uint8_t> bits;   // (pages + 7) / 8 bytes
};

struct ReadMarks {
  std::vector<ScriptMarks> scripts;  // the most recently marked first
  int32_t pages = 0;                 // the pages of all scripts together
  bool changed = false;
  bool written = false;              // written in this run
  int32_t writtenAt = 0;             // the clock then
  size_t lastFound = 0;              // where the last lookup found its script
};

ReadMarks readMarks;

// "./data/x.txt" and "data/x.txt" are the same file.
const char* ScriptKey(const char* script) {
  return std::strncmp(script, "./", 2) == 0 ? script + 2 : script;
}

ScriptMarks* FindScript(const char* key) {
  std::vector<ScriptMarks>& scripts = readMarks.scripts;
  if (readMarks.lastFound < scripts.size() && scripts[readMarks.lastFound].script == key) {
    return &scripts[readMarks.lastFound];
  }
  for (size_t i = 0; i < scripts.size(); ++i) {
    if (scripts[i].script == key) {
      readMarks.lastFound = i;
      return &scripts[i];
    }
  }
  return nullptr;
}

// Drops the scripts read longest ago until the bounds hold again.
void KeepWithinBounds() {
  std::vector<ScriptMarks>& scripts = readMarks.scripts;
  while (!scripts.empty() && (readMarks.pages > kReadMarksBudget ||
                              scripts.size() > size_t(kMostMarkedScripts))) {
    readMarks.pages -= scripts.back().pages;
    scripts.pop_back();
  }
}

// A script's marks moved to the front (created when missing), with room for page.
ScriptMarks& FrontScript(const char* key, int32_t page) {
  std::vector<ScriptMarks>& scripts = readMarks.scripts;
  ScriptMarks* found = FindScript(key);
  if (found == nullptr) {
    scripts.insert(scripts.begin(), ScriptMarks{key, 0, {}});
  } else if (found != &scripts.front()) {
    ScriptMarks moved = std::move(*found);
    scripts.erase(scripts.begin() + (found - scripts.data()));
    scripts.insert(scripts.begin(), std::move(moved));
  }
  readMarks.lastFound = 0;
  ScriptMarks& front = scripts.front();
  if (page >= front.pages) {
    readMarks.pages += page + 1 - front.pages;
    front.pages = page + 1;
    front.bits.resize(size_t(front.pages + 7) / 8);
  }
  return front;
}

// ---- The file ---------------------------------------------------------------------------

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ParseBits(const char* hex, size_t length, int32_t pages, std::vector<uint8_t>* bits) {
  if (length != size_t(pages + 7) / 8 * 2) return false;
  bits->resize(length / 2);
  for (size_t i = 0; i < length; i += 2) {
    int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    (*bits)[i / 2] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

bool ParsePages(const std::string& text, int32_t* pages) {
  if (text.empty() || text.size() > 5) return false;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *pages = value;
  return value >= 1 && value <= kMostMarkedPages;
}

// A script path of at most 31 bytes without control bytes; spaces may be part of it, so
// a line is read from its end.
bool GoodScriptName(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  for (unsigned char c : name) {
    if (c < 0x20) return false;
  }
  return true;
}

// "<script> <pages> <hex>"; a script seen before in the file keeps its first line.
void TakeLine(const std::string& line) {
  size_t hexAt = line.rfind(' ');
  if (hexAt == std::string::npos || hexAt == 0) return;
  size_t pagesAt = line.rfind(' ', hexAt - 1);
  if (pagesAt == std::string::npos) return;
  ScriptMarks script;
  script.script = line.substr(0, pagesAt);
  if (!GoodScriptName(script.script) || FindScript(script.script.c_str()) != nullptr) return;
  if (!ParsePages(line.substr(pagesAt + 1, hexAt - pagesAt - 1), &script.pages)) return;
  if (!ParseBits(line.c_str() + hexAt + 1, line.size() - hexAt - 1, script.pages, &script.bits))
    return;
  if (readMarks.pages + script.pages > kReadMarksBudget ||
      readMarks.scripts.size() >= size_t(kMostMarkedScripts))
    return;
  readMarks.pages += script.pages;
  readMarks.scripts.push_back(std::move(script));
}

std::string HexOf(const std::vector<uint8_t>& bits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex(bits.size() * 2, '0');
  for (size_t i = 0; i < bits.size(); ++i) {
    hex[2 * i] = kDigits[bits[i] >> 4];
    hex[2 * i + 1] = kDigits[bits[i] & 0xF];
  }
  return hex;
}

}  // namespace

void ResetReadMarks() { readMarks = ReadMarks{}; }

// A line is at most a 31-byte name, 5 digits, 7,500 hexadecimal digits and two spaces; a
// longer one is cut by ReadLine and fails as a mark.
void ReadReadMarks() {
  int handle = OpenOwnFile(kReadMarksFile);
  if (handle == 0) return;
  std::vector<char> line(8192);
  if (ReadLine(line.data(), static_cast<int>(line.size()), handle) >= 0 &&
      std::strcmp(line.data(), kHeader) == 0) {
    while (ReadLine(line.data(), static_cast<int>(line.size()), handle) >= 0) {
      TakeLine(line.data());
    }
  }
  CloseFile(handle);
  readMarks.changed = false;
}

bool WriteReadMarks() {
  if (!readMarks.changed) return true;
  int handle = CreateWriteFile(kReadMarksFile);
  if (handle == -1) return false;
  WriteFileText(handle, "%s\r\n", kHeader);
  for (const ScriptMarks& script : readMarks.scripts) {
    WriteFileText(handle, "%s %d %s\r\n", script.script.c_str(), static_cast<int>(script.pages),
                  HexOf(script.bits).c_str());
  }
  if (CloseOwnWriteFile(handle) != 0) return false;
  readMarks.changed = false;
  return true;
}

bool ReadMarksChanged() { return readMarks.changed; }

void WriteReadMarksWhenDue() {
  if (!readMarks.changed) return;
  if (readMarks.written && Milliseconds() - readMarks.writtenAt < kReadMarksEveryMs) return;
  WriteReadMarks();
  readMarks.written = true;
  readMarks.writtenAt = Milliseconds();
}

bool IsPageRead(const char* script, int32_t page) {
  if (page < 0 || page >= kMostMarkedPages) return false;
  const ScriptMarks* found = FindScript(ScriptKey(script));
  if (found == nullptr || page >= found->pages) return false;
  return (found->bits[size_t(page) / 8] >> (page % 8) & 1) != 0;
}

void MarkPageRead(const char* script, int32_t page) {
  if (page < 0 || page >= kMostMarkedPages || IsPageRead(script, page)) return;
  ScriptMarks& marks = FrontScript(ScriptKey(script), page);
  marks.bits[size_t(page) / 8] |= static_cast<uint8_t>(1 << (page % 8));
  readMarks.changed = true;
  KeepWithinBounds();
}
