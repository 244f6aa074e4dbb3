// Picture commands: the five background kinds, which put a new picture into sceneScreen
// and displayScreen and bring it to the screen with their own transition, and the overlay
// kind, which lays a transparent picture over the scene. Called by RunCommand once the
// file has been found.
//
// The fades draw each step over the frame presented before it (the back buffer keeps its
// content), so they are cumulative: the picture comes in slowly and then quickly.
#include "commands/handlers.h"
#include "engine/pacing.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen_area.h"
#include "platform/kit.h"

namespace {

// Puts the bare picture into sceneScreen and displayScreen. No blend mode is set here: the
// picture is drawn with whatever mode earlier drawing left.
void LoadBackground(const char* path) {
  PumpAndFlip();
  scene.backgroundFileName.Set(path);
  int picture = LoadPicture(path, 0);
  SetDrawTarget(scene.sceneScreen);
  DrawPicture(0, 0, picture, kOpaque);
  SetDrawTarget(scene.displayScreen);
  DrawPicture(0, 0, picture, kOpaque);
  DeletePicture(picture);
}

// One step of a fade on the back buffer: the scene at opacity a over the last frame.
void DrawSceneStep(int a) { DrawFadeStep(scene.sceneScreen, a, kOpaque); }

// One frame of the strip wipe: the new picture with the mask's columns s..s+49 repeated
// over it in 16 bands.
void DrawStripWipeStep(int s) {
  DrawPicture(0, 0, scene.displayScreen, kOpaque);
  for (int x = 0; x <= 750; x += 50) {
    DrawPictureRect(x, 0, s, 0, 50, kScreenHeight, resources.fadeMaskPicture, kTransparent, 0);
  }
  PumpReading();
  Delay(10);
  PumpAndFlip();
}

}  // namespace

// 51 steps of opacity 1, 6, ..., 251, then full, then the composed scene.
void ShowBackgroundFade(const Command& command) {
  LoadBackground(command.path);
  SetDrawTarget(kBackBuffer);
  for (int a = 1; a < 256; a += 5) DrawSceneStep(a);
  DrawSceneStep(255);
  ComposeDisplayScreen();
}

// 34 frames with the mask taken from columns 100, 97, ..., 1; the last frame still shows
// strips, and the composed scene follows. Each frame is whole, so skipping draws the last.
void ShowBackgroundStripWipe(const Command& command) {
  LoadBackground(command.path);
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  for (int s = FirstFadeStep(100, 0, -3); s >= 0; s -= 3) DrawStripWipeStep(s);
  ComposeDisplayScreen();
}

// The bare picture at once, without dimming or frame.
void ShowBackgroundCut(const Command& command) {
  LoadBackground(command.path);
  scene.dimScene = 0;
  scene.frameVisible = 0;
  SetDrawTarget(kBackBuffer);
  DrawPicture(0, 0, scene.displayScreen, kOpaque);
  PumpAndFlip();
}

// 255 steps of opacity 1, 2, ..., 255, then full, a short pause and the composed scene.
void ShowBackgroundSlowFade(const Command& command) {
  LoadBackground(command.path);
  SetDrawTarget(kBackBuffer);
  for (int a = 1; a <= 255; ++a) DrawSceneStep(a);
  DrawSceneStep(255);
  Delay(20);
  ComposeDisplayScreen();
}

// The overlay fades in over the screen as shown (text included) in 17 steps of opacity
// 0, 15, ..., 240 and a full one, and is then added to sceneScreen, which stays the draw
// target. displayScreen and backgroundFileName keep the picture underneath.
void LayOverlay(const Command& command) {
  PumpAndFlip();
  int picture = LoadPicture(command.path, 0);
  SetDrawTarget(kBackBuffer);
  for (int a = 0; a < 255; a += 15) DrawFadeStep(picture, a, kTransparent);
  DrawFadeStep(picture, 255, kTransparent);
  SetDrawTarget(scene.sceneScreen);
  DrawPicture(0, 0, picture, kTransparent);
  DeletePicture(picture);
}

// Eight faint steps of opacity 5..40, one of 180 and a full one; never dimmed or framed.
void ShowBackgroundQuickFade(const Command& command) {
  LoadBackground(command.path);
  scene.dimScene = 0;
  scene.frameVisible = 0;
  SetDrawTarget(kBackBuffer);
  for (int a = 5; a <= 40; a += 5) DrawSceneStep(a);
  DrawSceneStep(180);
  DrawSceneStep(255);
}
