// Leaving the scene: the sounds fall silent and the screen fades to black, before the
// return to the title and before a saved game is restored.
#include "menus/leave_scene.h"

#include "engine/pacing.h"
#include "engine/scene.h"
#include "engine/screen_area.h"
#include "engine/sound_channels.h"
#include "platform/kit.h"

void LowerBothSounds() {
  for (int32_t v = 255; v >= 0; v -= 5) {
    SetSoundVolume(v, channels.bgmHandle);
    SetSoundVolume(v, channels.voiceHandle);
    Delay(10);
  }
}

// The shown screen with black over it at a rising opacity. captureScreen and effectScreen
// are the screen effects' work surfaces, free between effects.
void FadeToBlack() {
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, scene.captureScreen, 0);
  SetDrawTarget(scene.effectScreen);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 1; a <= 251; a += 10)
    DrawLayerFadeStep(scene.captureScreen, scene.effectScreen, a);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, scene.effectScreen, kTransparent);
  ClearSurface(scene.displayScreen);
  ClearSurface(scene.textLayer);
}
