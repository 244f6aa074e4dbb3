// The entry points of the system menu, the backlog and the restore of a saved game that
// the reading loop and the waits call.
#pragma once

#include <cstdint>

void SystemMenu();
void ShowBacklog();
void RestoreSavedGame(int32_t slot);
