// Showing the screen in the SDL window, two ways: through an SDL renderer (one streaming
// texture scaled on the GPU into the placed rectangle, with vsync) or by writing into the
// window's own surface (no GPU at all: the cheapest way on a display without one). Each
// uploads only the rectangles that changed. Which one a machine uses is decided by
// measuring both (MeasurePresentPaths); the SDL device (device_sdl.cpp) makes the choice.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/device/window_fit.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace kit {

enum class PresentPath { kMeasure, kRenderer, kSurface };

class WindowOutput {
 public:
  virtual ~WindowOutput() = default;
  // Shows the screen: the changed rectangles, or all of it (bars included) when whole.
  virtual void Show(const Surface& screen, const ScreenChanges& changed, bool whole) = 0;
  // Shows the last shown frame again, all of it (after a resize or an expose).
  virtual void ShowAgain() = 0;
  // The drawable's size in real pixels.
  virtual void DrawableSize(int* w, int* h) = 0;
  // True when a Show waits for the display's refresh itself (working vsync).
  virtual bool WaitsForRefresh() const = 0;
  // One pixel of what the window shows, 0xRRGGBB; for tests.
  virtual bool ReadPixel(int x, int y, uint32_t* rgb) = 0;
  virtual std::string Name() const = 0;
};

// Null when the window cannot be shown that way; SDL_GetError says why.
std::unique_ptr<WindowOutput> MakeRendererOutput(SDL_Window* window, int screenW, int screenH,
                                                 bool vsync, double refreshMs);
std::unique_ptr<WindowOutput> MakeSurfaceOutput(SDL_Window* window, int screenW, int screenH);

// CPU milliseconds per whole-screen present of each path (negative: not available).
struct PresentCosts {
  double rendererMs = -1, surfaceMs = -1;
  double rendererOpenMs = -1;  // creating the renderer (wall clock)
  std::string rendererName;
};
// Measures both paths in hidden windows of the screen's size and returns the cheaper: the
// renderer unless it costs the CPU clearly more than the surface (as a GPU emulated on
// the CPU does); a real GPU keeps the renderer.
PresentPath MeasurePresentPaths(int screenW, int screenH, PresentCosts* costs);
PresentPath ChooseByCosts(const PresentCosts& costs);

}  // namespace kit
