// The text of the page on the screen as plain text, for the clipboard: the script's cells
// laid out again as the reading loop lays them, one line per column, ruby written after
// their characters in the form 漢字《かんじ》, commands and markers left out. The reader's
// copy key and the setting that copies every page (reading/page_copy.cpp) call it. The
// same walk tells whether the page being read has text still to come (the read marks),
// and gives the text to read aloud from the pen to the next wait (reading/read_aloud.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "engine/reading_state.h"

// The text (CP932, lines joined by "\n") of the page that the cells from start up to, not
// including, end make when the reading loop lays them out from the top of a page: each
// column one line, a ruby as 《reading》 after its character (consecutive characters with
// ruby share one pair of brackets, and ｜ marks where they begin when the brackets alone
// would not tell), the emphasis mark and every command and marker left out. When the
// cells run past the page's end into the next page, only the last page counts. A ruby
// group right before start, whose character start is, comes with it. Empty columns at
// the end are left out; the text ends with its last character.
//
// betweenPages: the reading loop has ended the page the cells fill and not yet begun the
// next (its page-end wait, the cells between two pages), so a page the cells fill is the
// one on the screen. Otherwise the loop is on a page, and a page the cells fill was left
// for the next one, however few of its cells come before end.
std::string PageText(int32_t start, int32_t end, bool betweenPages);

// The page on the screen as far as it is drawn (its cells from the page's start up to
// end), handed to the clipboard; nothing when it holds no text.
void CopyPageText(int32_t end);

// Whether a character of the page being read is still to come: the layout walked on from
// the pen and readPos meets one before the page's end, a chain to another script, ■ or the
// end of the loaded cells. False once the page's text has been shown to its end (its last
// wait reached or passed), which is when a page counts as read.
bool PageTextRemains();

// A place on the page: a cell and the pen where the reading loop takes it.
struct PagePlace {
  int32_t pos, penX, penY;
};
// Where the reading loop is now: readPos under the pen.
inline PagePlace PenPlace() { return {reading.readPos, reading.penX, reading.penY}; }

// The text to read aloud from the character at a place of the page (with the ruby group
// right before it) up to the reading loop's next wait (▲, △, the page's end), a chain to
// another script, ■ or the end of the loaded cells: the script's characters, each ruby's
// reading in place of the character it glosses (an emphasis mark leaves the character),
// a line feed where the script ends a line, no command or marker. *end is the cell where
// the text stops.
std::string SpokenText(const PagePlace& from, int32_t* end);
