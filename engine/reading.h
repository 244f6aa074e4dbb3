// The main reading loop and its state: where the reader is in the script, where the pen is
// on the page, the record of page starts, and the two requests menus and commands leave
// for the loop.
#pragma once

#include <cstdint>

#include "engine/script.h"

constexpr int32_t kPageStartHistorySize = 30000;

extern int32_t readPos;          // the cell being interpreted
extern int32_t penX, penY;       // top-left of the current character cell
extern int32_t pendingLoadSlot;  // 1..3: the loop restores this saved game
extern int32_t restartPage;      // 1: the loop restarts at cell 1 of the loaded script
extern int32_t pageStartHistory[kPageStartHistorySize];

// Sets entries 1 to 29,999 of pageStartHistory to 0 (entry 0 is the backlog's cursor).
void ClearPageHistory();

// The cell at pos of the loaded script, or an empty cell outside cells 1 to cellCount - 1,
// so that looking ahead or back from readPos never reads past the loaded script.
const CharCell& CellAt(int32_t pos);

// The reading loop; it never returns (the program ends through EndProgram).
[[noreturn]] void RunReadingLoop();
