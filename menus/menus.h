// The engine's only ways into menus/: the reading loop and the waits call SystemMenu,
// ShowBacklog and RestoreSavedGame; ResetEngineState calls ResetReservedTexts and
// ForgetHeldGame; start-up calls RecoverWrittenFiles.
#pragma once

#include <cstdint>

void SystemMenu();
void ShowBacklog();
void RestoreSavedGame(int32_t slot);
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();
// Drops a saved game the load screen held for a restore that did not come.
void ForgetHeldGame();
// Finishes or undoes a save that a crash cut short, and removes what a crashed run left
// behind, in the folder the player writes to; at start and before every slot listing.
void RecoverWrittenFiles();
