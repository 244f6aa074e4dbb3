// Where the reading loop begins its pages in a script: the cells a saved game, the quick
// and resume slots and going back may name as the start of a page. The restore's check
// (menus/saved_game.cpp) calls it on the script a slot names, before anything changes.
#pragma once

#include <vector>

#include "engine/script.h"

// The cells of script at which the reading loop, reading it from cell 1 up to its first ■,
// draws a page's first character at the top of its first column, and cell 1, where the
// reading of a script starts before any page has begun. Entry i stands for cell i. The
// walk is the loop's layout without its waits: commands (14 cells), ruby groups (4), the
// markers, line ends, the 20 rows and 16 columns, and the cells between two pages.
std::vector<bool> PageStarts(const ScriptCells& script);
