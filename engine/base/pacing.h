// The pacing every screen uses: presents and pumps, delays, the steps of the fades, the
// pointer and wheel tests, and the bare-scene view (engine/base/pacing.cpp). The reading
// loop's waits, the commands and the menus all run on these.
#pragma once

#include <cstdint>

void PumpAndFlip();
// One step of a fade: picture drawn at (0, 0) with opacity alpha over the draw target's
// content, then a present. The fades repeat it with rising alpha, each step over the last.
void DrawFadeStep(int32_t picture, int32_t alpha, int32_t trans);
// One step of a fade of a layer over a fixed picture: base drawn whole, layer over it with
// opacity alpha, a present and a pump. Each step starts afresh, so the fade is even.
void DrawLayerFadeStep(int32_t base, int32_t layer, int32_t alpha);
void Delay(int32_t ms);
int32_t MouseInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t WheelStep();
void WaitMouseRelease();
// The bare scene over the text until any input, through a surface of its own.
void HideTextWindow();
// Captures the screen into capture (an 800x600 surface), fades the bare scene in over it,
// waits for any input and fades the captured screen back. Leaves the back buffer as draw
// target and blend (1, 255).
void ShowBareScene(int32_t capture);
