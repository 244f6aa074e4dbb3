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
//
// A new surface with alpha takes no memory for its pixels until a row of it is asked for:
// until then it is transparent black. The full-screen surfaces made at start-up so cost
// nothing before they are used (a fresh page of memory costs a fault when first written),
// and a surface a game never uses costs nothing at all.
struct Surface {
  int width = 0, height = 0;
  bool hasAlpha = false;   // false: JPEG, MakePicture, the screen; pure black is the key
  bool drawable = false;   // MakeSurface and the screen
  // width x height; empty while a new surface with alpha has not been used
  mutable std::vector<uint32_t> pixels;
  std::string path;        // file it was loaded from, or empty
  uint64_t fileDigest = 0; // of that file while the pixels are still as decoded, else 0
  std::string encoded;     // the file of a picture that waits to be decoded at its first use
  uint32_t* Row(int y) { return Pixels() + size_t(y) * width; }
  const uint32_t* Row(int y) const { return Pixels() + size_t(y) * width; }
  uint32_t* Pixels() const {
    if (pixels.empty()) pixels.assign(size_t(width) * height, 0u);
    return pixels.data();
  }
};

constexpr int kSoundHandleBase = 1 << 20;  // sound handles are kSoundHandleBase and above

int AddSurface(std::unique_ptr<Surface> surface);  // returns the new handle (>= 1)
Surface* FindSurface(int handle);  // null when not a live picture handle; draws done
bool ReleaseSurface(int handle);  // false when the handle holds no picture
void ReleaseAllSurfaces();
// The pictures kept for loading again (picture_load.cpp): a released picture still as
// decoded from its file is kept, within a budget; EndKit forgets them all.
void KeepReleasedPicture(std::unique_ptr<Surface> picture);
void ForgetDecodedPictures();
// On: a picture loaded from a file is decoded when it is first looked up, not at its load
// (the player's window, whose start loads pictures it shows much later; the headless
// device decodes at once, as the trace says at the load whether the picture is good).
void DecodePicturesWhenUsed(bool on);
// Decodes a picture that waits; false when it cannot be decoded (with its line on stderr).
bool DecodeWaitingPicture(Surface* picture);

// Draws of pictures and glyphs and clears wait until their pixels are needed
// (raster_pending.cpp). FinishPendingDraws(surface) lets those happen that the surface's
// pixels depend on or that read or write it, null all of them: the lookups above and below
// do it for the surface they find; a reader of Screen()'s pixels calls it itself.
// HoldBackDraws(false): every draw at once (for tests).
void FinishPendingDraws(const Surface* surface = nullptr);
void HoldBackDraws(bool on);

Surface& Screen();         // the one screen buffer, 800x600 after InitKit; its pixels may
                           // still wait for draws (FinishPendingDraws)
int CurrentTarget();       // a surface handle, kBackBuffer or kFrontBuffer
Surface* TargetSurface();  // the surface the draw target names, or null
Surface* DrawableTarget(); // the target surface when it can be drawn on, or null
void ResetDrawState();     // target front buffer, blend (1, 255), brightness 255
// Gives the screen its size, cleared to opaque black. Called by InitKit (raster.cpp).
void CreateScreen(int width, int height);

}  // namespace kit
