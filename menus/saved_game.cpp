// Saved games: the three files of a slot, written by the save screen, tested by the slot
// listings and read back by the restore. The twelve lines of save_0N.txt are one table,
// kSavedGameLines, that the writer and the reader both walk, so they cannot drift apart.
//
// A slot's files are written through the kit's one writer and put in place together, so
// a slot is always all old or all new. A slot is restored only once it has been read
// whole and checked, together with its script.
#include "menus/saved_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/screen_area.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "engine/whole_number.h"
#include "menus/menus.h"

ReservedTexts reservedTexts;

void ResetReservedTexts() { reservedTexts = ReservedTexts{}; }

namespace {

constexpr int32_t kFreeSlotLines = 9;

// One line of save_0N.txt: a text or a number of SavedGame, and the size of the buffer
// its reader reads the line with (a longer line is cut there, and its rest is read as the
// next line).
struct SavedGameLine {
  FileName SavedGame::*text;
  int32_t SavedGame::*number;
  int32_t readBuffer;
};

const SavedGameLine kSavedGameLines[] = {
    {&SavedGame::dateLine, nullptr, 30},
    {&SavedGame::scriptFileName, nullptr, 20},
    {&SavedGame::bgmFileName, nullptr, 20},
    {&SavedGame::backgroundFileName, nullptr, 20},
    {&SavedGame::reservedText1, nullptr, 20},
    {&SavedGame::reservedText2, nullptr, 256},
    {&SavedGame::reservedText3, nullptr, 256},
    {nullptr, &SavedGame::pageCount, 256},
    {nullptr, &SavedGame::pageStartPos, 256},
    {nullptr, &SavedGame::frameVisible, 256},
    {nullptr, &SavedGame::dimScene, 256},
    {nullptr, &SavedGame::textBackVisible, 256},
};

constexpr int32_t kPageListLineBuffer = 30;

void ReportWriteFailure(const char* what) {
  std::fprintf(stderr, "horozukimi: cannot write %s: %s\n", what, WriteFileError());
}

// Creates the files to be written, at once, so that a folder that cannot be written is
// known before anything is written; false (nothing left open, a line on stderr) when any
// of them cannot be created.
bool StartFiles(const char* const* paths, int32_t count, int32_t* handles) {
  for (int32_t i = 0; i < count; ++i) {
    handles[i] = CreateWriteFile(paths[i]);
    if (handles[i] > 0) continue;
    ReportWriteFailure(paths[i]);
    for (int32_t j = 0; j < i; ++j) DiscardWriteFile(handles[j]);
    return false;
  }
  return true;
}

// Puts the written files of the slot in place together.
bool FinishSlotFiles(const SlotFiles& files, const int32_t* handles, int32_t count) {
  if (CloseWriteFiles(handles, count, files.group) == 0) return true;
  ReportWriteFailure(files.group);
  return false;
}

bool WriteLines(const char* path, const char* line, int32_t count) {
  int32_t handle;
  if (!StartFiles(&path, 1, &handle)) return false;
  for (int32_t i = 0; i < count; ++i) WriteFileText(handle, "%s\r\n", line);
  if (CloseWriteFile(handle) == 0) return true;
  ReportWriteFailure(path);
  return false;
}

void WriteGameLines(int32_t handle, const SavedGame& game) {
  for (const SavedGameLine& line : kSavedGameLines) {
    if (line.text) {
      WriteFileText(handle, "%s\r\n", (game.*line.text).c_str());
    } else {
      WriteFileText(handle, "%d\r\n", game.*line.number);
    }
  }
}

// The page starts, then the 0 of the entry after the last.
void WritePageStarts(int32_t handle, const SavedGame& game) {
  for (int32_t start : game.pageStarts) WriteFileText(handle, "%d\r\n", start);
  WriteFileText(handle, "0\r\n");
}

bool WriteThumbnail(int32_t handle, int32_t picture) {
  SetDrawTarget(picture);
  bool written = WritePictureFile(handle, 0, 0, kScreenWidth, kScreenHeight) == 0;
  SetDrawTarget(kBackBuffer);
  return written;
}

// The pages before the saved one, where the restore records them again: the list's
// last entry is the saved page's own start, recorded anew when it is read.
int32_t PageListLines(int32_t pageCount) {
  return std::clamp(pageCount, 1, kPageStartHistorySize - 1);
}

// The script a slot names exists when it is one the engine could be in and can be opened.
bool ScriptExists(const char* path) {
  if (!IsScriptPath(path)) return false;
  int32_t handle = OpenFile(path, 0);
  if (handle == 0) return false;
  CloseFile(handle);
  return true;
}

}  // namespace

