// The system menu, the backlog and the restore of a saved game. They are built with the
// menus; until then each returns at once.
#include "menus/menus.h"

void SystemMenu() {}
void ShowBacklog() {}
void RestoreSavedGame(int32_t slot) {}
