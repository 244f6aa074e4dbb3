// The game mark of the player's own slots (game_mark.h): the kit's mark of the game
// folder being played, on the line after the saved game's twelve.
#include "menus/game_mark.h"

#include <cstring>

#include "menus/saved_game.h"
#include "platform/kit.h"

namespace {

constexpr int kMarkSize = 17;  // 16 hex digits

}  // namespace

void WriteGameMark(int32_t handle) {
  char mark[kMarkSize];
  GameMark(mark, sizeof mark);
  WriteFileText(handle, "%s\r\n", mark);
}

bool WrittenForThisGame(int32_t slot) {
  int32_t handle = OpenFile(SlotFilesOf(slot).game, 0);
  if (handle == 0) return false;
  SavedGame lines;
  ReadSavedGameLines(handle, &lines);
  char written[kMarkSize + 8] = "";
  bool read = ReadLine(written, sizeof written, handle) >= 0;
  CloseFile(handle);
  char mark[kMarkSize];
  GameMark(mark, sizeof mark);
  return read && mark[0] != '\0' && std::strcmp(written, mark) == 0;
}
