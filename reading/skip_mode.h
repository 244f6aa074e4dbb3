// Skip at the top floor: S switches it, Tab or the gamepad's right trigger held holds it
// on, and any other input ends a switched skip. On a page it may not pass (not read
// before, unless the setting lets it) skip does not begin, or stops, and says
// "未読のため停止". The mode's state is the base's (engine/reading_modes.h).
#pragma once

// First values: no input released since skip was switched on.
void ResetSkipMode();

// S: skip on or off; on a page that holds skip back it does not begin, and says why.
void SwitchSkip();
// Tab or the right trigger held (or let go).
void HoldSkip(bool held);
// A switched skip ends (a screen opened, a page skip may not pass).
void StopSkip();
// A switched skip ends at the first input pressed once everything held when it began has
// been released; a notch of the wheel is such an input too. True when it ended here.
bool StopSkipOnInput();

// A character is drawn; at a page's first, a switched skip ends when the page was not
// read before, a held one shows it by its mark, and either says "未読のため停止" when it
// was running until then.
void NoteCharacterDrawn(bool pageStart);
