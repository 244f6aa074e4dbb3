// The game's screen: its size, and a rectangle of it as the pointer tests take it (both
// corners inclusive). Kept apart from the pacing so that the demo generator can read the
// menus' areas (menus/menu_layout.h) without the engine.
#pragma once

#include <cstdint>

// The screen every picture, surface and capture of the game is made for.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

struct ScreenArea {
  int32_t x1, y1, x2, y2;
};