SlotFiles SlotFilesOf(int32_t slot) {
  SlotFiles files{};
  if (slot == kQuickSlot || slot == kResumeSlot) {
    const char* name = slot == kQuickSlot ? "quick_save" : "resume_save";
    std::snprintf(files.game, sizeof files.game, "%s.txt", name);
    std::snprintf(files.pageList, sizeof files.pageList, "%s_list.txt", name);
    std::snprintf(files.group, sizeof files.group, "%s", name);
    return files;
  }
  std::snprintf(files.game, sizeof files.game, "save_0%d.txt", slot);
  std::snprintf(files.pageList, sizeof files.pageList, "save_list_0%d.txt", slot);
  std::snprintf(files.thumbnail, sizeof files.thumbnail, "save0%d.bmp", slot);
  std::snprintf(files.group, sizeof files.group, "save_0%d", slot);
  return files;
}

SavedGame CaptureSavedGame(const DateTime& now) {
  SavedGame game;
  char date[32];
  std::snprintf(date, sizeof date, "%4d年%2d月%2d日 %2d時%2d分", now.year, now.month, now.day,
                now.hour, now.minute);
  game.dateLine.Set(date);
  game.scriptFileName = loadedScript.scriptFileName;
  game.bgmFileName = channels.bgmFileName;
  game.backgroundFileName = pageRecord.pageBackgroundFileName;
  game.reservedText1 = reservedTexts.text1;
  game.reservedText2 = reservedTexts.text2;
  game.reservedText3 = reservedTexts.text3;
  game.pageCount = pageRecord.pageCount - 1;
  game.pageStartPos = pageRecord.pageStartPos;
  game.frameVisible = scene.frameVisible;
  game.dimScene = scene.dimScene;
  game.textBackVisible = scene.textBackVisible;
  for (int32_t i = 2; i <= pageRecord.pageCount && i < kPageStartHistorySize; ++i) {
    game.pageStarts.push_back(pageRecord.pageStartHistory[i]);
  }
  return game;
}

SlotSummary ReadSlot(int32_t slot, int32_t lineLimit) {
  SlotSummary summary;
  SlotFiles files = SlotFilesOf(slot);
  int32_t game = OpenFile(files.game, 0);
  int32_t list = OpenFile(files.pageList, 0);
  if (game == 0 || list == 0) {
    CloseFile(game);
    CloseFile(list);
    summary.state = game == 0 ? SlotState::kGameMissing : SlotState::kListMissing;
    return summary;
  }
  char text[256] = "";
  char script[256] = "";
  ReadLine(text, lineLimit + 1, game);
  ReadLine(script, lineLimit + 1, game);
  CloseFile(game);
  CloseFile(list);
  summary.text = text;
  bool free = std::strcmp(text, kNoData) == 0 || !ScriptExists(script);
  summary.state = free ? SlotState::kFree : SlotState::kOccupied;
  return summary;
}

bool RepairSlot(int32_t slot, SlotState state) {
  if (state == SlotState::kGameMissing) return WriteFreeSlot(slot);
  if (state == SlotState::kListMissing) return WriteLines(SlotFilesOf(slot).pageList, "1", 1);
  return false;
}

bool IsGamePath(const char* path) {
  return path[0] != '/' && std::strstr(path, "..") == nullptr;
}

