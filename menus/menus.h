// The engine's only ways into menus/: the reading loop, glyph placement and the waits call
// OfferSystemMenu, ShowBacklog and RestoreSavedGame; ResetEngineState calls
// ResetReservedTexts.
#pragma once

#include <cstdint>

void SystemMenu();
// Opens the system menu when the pointer lies in the strip at the left edge.
void OfferSystemMenu();
void ShowBacklog();
void RestoreSavedGame(int32_t slot);
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();
