// The read marks and their file. In memory, one bit set per script, stamped with when it
// was last marked. The file "read_marks.txt" holds a header line, then one line per script
// in the same order: its path, its number of pages n, and ceil(n / 8) bytes of bits in
// hexadecimal (page i is bit i % 8 of byte i / 8), each line ending in CR LF.
#include "engine/read_marks.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/whole_number.h"
#include "platform/kit.h"

const char* const kReadMarksFile = "read_marks.txt";

namespace {

const char* const kHeader = "horozukimi read marks 1";

struct ScriptMarks {
  int32_t pages = 0;           // one past the highest page the bits cover
  std::vector<uint8_t> bits;   // (pages + 7) / 8 bytes
  int64_t used = 0;            // when last marked: the larger, the more recent
};

struct ReadMarks {
  std::map<std::string, ScriptMarks> scripts;
  int32_t pages = 0;           // the pages of all scripts together
  int64_t lastUse = 0;         // the latest mark's stamp; the file's lines count below 0
  bool changed = false;
  bool written = false;        // written in this run
  int32_t writtenAt = 0;       // the clock then
  // The script the last lookup found: Skipping asks for the same one again and again.
  std::string lastKey;
  ScriptMarks* lastFound = nullptr;
};

ReadMarks readMarks;

// "./data/x.txt" and "data/x.txt" are the same file.
const char* ScriptKey(const char* script) {
  return std::strncmp(script, "./", 2) == 0 ? script + 2 : script;
}

ScriptMarks* FindScript(const char* key) {
  if (readMarks.lastFound != nullptr && readMarks.lastKey == key) return readMarks.lastFound;
  auto it = readMarks.scripts.find(key);
  if (it == readMarks.scripts.end()) return nullptr;
  readMarks.lastKey = key;
  readMarks.lastFound = &it->second;
  return readMarks.lastFound;
}

// Drops the scripts marked longest ago until the bounds hold again.
void KeepWithinBounds() {
  auto& scripts = readMarks.scripts;
  while (!scripts.empty() && (readMarks.pages > kReadMarksBudget ||
                              scripts.size() > size_t(kMostMarkedScripts))) {
    auto oldest = scripts.begin();
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
      if (it->second.used < oldest->second.used) oldest = it;
    }
    readMarks.pages -= oldest->second.pages;
    scripts.erase(oldest);
    readMarks.lastFound = nullptr;
  }
}

// A script's marks, made the most recent (created when missing), with room for page.
ScriptMarks& UseScript(const char* key, int32_t page) {
  ScriptMarks* found = FindScript(key);
  if (found == nullptr) {
    found = &readMarks.scripts[key];
    readMarks.lastFound = nullptr;
  }
  found->used = ++readMarks.lastUse;
  if (page >= found->pages) {
    readMarks.pages += page + 1 - found->pages;
    found->pages = page + 1;
    found->bits.resize(size_t(found->pages + 7) / 8);
  }
  return *found;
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
  return ParseWholeNumber(text, pages) && *pages >= 1 && *pages <= kMostMarkedPages;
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

// "<script> <pages> <hex>"; a script seen before in the file keeps its first line. The
// lines come most recent first: each is stamped older than the one before.
void TakeLine(const std::string& line, int64_t used) {
  size_t hexAt = line.rfind(' ');
  if (hexAt == std::string::npos || hexAt == 0) return;
  size_t pagesAt = line.rfind(' ', hexAt - 1);
  if (pagesAt == std::string::npos) return;
  std::string name = line.substr(0, pagesAt);
  ScriptMarks script;
  script.used = used;
  if (!GoodScriptName(name) || FindScript(name.c_str()) != nullptr) return;
  if (!ParsePages(line.substr(pagesAt + 1, hexAt - pagesAt - 1), &script.pages)) return;
  if (!ParseBits(line.c_str() + hexAt + 1, line.size() - hexAt - 1, script.pages, &script.bits))
    return;
  if (readMarks.pages + script.pages > kReadMarksBudget ||
      readMarks.scripts.size() >= size_t(kMostMarkedScripts))
    return;
  readMarks.pages += script.pages;
  readMarks.scripts.emplace(std::move(name), std::move(script));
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
    for (int64_t used = -1; ReadLine(line.data(), static_cast<int>(line.size()), handle) >= 0;
         --used) {
      TakeLine(line.data(), used);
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
  std::vector<const std::pair<const std::string, ScriptMarks>*> order;
  for (const auto& entry : readMarks.scripts) order.push_back(&entry);
  std::sort(order.begin(), order.end(),
            [](const auto* a, const auto* b) { return a->second.used > b->second.used; });
  for (const auto* entry : order) {
    WriteFileText(handle, "%s %d %s\r\n", entry->first.c_str(),
                  static_cast<int>(entry->second.pages), HexOf(entry->second.bits).c_str());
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
  ScriptMarks& marks = UseScript(ScriptKey(script), page);
  marks.bits[size_t(page) / 8] |= static_cast<uint8_t>(1 << (page % 8));
  readMarks.changed = true;
  KeepWithinBounds();
}
