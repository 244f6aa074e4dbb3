// The reading loop's waits at ▲, △ and the page ends, with the reader's input while they
// wait: the system menu at the left edge, the backlog, the bare picture.
#pragma once

void ClickWait();
void PageWait();
