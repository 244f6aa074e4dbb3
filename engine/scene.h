// The scene: the full-screen surfaces from which the screen is composed, the flags that
// decide how the scene is shown, the name of the background picture, and the procedures
// that bring them to the screen. Owned by engine/scene.cpp; the picture commands, the
// named effects, script chaining, the reading loop, glyph placement and the menus draw
// into these surfaces and set these flags.
#pragma once

#include <cstdint>

#include "engine/filename.h"

// Surfaces of 800x600 with an alpha channel, created at start-up (reading/startup.cpp) and
// never released; their handles do not change after start-up, only their contents.
struct Scene {
  int32_t textLayer = -1;      // every glyph of the current page, kept for the effects
  int32_t captureScreen = -1;  // work surface of the screen effects and the fade to black
  int32_t effectScreen = -1;   // work surface of the screen effects and the fade to black
  int32_t displayScreen = -1;  // the screen a page starts from: the scene as shown, framed
  int32_t sceneScreen = -1;    // the current picture without text: background and overlays
  int32_t frameScreen = -1;    // the frame picture, drawn once at start-up

  // Flags; only the value 1 counts as set.
  int32_t dimScene = 1;         // 1: the scene is shown at brightness 150 in displayScreen
  int32_t frameVisible = 1;     // 1: frameScreen is laid over the scene in displayScreen
  int32_t textBackVisible = 0;  // 1: a translucent strip behind each character

  FileName backgroundFileName = FileName::Of(" ");  // path of the current background picture
};
extern Scene scene;

// Makes surface the draw target and clears it to transparent black; leaves it as target.
void ClearSurface(int32_t surface);
// Rebuilds displayScreen from sceneScreen and frameScreen; fades it in when dimmed.
void ComposeDisplayScreen();
// Fades displayScreen onto the back buffer in 17 cumulative steps and a full one.
void FadeInDisplayScreen();

// First values: the scene dimmed and framed, no strip, no background, no surfaces yet.
void ResetSceneState();
