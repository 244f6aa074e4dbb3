// The click and page waits of the reading loop and the reader's input while they wait:
// the system menu at the left edge, the backlog, the bare picture.
//
// The waits read input only while the window is active; the close button ends the program
// from every wait loop, active or not.
#include "engine/top/waits.h"

#include "engine/base/config.h"
#include "engine/base/pacing.h"
#include "engine/base/program_end.h"
#include "engine/base/reading_state.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kStripX2 = 60, kStripY2 = 650;  // the left-edge strip of the system menu

bool KeyHeld(int scanCode) { return IsKeyDown(scanCode) != 0; }
bool LeftHeld() { return (MouseButtons() & kMouseLeft) != 0; }
bool ShiftHeld() { return KeyHeld(scan::kLeftShift) || KeyHeld(scan::kRightShift); }
bool InMenuStrip() { return MouseInRect(0, 0, kStripX2, kStripY2) == 1; }
// The right button alone or Up shows the bare picture until any input.
void HideOnRequest() {
  if (MouseButtons() == kMouseRight || KeyHeld(scan::kUp)) HideTextWindow();
}

bool ClickWaitAdvanceHeld() {
  return KeyHeld(scan::kSpace) || LeftHeld() || ShiftHeld() || KeyHeld(scan::kLeftCtrl) ||
         KeyHeld(scan::kRightCtrl) || KeyHeld(scan::kLeft);
}

// The inputs a page wait counts; each held one counts 1.
int32_t HeldPageInputs() {
  return KeyHeld(scan::kNumpadEnter) + KeyHeld(scan::kReturn) + KeyHeld(scan::kSpace) +
         LeftHeld() + KeyHeld(scan::kLeftCtrl) + KeyHeld(scan::kRightCtrl) +
         KeyHeld(scan::kLeft);
}

enum class ClickPass { kWait, kAdvance, kReturn };

// One pass of the click wait over the reader's input, while the window is active.
ClickPass ReadClickInput() {
  if (KeyHeld(scan::kNumpadEnter) || KeyHeld(scan::kReturn)) return ClickPass::kReturn;
  bool advance = ClickWaitAdvanceHeld();
  if (RequestPending()) return ClickPass::kReturn;
  int32_t r = WheelStep();
  if (r > 0) ShowBacklog();
  if (r < 0) advance = true;
  HideOnRequest();
  if (InMenuStrip()) {
    SystemMenu();
    if (LoadRequested()) return ClickPass::kReturn;
  }
  if (KeyHeld(scan::kRight)) ShowBacklog();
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

// Phase 1 of the page wait: until the number of held inputs differs from start. The wheel
// counts only after the first 500 ms, once four notches towards the reader have summed.
// Returns false when a request for the reading loop ends the wait.
bool WaitFirstChange(int32_t start, int32_t* count) {
  int32_t t0 = Milliseconds();
  int32_t sum = 0;
  *count = start;
  do {
    PumpMessages();
    if (IsWindowActive()) {
      if (InMenuStrip()) SystemMenu();
      if (RequestPending()) return false;
      *count = HeldPageInputs();
      PumpMessages();
      if (Milliseconds() - t0 > 500) {
        sum += WheelStep();
        if (sum > 0) {
          ShowBacklog();
          sum = 0;
        } else if (sum < -3) {
          *count += 1;
        }
      }
      HideOnRequest();
      if (KeyHeld(scan::kRight)) ShowBacklog();
    }
    EndProgramIfClosed();
  } while (*count == start);
  return true;
}

// Phase 2 of the page wait: until the number of held inputs differs from previous; every
// notch towards the reader counts once.
void WaitSecondChange(int32_t previous) {
  int32_t count = previous;
  do {
    PumpMessages();
    if (IsWindowActive()) {
      if (InMenuStrip()) SystemMenu();
      if (RequestPending()) return;
      count = HeldPageInputs();
      int32_t r = WheelStep();
      if (r > 0) ShowBacklog();
      if (r < 0) count += 1;
      HideOnRequest();
      if (KeyHeld(scan::kRight)) ShowBacklog();
    }
    EndProgramIfClosed();
  } while (count == previous);
}

}  // namespace

// At ▲. Passes at once with autoAdvance, a chosen saved game or a Shift key held on entry;
// otherwise shows the text drawn so far and waits for an advance input.
void ClickWait() {
  if (autoAdvance == 1 || LoadRequested() || (IsWindowActive() && ShiftHeld())) return;
  PumpAndFlip();
  ReportReading(ReadingEvent::kClickWait);
  for (;;) {
    PumpMessages();
    PumpAndFlip();
    if (IsWindowActive()) {
      ClickPass pass = ReadClickInput();
      if (pass == ClickPass::kReturn) return;
      if (pass == ClickPass::kAdvance) break;
    }
    EndProgramIfClosed();
  }
  LeaveClickWait();
}

// At △ and at every page end: shows the page, then waits for two changes of the number of
// held advance inputs (a press and its release, or a release and the next press).
void PageWait() {
  FlipScreen();
  ReportReading(ReadingEvent::kPageWait);
  int32_t start = HeldPageInputs();
  WheelStep();
  int32_t count = start;
  if (WaitFirstChange(start, &count)) WaitSecondChange(count);
}
