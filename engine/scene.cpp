// Scene composition: sceneScreen (the picture), displayScreen (the picture dimmed or not,
// framed or not) and frameScreen, brought to the screen by the page ends, the picture
// commands, the screen effects, script chaining and the restore of a saved game. The owner
// of the scene's surfaces, flags and background name.
#include "engine/scene.h"

#include "engine/pacing.h"
#include "platform/kit.h"

Scene scene;

void ResetSceneState() { scene = {}; }

void ClearSurface(int32_t surface) {
  SetDrawTarget(surface);
  ClearDrawTarget();
}

// Leaves brightness 255 and blend (1, 255); the target is displayScreen, or the back
// buffer when the dimmed scene was faded in.
void ComposeDisplayScreen() {
  int brightness = scene.dimScene == 1 ? 150 : 255;
  SetDrawBrightness(brightness, brightness, brightness);
  SetDrawTarget(scene.displayScreen);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, scene.sceneScreen, kOpaque);
  if (scene.frameVisible == 1) {
    SetDrawBrightness(255, 255, 255);
    SetDrawTarget(scene.displayScreen);
    SetBlendMode(kBlendAlpha, 255);
    DrawPicture(0, 0, scene.frameScreen, kTransparent);
  }
  SetDrawBrightness(255, 255, 255);
  if (scene.dimScene == 1) FadeInDisplayScreen();
}

// Each step draws over the frame before it, so the fade speeds up towards its end; the
// last draw is fully opaque. 18 presents; leaves the back buffer, blend (1, 255).
void FadeInDisplayScreen() {
  SetDrawBrightness(255, 255, 255);
  SetDrawTarget(kBackBuffer);
  for (int a = 1; a <= 255; a += 15) DrawFadeStep(scene.displayScreen, a, kOpaque);
  DrawFadeStep(scene.displayScreen, 255, kOpaque);
}
