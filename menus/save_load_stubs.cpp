// Stand-ins for the save and load screens, until they are built: each returns at once and
// changes nothing.
#include "menus/menus.h"

void SaveScreen() {}
void LoadScreen() {}
