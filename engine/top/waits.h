// The reading loop's waits at ▲, △ and the page ends, with the reader's input while they
// wait: the system menu at the left edge, the backlog, the bare picture.
#pragma once

void ClickWait();
void PageWait();
// The reader's key presses while text is drawn and in the waits: Escape or Start opens the
// system menu with its focus shown, F1 or Back the help page.
void OfferReaderKeys();
