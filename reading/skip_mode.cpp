// Skip's keys and its end (skip_mode.h). Nothing here reads more than the mode's keys
// while skip is off, so the waits and the text keep their pace exactly.
#include "reading/skip_mode.h"

#include "engine/notices.h"
#include "engine/pacing.h"
#include "engine/reader_actions.h"
#include "engine/reading_modes.h"
#include "platform/kit.h"

namespace {

bool skipArmed = false;  // every input was released once since skip was switched on

bool KeyHeld(int scanCode) { return IsKeyDown(scanCode) != 0; }

// The gamepad's buttons of the modes are not the input that ends skip either.
bool ReaderInputHeld() {
  if (MouseButtons() != 0) return true;
  if ((PadButtons() & ~ModePadButtons()) != 0) return true;
  for (int code = 1; code < 256; ++code) {
    if (!IsModeOrDesktopKey(code) && KeyHeld(code)) return true;
  }
  return false;
}

}  // namespace

void ResetSkipMode() { skipArmed = false; }

// Notches turned before skip began are not the input that stops it.
void SwitchSkip() {
  if (!readingModes.skipMode && PageHoldsSkipBack()) {
    ShowBriefNotice(Notice::kSkipHeldBack);
    return;
  }
  readingModes.skipMode = !readingModes.skipMode;
  skipArmed = false;
  if (readingModes.skipMode) WheelStep();
  ShowModeMark();
}

void HoldSkip(bool held) {
  if (held == readingModes.skipHeld) return;
  readingModes.skipHeld = held;
  ShowModeMark();
  if (held && PageHoldsSkipBack()) ShowBriefNotice(Notice::kSkipHeldBack);
}

void StopSkip() {
  if (!readingModes.skipMode) return;
  readingModes.skipMode = false;
  ShowModeMark();
}

// A held skip ends only when its key is let go.
bool StopSkipOnInput() {
  if (!readingModes.skipMode) return false;
  bool held = ReaderInputHeld();
  if (WheelStep() != 0) held = true;
  if (!held) {
    skipArmed = true;
    return false;
  }
  if (!skipArmed) return false;
  StopSkip();
  return true;
}

// Skip that was running and meets a page not read before says why it stopped; a held skip
// that meets a read page again shows its mark again.
void NoteCharacterDrawn(bool pageStart) {
  readingModes.charsSinceWait += 1;
  if (!pageStart || (!readingModes.skipMode && !readingModes.skipHeld)) return;
  bool wasSkipping = ModeMarkShowsSkip();
  if (readingModes.skipMode && !Skipping()) readingModes.skipMode = false;
  UpdateModeMark();
  if (wasSkipping && PageHoldsSkipBack()) ShowBriefNotice(Notice::kSkipHeldBack);
}
