// Stand-ins for the save and load screens and the restore of a saved game, until they are
// built: each returns at once and changes nothing.
#include "menus/menus.h"

void SaveScreen() {}
void LoadScreen() {}
void RestoreSavedGame(int32_t slot) {}
