// The kit's pixel surfaces and their handle table, the one screen buffer and the draw
// target (raster.cpp); shared by the drawing code, the loaders and the devices, never
// seen by the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Pixels are 0xAARRGGBB with colour premultiplied by alpha. A surface without an alpha
// channel keeps alpha at 255. A picture loaded from a file remembers its path (the trace
// names it when it is drawn).
struct Surface {
  int width = 0, height = 0;
  bool hasAlpha = false;   // false: JPEG, MakePicture, the screen; pure black is the key
  bool drawable = false;   // MakeSurface and the screen
  std::vector<uint32_t> pixels;
  std::string path;        // file it was loaded from, or empty
  uint32_t* Row(int y) { return pixels.data() + size_t(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * width; }
};

constexpr int kSoundHandleBase = 1 << 20;  // sound handles are kSoundHandleBase and above

int AddSurface(std::unique_ptr<Surface> surface);  // returns the new handle (>= 1)
Surface* FindSurface(int handle);                  // null when not a live picture handle
void ReleaseSurface(int handle);
void ReleaseAllSurfaces();
void ForgetDecodedPictures();  // the pictures kept for loading again (picture_load.cpp)

Surface& Screen();         // the one screen buffer, 800x600 after InitKit
int CurrentTarget();       // a surface handle, kBackBuffer or kFrontBuffer
Surface* TargetSurface();  // the surface the draw target names, or null
Surface* DrawableTarget(); // the target surface when it can be drawn on, or null
void ResetDrawState();     // target front buffer, blend (1, 255), brightness 255
// Gives the screen its size, cleared to opaque black. Called by InitKit (raster.cpp).
void CreateScreen(int width, int height);

}  // namespace kit
