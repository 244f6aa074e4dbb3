// Waits and reader input: the small timing and input procedures every subsystem uses
// (PumpAndFlip, Delay, MouseInRect, WheelStep, WaitMouseRelease), the click and page waits
// of the reading loop, and hiding the text over the bare picture.
#include "engine/waits.h"

#include "platform/kit.h"

void PumpAndFlip() {
  PumpMessages();
  FlipScreen();
}

// Waits ms milliseconds of the kit's clock, pumping messages; stops early once the window
// is gone. Nothing is flipped and no input is looked at.
void Delay(int32_t ms) {
  int32_t t0 = Milliseconds();
  while (Milliseconds() - t0 < ms) {
    if (PumpMessages() == -1) return;
  }
}

int32_t MouseInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!IsWindowActive()) return 0;
  int x = 0, y = 0;
  MousePosition(&x, &y);
  return x1 <= x && x <= x2 && y1 <= y && y <= y2 ? 1 : 0;
}

int32_t WheelStep() {
  if (!IsWindowActive()) return 0;
  return WheelNotches(1);
}

void WaitMouseRelease() {
  while (MouseButtons() & kMouseLeft) {
    if (PumpMessages() == -1) return;
  }
}

// ClickWait, PageWait and HideTextWindow: built with the reading loop.
void ClickWait() {}
void PageWait() {}
void HideTextWindow() {}
