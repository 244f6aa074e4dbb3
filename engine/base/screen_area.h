// A rectangle of the 800x600 screen as the pointer tests take it: both corners inclusive.
// Kept apart from the pacing so that the demo generator can read the menus' areas
// (menus/menu_layout.h) without the engine.
#pragma once

#include <cstdint>

struct ScreenArea {
  int32_t x1, y1, x2, y2;
};
