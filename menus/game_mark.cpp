// The game mark of the player's own slots (game_mark.h): the kit's mark of the game
// folder being played, written and compared as one line.
#include "menus/game_mark.h"

#include <cstring>

#include "platform/kit.h"

namespace {

constexpr int kMarkSize = 17;  // 16 hex digits

}  // namespace

void WriteGameMark(int32_t handle) {
  char mark[kMarkSize];
  GameMark(mark, sizeof mark);
  WriteFileText(handle, "%s\r\n", mark);
}

bool IsThisGamesMark(const char* line) {
  char mark[kMarkSize];
  GameMark(mark, sizeof mark);
  return mark[0] != '\0' && std::strcmp(line, mark) == 0;
}
