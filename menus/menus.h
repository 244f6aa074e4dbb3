// The engine's only ways into menus/: the reading loop and the waits call SystemMenu,
// ShowBacklog and RestoreSavedGame; ResetEngineState calls ResetReservedTexts.
#pragma once

#include <cstdint>

void SystemMenu();
void ShowBacklog();
void RestoreSavedGame(int32_t slot);
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();
