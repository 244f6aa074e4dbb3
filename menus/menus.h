// The system menu and what it opens. The reading loop and the waits call SystemMenu,
// ShowBacklog and RestoreSavedGame; the system menu calls the save and load screens;
// ResetEngineState calls ResetReservedTexts. These are the engine's only ways into menus/.
#pragma once

#include <cstdint>

// The screen as it was when the system menu opened, while the menu is open (-1 while it
// is closed); the save screen takes its thumbnail from it.
extern int32_t menuBackup;

void SystemMenu();
void ShowBacklog();
void RestoreSavedGame(int32_t slot);
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();

// The slot screens, opened from the system menu. LoadScreen leaves the chosen slot in
// pendingLoadSlot.
void SaveScreen();
void LoadScreen();
