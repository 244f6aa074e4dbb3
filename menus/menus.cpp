// The system menu and the backlog. They are built with the menus; until then each
// returns at once.
#include "menus/menus.h"

int32_t menuBackup = -1;

void SystemMenu() {}
void ShowBacklog() {}
