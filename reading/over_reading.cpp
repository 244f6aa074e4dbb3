// Screens opened over the reading (over_reading.h): what opening one does to skip, to the
// mode mark and to auto mode's delay, and the strip at the left edge.
#include "reading/over_reading.h"

#include "engine/pacing.h"
#include "engine/reading_modes.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "reading/skip_mode.h"

namespace {

struct OverReading {
  int32_t openedMs = 0;      // time spent in screens opened over the reading
  bool stripSpent = false;   // a page of the player's own closed with the pointer in the
                             // strip, which has not left it since
};
OverReading overReading;

}  // namespace

void ResetOverReading() { overReading = OverReading{}; }

// Skip holds still while the screen is offered (its fades and presents are its own); a
// screen that opened took time, and that ends a switched skip and counts apart from auto
// mode's delay. The mode mark is hidden under the screen; a screen that did not open
// showed nothing, so the mark is simply laid back.
void OpenOverReading(void (*screen)()) {
  readingModes.screensOpen += 1;
  HideModeMarkUnderScreen();
  int32_t t0 = Milliseconds();
  screen();
  ForgetInputPresses();  // the keys that closed the screen were its own
  int32_t spent = Milliseconds() - t0;
  readingModes.screensOpen -= 1;
  if (spent == 0) {
    UpdateModeMark(false);
    return;
  }
  StopSkip();
  overReading.openedMs += spent;
  UpdateModeMark();
}

void OpenPlayerPage(void (*page)()) {
  OpenOverReading(page);
  overReading.stripSpent = PointerAtMenuStrip();
}

void OfferSystemMenu() {
  if (!PointerAtMenuStrip()) {
    overReading.stripSpent = false;
  } else if (!overReading.stripSpent) {
    OpenOverReading(SystemMenu);
  }
}

int32_t MsSpentInScreens() { return overReading.openedMs; }
