// The click and page waits of the reading loop and the reader's input while they wait:
// the system menu at the left edge (or by Escape or Start), the backlog, the bare picture,
// the help page (F1 or Back), the copy of the page (Ctrl+C). A gamepad's A advances like
// the left button.
//
// The waits read input only while the window is active; the close button ends the program
// from every wait loop, active or not.
#include "reading/waits.h"

#include "engine/config.h"
#include "engine/pacing.h"
#include "engine/read_aloud.h"
#include "engine/program_end.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/screen_keys.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "reading/auto_mode.h"
#include "reading/finishing_input.h"
#include "reading/over_reading.h"
#include "reading/page_copy.h"
#include "reading/reader_keys.h"
#include "reading/skip_mode.h"

namespace {

// Each test reads only the inputs it acts on, so that a quick press another test looks at
// first stays for the one it is meant for.
bool KeyHeld(int scanCode) { return IsKeyDown(scanCode) != 0; }
bool PadHeld(int buttons) { return (PadButtonsFor(buttons) & buttons) != 0; }
bool LeftHeld() { return (MouseButtonsFor(kMouseLeft) & kMouseLeft) != 0; }

// The Right key or X opens the backlog, with its focus shown.
void BacklogOnRequest() {
  if (!KeyHeld(scan::kRight) && !PadHeld(pad::kX)) return;
  OpenNextScreenByKeys();
  OpenOverReading(ShowBacklog);
}

bool ClickWaitAdvanceHeld() {
  return KeyHeld(scan::kSpace) || LeftHeld() || ShiftHeld() || CtrlAdvanceHeld() ||
         KeyHeld(scan::kLeft) || PadHeld(pad::kA);
}

// The inputs a page wait counts; each held one counts 1.
int32_t HeldPageInputs() {
  return KeyHeld(scan::kNumpadEnter) + KeyHeld(scan::kReturn) + KeyHeld(scan::kSpace) +
         LeftHeld() + CtrlAdvanceInputs() + KeyHeld(scan::kLeft) + PadHeld(pad::kA);
}

// Skip at a wait: true when the wait is to be passed at once. The page is presented once
// when present is set (the page waits); input, the system menu (the pointer at the left
// edge) or a page not read before end a switched skip here.
bool SkipPassesWait(bool present) {
  if (!readingModes.skipMode && !readingModes.skipHeld) return false;
  if (!Skipping()) {
    StopSkip();
    return false;
  }
  if (present) FlipScreen();
  PollMessages();
  if (IsWindowActive()) {
    ReadModeKeys();
    OfferSystemMenu();
    if (StopSkipOnInput()) return false;
  }
  return Skipping();
}

enum class ClickPass { kWait, kAdvance, kReturn };

// One pass of the click wait over the reader's input, while the window is active. A
// mode key that starts skip on a read page, or auto mode's delay, ends the wait at once.
ClickPass ReadClickInput(AutoDelay& autoDelay) {
  if (KeyHeld(scan::kNumpadEnter) || KeyHeld(scan::kReturn)) return ClickPass::kReturn;
  bool advance = ClickWaitAdvanceHeld();
  if (RequestPending()) return ClickPass::kReturn;
  int32_t r = WheelStep();
  if (r > 0) OpenOverReading(ShowBacklog);
  if (r < 0) advance = true;
  HideTextOnRequest();
  OfferSystemMenu();
  OfferReaderKeys(reading.readPos);
  if (LoadRequested()) return ClickPass::kReturn;
  BacklogOnRequest();
  if (Skipping() || autoDelay.Due()) return ClickPass::kReturn;
  return advance ? ClickPass::kAdvance : ClickPass::kWait;
}

// A held left button ends the click wait after 500 ms; a released one 50 ms after release,
// so that one click does not also pass the next wait.
void LeaveClickWait() {
  int32_t t0 = Milliseconds();
  while (LeftHeld()) {
    PumpMessages();
    if (Milliseconds() - t0 > 500) return;
    EndProgramIfClosed();
  }
  Delay(50);
}

// How a phase of the page wait ends: the count changed, the wait is over (a request for
// the reading loop, skip, auto mode's delay, or the second change), or the page was
// copied, which begins the counting anew; kWaiting: nothing has ended it yet.
enum class PagePass { kWaiting, kChanged, kOver, kCopied };

// What both phases of the page wait offer first: the system menu, the reader's keys (a
// copy begins the counting anew) and a request left for the reading loop; kWaiting when
// none of them ends the phase.
PagePass OfferAtPageWait() {
  OfferSystemMenu();
  if (OfferReaderKeys(reading.readPos)) return PagePass::kCopied;
  return RequestPending() ? PagePass::kOver : PagePass::kWaiting;
}

// Phase 1 of the page wait: until the number of held inputs differs from start. The wheel
// counts only after the first 500 ms, once four notches towards the reader have summed.
PagePass WaitFirstChange(int32_t start, int32_t* count, AutoDelay& autoDelay) {
  int32_t t0 = Milliseconds();
  bool wheelCounts = false;  // the first 500 ms have passed; the clock is not read again
  int32_t sum = 0;
  *count = start;
  do {
    PumpMessages();
    if (IsWindowActive()) {
      PagePass offered = OfferAtPageWait();
      if (offered != PagePass::kWaiting) return offered;
      *count = HeldPageInputs();
      PumpMessages();
      wheelCounts = wheelCounts || Milliseconds() - t0 > 500;
      if (wheelCounts) {
        sum += WheelStep();
        if (sum > 0) {
          OpenOverReading(ShowBacklog);
          sum = 0;
        } else if (sum < -3) {
          *count += 1;
        }
      }
      HideTextOnRequest();
      BacklogOnRequest();
      if (Skipping() || autoDelay.Due()) return PagePass::kOver;
    }
    EndProgramIfClosed();
  } while (*count == start);
  return PagePass::kChanged;
}

// Phase 2 of the page wait: until the number of held inputs differs from previous; every
// notch towards the reader counts once.
PagePass WaitSecondChange(int32_t previous, AutoDelay& autoDelay) {
  int32_t count = previous;
  do {
    PumpMessages();
    if (IsWindowActive()) {
      PagePass offered = OfferAtPageWait();
      if (offered != PagePass::kWaiting) return offered;
      count = HeldPageInputs();
      int32_t r = WheelStep();
      if (r > 0) OpenOverReading(ShowBacklog);
      if (r < 0) count += 1;
      HideTextOnRequest();
      BacklogOnRequest();
      if (Skipping() || autoDelay.Due()) return PagePass::kOver;
    }
    EndProgramIfClosed();
  } while (count == previous);
  return PagePass::kOver;
}

// Both phases, from the inputs held at start.
PagePass WaitTwoChanges(int32_t start, AutoDelay& autoDelay) {
  int32_t count = start;
  PagePass pass = WaitFirstChange(start, &count, autoDelay);
  return pass == PagePass::kChanged ? WaitSecondChange(count, autoDelay) : pass;
}

// A wait that waited ends: unless auto mode's delay ended it (which waited for the speech
// to end), the reader went on, and what is read aloud stops.
void GoOn(const AutoDelay& autoDelay) {
  if (!autoDelay.Passed()) StopReadingAloud();
}

}  // namespace