void RecoverWrittenFiles() {
  SlotFiles files[kLastLoadSlot];
  WriteGroup groups[kLastLoadSlot];
  for (int32_t i = 0; i < kLastLoadSlot; ++i) {
    files[i] = SlotFilesOf(i + 1);
    if (files[i].thumbnail[0] == '\0') {
      groups[i] = WriteGroup{files[i].group, {files[i].pageList, files[i].game}, 2};
    } else {
      groups[i] = WriteGroup{files[i].group, {files[i].thumbnail, files[i].pageList, files[i].game}, 3};
    }
  }
  RecoverWriteFiles(".", groups, kLastLoadSlot);
}

bool WriteFreeSlot(int32_t slot) {
  SlotFiles files = SlotFilesOf(slot);
  const char* paths[] = {files.game, files.pageList};
  int32_t handles[2];
  if (!StartFiles(paths, 2, handles)) return false;
  for (int32_t i = 0; i < kFreeSlotLines; ++i) WriteFileText(handles[0], "%s\r\n", kNoData);
  WriteFileText(handles[1], "1\r\n");
  return FinishSlotFiles(files, handles, 2);
}

bool WriteOccupiedSlot(int32_t slot, const SavedGame& game, int32_t picture) {
  SlotFiles files = SlotFilesOf(slot);
  const char* paths[] = {files.thumbnail, files.pageList, files.game};
  int32_t handles[3];
  if (!StartFiles(paths, 3, handles)) return false;
  if (!WriteThumbnail(handles[0], picture)) {
    for (int32_t handle : handles) DiscardWriteFile(handle);
    std::fprintf(stderr, "horozukimi: cannot write %s: no picture to save\n", files.thumbnail);
    return false;
  }
  WritePageStarts(handles[1], game);
  WriteGameLines(handles[2], game);
  return FinishSlotFiles(files, handles, 3);
}

bool WriteOwnSlot(int32_t slot, const SavedGame& game) {
  SlotFiles files = SlotFilesOf(slot);
  const char* paths[] = {files.pageList, files.game};
  int32_t handles[2];
  if (!StartFiles(paths, 2, handles)) return false;
  WritePageStarts(handles[0], game);
  WriteGameLines(handles[1], game);
  return FinishSlotFiles(files, handles, 2);
}

bool ReadRestorableGame(int32_t slot, RestorableGame* restorable) {
  restorable->slot = slot;
  SavedGame& game = restorable->game;
  int32_t handle = OpenFile(SlotFilesOf(slot).game, 0);
  if (handle == 0) return false;
  ReadSavedGameLines(handle, &game);
  CloseFile(handle);
  const char* script = game.scriptFileName.c_str();
  if (!IsScriptPath(script) || !ReadScriptCells(script, &restorable->script)) return false;
  ReadPageList(slot, PageListLines(game.pageCount), &game);
  if (!game.pageStarts.empty()) game.pageStarts.pop_back();
  std::vector<bool> stops = ReadingStops(restorable->script);
  auto isStop = [&stops](int32_t pos) {
    return pos >= 1 && pos < static_cast<int32_t>(stops.size()) && stops[pos];
  };
  return isStop(game.pageStartPos) &&
         std::all_of(game.pageStarts.begin(), game.pageStarts.end(), isStop);
}

void ReadSavedGameLines(int32_t handle, SavedGame* game) {
  for (const SavedGameLine& line : kSavedGameLines) {
    char text[256] = "";
    ReadLine(text, line.readBuffer, handle);
    if (line.text) {
      (game->*line.text).Set(text);
    } else {
      game->*line.number = ParseDecimal(text);
    }
  }
}

void ReadPageList(int32_t slot, int32_t count, SavedGame* game) {
  game->pageStarts.clear();
  int32_t handle = OpenFile(SlotFilesOf(slot).pageList, 0);
  if (handle == 0) return;
  for (int32_t i = 0; i < count; ++i) {
    char line[kPageListLineBuffer] = "";
    if (ReadLine(line, sizeof line, handle) < 0) break;
    game->pageStarts.push_back(ParseDecimal(line));
  }
  CloseFile(handle);
}
