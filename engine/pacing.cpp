// The pacing every screen uses: presents and pumps, delays, the steps of the fades, the
// pointer and wheel tests, and the bare-scene view. Input is read only while the window is
// active.
#include "engine/pacing.h"

#include "engine/program_end.h"
#include "engine/reading_modes.h"
#include "engine/scene.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "platform/kit.h"

int PumpReading() { return Skipping() ? PollMessages() : PumpMessages(); }

// While skipping nothing is presented here: the skipped waits show each page once. A close
// ends the program here too, so that no fade, and no screen drawn frame by frame, keeps it
// waiting.
void PumpAndFlip() {
  PumpReading();
  EndProgramIfClosed();
  if (!Skipping()) FlipScreen();
}

// While skipping, an opaque step below full strength is left out: the full step that
// ends every such fade covers it whole, so the fade's last frame is the same.
void DrawFadeStep(int32_t picture, int32_t alpha, int32_t trans) {
  if (alpha < 255 && trans == kOpaque && Skipping()) {
    PumpReading();
    return;
  }
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, picture, trans);
  PumpAndFlip();
}

void DrawDimmedBlur(int32_t target, int32_t picture, int32_t r, int32_t g, int32_t b) {
  SetDrawTarget(target);
  SetBlendMode(kBlendAlpha, 255);
  SetDrawBrightness(r, g, b);
  DrawPicture(0, 0, picture, kOpaque);
  SetDrawBrightness(255, 255, 255);
  ApplyFilter(target, kFilterBlur, 16, 1400);
}

void DrawLayerFadeStep(int32_t base, int32_t layer, int32_t alpha) {
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, base, kOpaque);
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, layer, kTransparent);
  PumpAndFlip();
  PumpReading();
}

// Waits ms milliseconds of the kit's clock, pumping messages; stops early once the window
// is gone, and a close ends the program. Nothing is flipped and no other input is looked
// at. While skipping it only pumps.
void Delay(int32_t ms) {
  if (Skipping()) {
    PumpReading();
    return;
  }
  int32_t t0 = Milliseconds();
  while (Milliseconds() - t0 < ms) {
    if (PumpMessages() == -1) return;
    EndProgramIfClosed();
  }
}

int32_t FirstFadeStep(int32_t first, int32_t last, int32_t step) {
  return Skipping() ? LastFadeStep(first, last, step) : first;
}

int32_t LastFadeStep(int32_t first, int32_t last, int32_t step) {
  return first + (last - first) / step * step;
}

int32_t MouseInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!IsWindowActive()) return 0;
  int x = 0, y = 0;
  MousePosition(&x, &y);
  return x1 <= x && x <= x2 && y1 <= y && y <= y2 ? 1 : 0;
}

bool PointerIn(const ScreenArea& area) {
  return MouseInRect(area.x1, area.y1, area.x2, area.y2) == 1;
}

int32_t WheelStep() {
  if (!IsWindowActive()) return 0;
  return WheelNotches(kReset);
}

void WaitMouseRelease() {
  while (MouseButtons() & kMouseLeft) {
    if (PumpMessages() == -1) return;
    EndProgramIfClosed();
  }
}

void WaitOpenerRelease() {
  if (PeekMousePress(kMouseLeft) == 0) WaitMouseRelease();
}

namespace {

// Fades picture in over the back buffer in 32 cumulative steps and a full one.
void FadeInPicture(int32_t picture) {
  for (int a = 1; a <= 250; a += 8) DrawFadeStep(picture, a, kOpaque);
  DrawFadeStep(picture, 255, kOpaque);
}

}  // namespace

// The bare scene over the text until any input.
void HideTextWindow() {
  int32_t shown = MakeSurface(kScreenWidth, kScreenHeight, 0);
  ShowBareScene(shown, WaitAnyInput);
  DeletePicture(shown);
}

void ShowBareScene(int32_t capture, int (*waitForInput)()) {
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, capture, 0);
  SetDrawTarget(kBackBuffer);
  FadeInPicture(scene.sceneScreen);
  waitForInput();
  ForgetHeldKeys();  // the key that brings the text back does nothing more
  FadeInPicture(capture);
}
