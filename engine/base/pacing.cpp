// The pacing every screen uses: presents and pumps, delays, the steps of the fades, the
// pointer and wheel tests, and the bare-scene view. Input is read only while the window is
// active.
#include "engine/base/pacing.h"

#include "engine/base/scene.h"
#include "platform/kit.h"

void PumpAndFlip() {
  PumpMessages();
  FlipScreen();
}

void DrawFadeStep(int32_t picture, int32_t alpha, int32_t trans) {
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, picture, trans);
  PumpAndFlip();
}

void DrawLayerFadeStep(int32_t base, int32_t layer, int32_t alpha) {
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, base, kOpaque);
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, layer, kTransparent);
  PumpAndFlip();
  PumpMessages();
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
  return WheelNotches(kReset);
}

void WaitMouseRelease() {
  while (MouseButtons() & kMouseLeft) {
    if (PumpMessages() == -1) return;
  }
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
  int32_t shown = MakeSurface(800, 600, 0);
  ShowBareScene(shown);
  DeletePicture(shown);
}

void ShowBareScene(int32_t capture) {
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, 800, 600, capture, 0);
  SetDrawTarget(kBackBuffer);
  FadeInPicture(sceneScreen);
  WaitAnyInput();
  FadeInPicture(capture);
}
