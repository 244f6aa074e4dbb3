// The arithmetic of the resizable window, kept apart from SDL so that it can be tested
// without a window: where the 800x600 screen lands in the window's pixels (scaled to fit,
// aspect kept, centred, black bars on what is left over), where the pointer is in screen
// coordinates, the size of the first window, and the small display.txt file that
// remembers the window between runs. The SDL device (device_sdl.cpp) uses all of it.
#pragma once

#include <string>

#include "platform/raster/screen_changes.h"

namespace kit {

// Where the screen is drawn in a drawable of the given size: the largest rectangle of the
// screen's aspect that fits, centred. wholeMultiple: its size is exactly k times the
// screen's, so pixels are copied sharp instead of filtered.
struct ScreenPlacement {
  PixelRect picture;
  bool wholeMultiple = false;
};
ScreenPlacement PlaceScreen(int screenW, int screenH, int drawableW, int drawableH);

// What SDL tells about the pointer, and the window it is measured against.
struct PointerReading {
  bool overWindow = true;  // SDL's mouse focus is the window: x, y are window-relative
  int x = 0, y = 0;        // window-relative points, or the desktop position otherwise
  int windowX = 0, windowY = 0;  // the window's position on the desktop
  int windowW = 0, windowH = 0;  // its size in points (what x and y are measured in)
  int drawableW = 0, drawableH = 0;  // its size in real pixels (high-DPI)
  bool clampToPicture = false;  // fullscreen: a pointer on a bar counts as the picture's edge
};
// The pointer in screen coordinates. Outside the picture (and the window) it goes on
// counting past the edges, unless clampToPicture holds.
void PointerOnScreen(const PointerReading& reading, int screenW, int screenH, int* x, int* y);

// The first window: the largest whole multiple of the screen that fits in 90 % of the
// usable desktop, at least 1.
int FirstWindowScale(int screenW, int screenH, int usableW, int usableH);

// display.txt: the reader's choice of fullscreen, the window's size, and the way of
// presenting measured on this machine (with the display it was measured for).
struct DisplaySettings {
  bool fullscreen = false;
  int windowW = 0, windowH = 0;  // 0: the first window's size
  std::string present;           // "renderer" | "surface" | empty: not measured yet
  std::string presentFor;        // the display the measurement belongs to
  bool operator==(const DisplaySettings& o) const {
    return fullscreen == o.fullscreen && windowW == o.windowW && windowH == o.windowH &&
           present == o.present && presentFor == o.presentFor;
  }
};
constexpr int kSmallestWindow = 150;
constexpr int kLargestWindow = 16384;
// Reads the file's text; lines that make no sense leave their setting at its default.
DisplaySettings ParseDisplaySettings(const std::string& text);
std::string FormatDisplaySettings(const DisplaySettings& settings);

}  // namespace kit
