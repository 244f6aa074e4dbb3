// The reading loop's waits at ▲, △ and the page ends, with the reader's input while they
// wait: the system menu at the left edge, the backlog, the bare picture, the help page.
#pragma once

#include <cstdint>

void ClickWait();
void PageWait();

// The reader's input that glyph placement looks at too: a Shift key held, and the right
// button alone, Up or B, which shows the bare picture until any input.
bool ShiftHeld();
void HideTextOnRequest();
