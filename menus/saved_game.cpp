// Saved games: the three files of a slot, written by the save screen, tested by the slot
// listings and read back by the restore. The twelve lines of save_0N.txt are one table,
// kSavedGameLines, that the writer and the reader both walk, so they cannot drift apart.
//
// Every file is written through the kit's replace-on-close writer: a file is either the
// old one or the new one, never half of each.
#include "menus/saved_game.h"

#include <cstdio>
#include <cstring>

#include "engine/base/reading_state.h"
#include "engine/base/scene.h"
#include "engine/base/script.h"
#include "engine/base/sound_channels.h"
#include "menus/menus.h"

FileName reservedText1, reservedText2, reservedText3;

void ResetReservedTexts() {
  reservedText1.Set(" ");
  reservedText2.Set(" ");
  reservedText3.Set(" ");
}

namespace {

const char kNoData[] = "NO DATA";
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

void ReportWriteFailure(const char* path) {
  std::fprintf(stderr, "horozukimi: cannot write %s: %s\n", path, WriteFileError());
}

// A file to be written, created at once so that a folder that cannot be written is known
// before anything is replaced; 0 (and a line on stderr) when it cannot be.
int32_t StartFile(const char* path) {
  int32_t handle = CreateWriteFile(path);
  if (handle > 0) return handle;
  ReportWriteFailure(path);
  return 0;
}

// Puts the written file in the place of the old one.
bool FinishFile(int32_t handle, const char* path) {
  if (CloseWriteFile(handle) == 0) return true;
  ReportWriteFailure(path);
  return false;
}

void DiscardFiles(int32_t a, int32_t b) {
  if (a > 0) DiscardWriteFile(a);
  if (b > 0) DiscardWriteFile(b);
}

bool WriteLines(const char* path, const char* line, int32_t count) {
  int32_t handle = StartFile(path);
  if (handle == 0) return false;
  for (int32_t i = 0; i < count; ++i) WriteFileText(handle, "%s\r\n", line);
  return FinishFile(handle, path);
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

bool SaveThumbnail(const char* path, int32_t picture) {
  SetDrawTarget(picture);
  bool saved = SavePictureFile(0, 0, 800, 600, path, 0) == 0;
  SetDrawTarget(kBackBuffer);
  if (!saved) ReportWriteFailure(path);
  return saved;
}

// The script a slot names exists when it stays inside the game and can be opened.
bool ScriptExists(const char* path) {
  if (!IsGamePath(path)) return false;
  int32_t handle = OpenFile(path, 0);
  if (handle == 0) return false;
  CloseFile(handle);
  return true;
}

}  // namespace

SlotFiles SlotFilesOf(int32_t slot) {
  SlotFiles files;
  std::snprintf(files.game, sizeof files.game, "save_0%d.txt", slot);
  std::snprintf(files.pageList, sizeof files.pageList, "save_list_0%d.txt", slot);
  std::snprintf(files.thumbnail, sizeof files.thumbnail, "save0%d.bmp", slot);
  return files;
}

SavedGame CaptureSavedGame(const DateTime& now) {
  SavedGame game;
  char date[32];
  std::snprintf(date, sizeof date, "%4d年%2d月%2d日 %2d時%2d分", now.year, now.month, now.day,
                now.hour, now.minute);
  game.dateLine.Set(date);
  game.scriptFileName = scriptFileName;
  game.bgmFileName = bgmFileName;
  game.backgroundFileName = pageRecord.pageBackgroundFileName;
  game.reservedText1 = reservedText1;
  game.reservedText2 = reservedText2;
  game.reservedText3 = reservedText3;
  game.pageCount = pageRecord.pageCount - 1;
  game.pageStartPos = pageRecord.pageStartPos;
  game.frameVisible = frameVisible;
  game.dimScene = dimScene;
  game.textBackVisible = textBackVisible;
  for (int32_t i = 2; i <= pageRecord.pageCount && i < kPageStartHistorySize; ++i) {
    game.pageStarts.push_back(pageRecord.pageStartHistory[i]);
  }
  return game;
}

SlotState TestSlot(int32_t slot, int32_t lineLimit, char* text) {
  text[0] = 0;
  SlotFiles files = SlotFilesOf(slot);
  int32_t game = OpenFile(files.game, 0);
  int32_t list = OpenFile(files.pageList, 0);
  if (game == 0 || list == 0) {
    CloseFile(game);
    CloseFile(list);
    // Without the game there is nothing to keep; without the list the game stays, with
    // no earlier pages for its backlog.
    bool repaired = game == 0 ? WriteFreeSlot(slot) : WriteLines(files.pageList, "1", 1);
    return repaired ? SlotState::kRepaired : SlotState::kFree;
  }
  char script[256] = "";
  ReadLine(text, lineLimit + 1, game);
  ReadLine(script, lineLimit + 1, game);
  CloseFile(game);
  CloseFile(list);
  if (std::strcmp(text, kNoData) == 0 || !ScriptExists(script)) return SlotState::kFree;
  return SlotState::kOccupied;
}

bool IsGamePath(const char* path) {
  return path[0] != '/' && std::strstr(path, "..") == nullptr;
}

// Once save_0N.txt says "NO DATA" the slot is free whatever the list holds, so it is
// replaced first.
bool WriteFreeSlot(int32_t slot) {
  SlotFiles files = SlotFilesOf(slot);
  return WriteLines(files.game, kNoData, kFreeSlotLines) && WriteLines(files.pageList, "1", 1);
}

// save_0N.txt names the date shown and decides whether the slot is a game, so it is
// replaced last: a save cut short leaves the old game listed.
bool WriteOccupiedSlot(int32_t slot, const SavedGame& game, int32_t picture) {
  SlotFiles files = SlotFilesOf(slot);
  int32_t gameFile = StartFile(files.game);
  int32_t listFile = gameFile != 0 ? StartFile(files.pageList) : 0;
  if (listFile == 0 || !SaveThumbnail(files.thumbnail, picture)) {
    DiscardFiles(gameFile, listFile);
    return false;
  }
  WriteGameLines(gameFile, game);
  WritePageStarts(listFile, game);
  if (!FinishFile(listFile, files.pageList)) {
    DiscardFiles(gameFile, 0);
    return false;
  }
  return FinishFile(gameFile, files.game);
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

int32_t ParseDecimal(const char* text) {
  while (*text == ' ') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}
