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

// The steps of the system menu and the backlog that bench/menus_bench measures on their
// own. PrepareMenu captures and blurs the screen behind the menu and rereads the text
// speed; PrepareBacklog makes the backlog's darkened, blurred background from the screen;
// LayOutBacklogPage lays the page beginning at cell start out on the backlog's screen. Each
// Release frees what its Prepare made.
void PrepareMenu();
void ReleaseMenu();
void PrepareBacklog();
void LayOutBacklogPage(int32_t start);
void ReleaseBacklog();
