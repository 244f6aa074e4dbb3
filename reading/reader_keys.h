// The reader's keys at the top floor: the rows of the table of the reader's actions
// (engine/reader_actions.h) that are read as presses, acted on in the table's order, each by
// its action's procedure. The waits and the text call here; the held inputs (reading on,
// the bare picture, the backlog) are the waits' own.
#pragma once

#include <cstdint>

// The reading modes' keys: auto mode, skip (switched or held), the settings page and the
// quick slot. Read also while skip passes a wait, while the window is active.
void ReadModeKeys();

// Every key of the reader read as a press, in the waits and while text is drawn: the
// system menu (its focus shown), the help page, a voice again, the modes' keys, and Ctrl+C,
// which copies the page's text as far as it is drawn (the cells before drawnEnd). A press
// made while nothing looked (a fade, an effect, a delay) acts now. True when the page was
// copied.
bool OfferReaderKeys(int32_t drawnEnd);