bool ShiftHeld() { return KeyHeld(scan::kLeftShift) || KeyHeld(scan::kRightShift); }

// The right button alone, Up or B shows the bare picture until any input.
void HideTextOnRequest() {
  if (MouseButtonsFor(kMouseRight) == kMouseRight || KeyHeld(scan::kUp) || PadHeld(pad::kB)) {
    OpenOverReading(HideTextWindow);
  }
}

// At ▲. Passes at once with autoAdvance, a chosen saved game, a Shift key held on entry or
// skip on a read page; otherwise shows the text drawn so far and waits for an advance
// input, or auto mode's delay.
void ClickWait() {
  WaitScope scope;
  if (readerConfig.autoAdvance == 1 || LoadRequested() || (IsWindowActive() && ShiftHeld())) return;
  if (SkipPassesWait(false)) return;
  PumpAndFlip();
  ReportReading(ReadingEvent::kClickWait);
  ReleaseFinishingInput();
  AutoDelay autoDelay;
  for (;;) {
    PumpMessages();
    PumpAndFlip();
    if (IsWindowActive()) {
      ClickPass pass = ReadClickInput(autoDelay);
      if (pass == ClickPass::kReturn) return GoOn(autoDelay);
      if (pass == ClickPass::kAdvance) break;
    }
    EndProgramIfClosed();
  }
  GoOn(autoDelay);
  LeaveClickWait();
}

// At △ and at every page end: shows the page, then waits for two changes of the number of
// held advance inputs (a press and its release, or a release and the next press), or auto
// mode's delay. Skip on a read page shows the page once and goes on. A copy of the page
// begins the counting anew, so that the Ctrl of Ctrl+C does not turn the page.
void PageWait() {
  WaitScope scope;
  if (SkipPassesWait(true)) return;
  FlipScreen();
  ReportReading(ReadingEvent::kPageWait);
  ReleaseFinishingInput();
  int32_t start = HeldPageInputs();
  WheelStep();
  AutoDelay autoDelay;
  while (WaitTwoChanges(start, autoDelay) == PagePass::kCopied) {
    start = HeldPageInputs();
    WheelStep();
  }
  GoOn(autoDelay);
}
