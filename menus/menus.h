// The engine's only ways into menus/: the reading loop and the waits call SystemMenu,
// ShowBacklog and RestoreSavedGame; ResetEngineState calls ResetReservedTexts.
#pragma once

#include <cstdint>

void SystemMenu();
void ShowBacklog();
// The keys and gamepad buttons of the reader, the menu and the backlog, listed over the
// blurred screen until any input; the waits and the character loop call it for F1 or Back.
void ShowHelpPage();
void RestoreSavedGame(int32_t slot);
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();
