// The player's own settings file, "player.txt": read at start-up when it exists, written
// when the settings page closes with a change. Reader and writer share one table of the
// settings, so the two cannot drift apart. Lines the player does not know (comments,
// settings of a later player) are kept and written back after the settings; a setting
// with a value it cannot take is ignored, and written back with the value in force.
#include "engine/player_settings.h"

#include <string>
#include <vector>

#include "engine/whole_number.h"
#include "platform/kit.h"

PlayerSettings playerSettings;
const char* const kPlayerSettingsFile = "player.txt";

// The settings in the order they are written, each with the page's label and choices.
const ReaderSetting kReaderSettings[] = {
    {"click_finishes_page", &PlayerSettings::clickFinishesPage, 0, 1, 0,
     "クリックで全文表示", {{"しない", 0}, {"する", 1}}, 2},
    {"auto_ms_per_character", &PlayerSettings::autoMsPerCharacter, 0, 1000, 60,
     "オートの速さ", {{"遅い", 120}, {"普通", 60}, {"速い", 30}}, 3},
    {"skip_unread", &PlayerSettings::skipUnread, 0, 1, 0,
     "未読もスキップ", {{"しない", 0}, {"する", 1}}, 2},
    {"music_volume", &PlayerSettings::musicVolume, 0, 100, 100,
     "音楽の音量", {{"0", 0}, {"25", 25}, {"50", 50}, {"75", 75}, {"100", 100}}, 5},
    {"voice_volume", &PlayerSettings::voiceVolume, 0, 100, 100,
     "音声の音量", {{"0", 0}, {"25", 25}, {"50", 50}, {"75", 75}, {"100", 100}}, 5},
    {"save_on_quit", &PlayerSettings::saveOnQuit, 0, 1, 1,
     "終了時に続きを保存", {{"しない", 0}, {"する", 1}}, 2},
    {"copy_each_page", &PlayerSettings::copyEachPage, 0, 1, 0,
     "ページをコピー", {{"しない", 0}, {"する", 1}}, 2},
    {"calm_effects", &PlayerSettings::calmEffects, 0, 1, 0,
     "フラッシュを抑える", {{"しない", 0}, {"する", 1}}, 2},
    {"text_back_opacity", &PlayerSettings::textBackOpacity, 0, 100, 50,
     "文字の背景の濃さ", {{"0", 0}, {"25", 25}, {"50", 50}, {"75", 75}, {"100", 100}}, 5},
    {"read_aloud", &PlayerSettings::readAloud, 0, 1, 0,
     "読み上げ", {{"しない", 0}, {"する", 1}}, 2},
};
const int32_t kReaderSettingCount = sizeof kReaderSettings / sizeof kReaderSettings[0];

namespace {

// The file is read only this far, and only so many other lines of it are kept, each of
// at most kMostLineBytes bytes, so that the file stays small whatever was put into it.
constexpr int kMostFileBytes = 64 * 1024;
constexpr size_t kMostKeptLines = 64;
constexpr size_t kMostLineBytes = 255;

std::vector<std::string> keptLines;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const ReaderSetting* FindSetting(const std::string& key) {
  for (const ReaderSetting& setting : kReaderSettings) {
    if (key == setting.key) return &setting;
  }
  return nullptr;
}

// Text bytes only: a line with a control byte (other than a tab) is not kept.
bool Keepable(const std::string& line) {
  if (line.empty() || line.size() > kMostLineBytes) return false;
  for (unsigned char c : line) {
    if (c < 0x20 && c != '\t') return false;
  }
  return true;
}

void TakeLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  size_t valueStart = end;
  while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
  size_t valueEnd = line.size();
  while (valueEnd > valueStart && IsBlank(line[valueEnd - 1])) --valueEnd;
  if (const ReaderSetting* setting = FindSetting(line.substr(start, end - start))) {
    int32_t value = 0;
    if (ParseWholeNumber(line.substr(valueStart, valueEnd - valueStart), &value) &&
        value >= setting->least && value <= setting->most) {
      playerSettings.*setting->member = value;
    }
    return;
  }
  if (Keepable(line) && keptLines.size() < kMostKeptLines) keptLines.push_back(line);
}

// The file's bytes, at most kMostFileBytes of them; false when it cannot be opened. A
// file cut there loses the line it was cut in. A byte order mark (editors put one before
// UTF-8 text) is nothing.
bool ReadFileBytes(std::string* bytes) {
  int size = FileSize(kPlayerSettingsFile);
  if (size < 0) return false;
  int handle = OpenOwnFile(kPlayerSettingsFile);
  if (handle == 0) return false;
  bool cut = size > kMostFileBytes;
  if (cut) size = kMostFileBytes;
  bytes->reserve(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<char>(ReadByte(handle)));
  CloseFile(handle);
  if (cut) bytes->erase(bytes->rfind('\n') + 1);
  if (bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) bytes->erase(0, 3);
  return true;
}

}  // namespace

void ResetPlayerSettings() {
  for (const ReaderSetting& setting : kReaderSettings) {
    playerSettings.*setting.member = setting.first;
  }
  keptLines.clear();
}

// Lines end at LF, with or without CR before it.
void ReadPlayerSettings() {
  std::string bytes;
  if (ReadFileBytes(&bytes)) {
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      TakeLine(bytes.substr(start, end - start));
      start = end + 1;
    }
  }
  ApplyCalmEffects();
}

void ApplyCalmEffects() { SetCalmScreen(playerSettings.calmEffects); }

bool WritePlayerSettings() {
  int handle = CreateWriteFile(kPlayerSettingsFile);
  if (handle == -1) return false;
  for (const ReaderSetting& setting : kReaderSettings) {
    WriteFileText(handle, "%s %d\r\n", setting.key,
                  static_cast<int>(playerSettings.*setting.member));
  }
  for (const std::string& line : keptLines) WriteFileText(handle, "%s\r\n", line.c_str());
  return CloseOwnWriteFile(handle) == 0;
}
