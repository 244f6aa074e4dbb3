// The backlog. It is built with the menus; until then it returns at once.
#include "menus/menus.h"

void ShowBacklog() {}
