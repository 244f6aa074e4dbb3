// Scene composition: how sceneScreen, displayScreen and frameScreen are put together and
// brought to the screen, and the two flags that decide it.
#pragma once

#include <cstdint>

extern int32_t dimScene;      // 1: the scene is shown at brightness 150 in displayScreen
extern int32_t frameVisible;  // 1: frameScreen is laid over the scene in displayScreen

// Makes surface the draw target and clears it to transparent black; leaves it as target.
void ClearSurface(int32_t surface);
// Rebuilds displayScreen from sceneScreen and frameScreen; fades it in when dimmed.
void ComposeDisplayScreen();
// Fades displayScreen onto the back buffer in 17 cumulative steps and a full one.
void FadeInDisplayScreen();
