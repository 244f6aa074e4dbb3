// The engine's only ways into menus/: the reading loop and the waits call SystemMenu,
// ShowBacklog, ShowHelpPage, SettingsPage and RestoreSavedGame; ResetEngineState calls
// ResetReservedTexts.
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
