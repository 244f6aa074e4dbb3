// The reading loop's layout walked over a script's cells without drawing or waiting, for
// those who must know where its characters fall without reading them: the page's text for
// the clipboard (engine/page_text.cpp) and the page starts a saved game may name
// (engine/page_starts.cpp). One walk for both, taking each cell by its kind as the
// reading loop does (KindOfCell), so that neither can drift from the other.
#pragma once

#include <cstdint>

#include "engine/script.h"

constexpr int32_t kRowsPerColumn = 20;
constexpr int32_t kColumnsPerPage = 16;

// A walk over cells[1] to cells[count - 1] (cell 0 unused, as in ScriptBuffer).
struct LayoutWalk {
  const CharCell* cells = nullptr;
  int32_t count = 1;   // one past the last cell
  int32_t pos = 1;     // the cell to take next
  int32_t row = 1;     // of the column being filled, 1 to 20
  int32_t column = 1;  // of the page, from 1; past kColumnsPerPage the page is full

  // The cell at, or an empty one outside the cells.
  const CharCell& Cell(int32_t at) const;
  bool PageFull() const { return column > kColumnsPerPage; }
};

// What taking a cell did.
struct Laid {
  enum Kind {
    kPassed,     // a command, a marker, a line end, or a character or ruby left for the
                 // next column: nothing placed
    kCharacter,  // the character at `at` took `row` of `column`
    kRuby,       // the ruby group at `at` goes with the next character placed
  } kind = kPassed;
  int32_t at = 0;
  int32_t row = 0, column = 0;
};

// Takes the cell at pos as the reading loop takes it inside a page, and moves on.
Laid TakeLayoutCell(LayoutWalk* w);

// Passes the cells between a full page and the next as the reading loop does (commands,
// ▲, ● and ★, then one CR LF) and begins the next page at its first column. False, with
// the page still full, when the cells reach end first.
bool BeginNextPage(LayoutWalk* w, int32_t end);
