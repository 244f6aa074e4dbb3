// The pacing every screen uses: presents and pumps, delays, the steps of the fades, the
// darkened backdrops, the pointer and wheel tests, and the bare-scene view
// (engine/pacing.cpp). The reading
// loop's waits, the commands and the menus all run on these.
#pragma once

#include <cstdint>

#include "engine/screen_area.h"

// PumpMessages of the reading and its commands: while skipping it does not idle, since
// the frames it would wait for are left out.
int PumpReading();
void PumpAndFlip();
// One step of a fade: picture drawn at (0, 0) with opacity alpha over the draw target's
// content, then a present. The fades repeat it with rising alpha, each step over the last.
void DrawFadeStep(int32_t picture, int32_t alpha, int32_t trans);
// One step of a fade of a layer over a fixed picture: base drawn whole, layer over it with
// opacity alpha, a present and a pump. Each step starts afresh, so the fade is even.
void DrawLayerFadeStep(int32_t base, int32_t layer, int32_t alpha);
// The backdrop of a page over the screen: picture drawn whole onto target at brightness
// (r, g, b), then blurred. Leaves target as the draw target.
void DrawDimmedBlur(int32_t target, int32_t picture, int32_t r, int32_t g, int32_t b);
void Delay(int32_t ms);
// Where a fade of independent steps first, first + step, ... up to last begins: at first,
// or while skipping at its last step, which alone makes its last frame.
int32_t FirstFadeStep(int32_t first, int32_t last, int32_t step);
// The last step of such a fade: first plus whole steps, at most last.
int32_t LastFadeStep(int32_t first, int32_t last, int32_t step);
int32_t MouseInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// MouseInRect of an area: the window is active and the pointer lies in it.
bool PointerIn(const ScreenArea& area);
int32_t WheelStep();
void WaitMouseRelease();
// At a screen's first look: waits for the release of the left button held since before
// the screen opened (the click that opened it); a click made while it opened is the
// screen's own and stays for it.
void WaitOpenerRelease();
// The bare scene over the text until any input, through a surface of its own.
void HideTextWindow();
// Captures the screen into capture (an 800x600 surface), fades the bare scene in over it,
// waits with waitForInput (WaitAnyInput, or WaitAnyInputOnly where the close button is
// left to the caller) and fades the captured screen back. Leaves the back buffer as draw
// target and blend (1, 255).
void ShowBareScene(int32_t capture, int (*waitForInput)());
