// The engine's only ways into menus/: the reading loop and the waits call SystemMenu,
// ShowBacklog, ShowHelpPage, SettingsPage and RestoreSavedGame; ResetEngineState calls
// ResetReservedTexts and ForgetHeldGame; start-up calls RecoverWrittenFiles.
#pragma once

#include <cstdint>

void SystemMenu();
void ShowBacklog();
// The keys and gamepad buttons of the reader, the menu and the backlog, listed over the
// blurred screen until any input.
void ShowHelpPage();
void RestoreSavedGame(int32_t slot);
// The settings page of the reading modes and sound levels (menus/settings_page.cpp).
void SettingsPage();
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();
// Drops a saved game the load screen held for a restore that did not come.
void ForgetHeldGame();
// Finishes or undoes a save that a crash cut short, and removes what a crashed run left
// behind, in the folder the player writes to; at start and before every slot listing.
void RecoverWrittenFiles();
