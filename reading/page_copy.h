// The page's text to the clipboard at the top floor: Ctrl+C in the waits and while text
// is drawn, and the setting copy_each_page, which copies every page once its text is
// complete. The Ctrl keys also advance the waits; a Ctrl held for a copy does not
// (waits.cpp asks here).
#pragma once

#include <cstdint>

// First values: no copy made, the page begun last holds text.
void ResetPageCopy();

// C pressed while a Ctrl key is held copies the page as far as it is drawn (its cells
// before drawnEnd). Nothing else is read unless C was pressed. True when it copied.
bool OfferCopyKey(int32_t drawnEnd);

// The Ctrl keys as advance inputs: whether one is held, and how many, as the click and
// page waits count them. From a copy until both are released (or one is pressed anew)
// they count as not held.
bool CtrlAdvanceHeld();
int32_t CtrlAdvanceInputs();

// The reading loop begins a page (at the end of the text, an empty one).
void NotePageBegins();

// Once the page's text is complete (no character of it remains before its end, a chain or
// ■), before the cell that follows runs (its last wait, an effect, a chain): with
// copy_each_page 1, the whole page, once for each page begun, and never a page that skip
// passes. The reading loop asks before every cell it examines and at the page's end.
void CopyFinishedPage();
