// The compositor's pixel arithmetic, shared by the raster files (raster.cpp draws and
// copies, raster_filters.cpp, text.cpp). Never seen outside platform/.
//
// Rounding contract: every product of two 0..255 values is divided by 255 with rounding to
// nearest, Div255(x) = (x + 127) / 255 for 0 <= x <= 255*255 (there are no ties, 255 is
// odd). A draw with blend parameter p and brightness (br, bg, bb) turns a premultiplied
// source pixel (a, r, g, b) into
//     a' = Div255(a * p),  c' = Div255(c * Div255(bc * p))     for each colour c
// and lays it over the destination:
//     out_c = c' + Div255(d_c * (255 - a')),  out_a = a' + Div255(d_a * (255 - a'))
// Targets without alpha keep alpha 255.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/raster/surface.h"

namespace kit {

inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

// How a stored source pixel becomes premultiplied ARGB before it is blended.
enum class SourceKind {
  kAlpha,     // transparency on, the picture has alpha: the stored pixel as is
  kBlackKey,  // transparency on, no alpha channel: pure black is transparent
  kOpaque,    // transparency off: alpha taken as 255, stored colour as is
};

SourceKind KindFor(const Surface& source, int trans);
uint32_t ResolveSource(uint32_t pixel, SourceKind kind);

// The factors of one draw, from the kit's blend parameter and brightness.
struct BlendFactors {
  uint32_t alpha = 255;          // p
  uint32_t red = 255, green = 255, blue = 255;  // Div255(brightness * p)
  bool targetAlpha = true;       // false: the result keeps alpha 255
};
BlendFactors CurrentBlend(const Surface& target);

// The widest vector instructions the hot loops use: 0 plain code, 1 SSE2, 2 AVX2,
// 3 AVX-512BW. Found from the CPU at first use; tests lower it to check every path.
int& VectorLevel();

// One resolved premultiplied pixel laid over dst with the factors.
uint32_t BlendPixel(uint32_t dst, uint32_t src, const BlendFactors& f);
// n stored source pixels laid over n destination pixels (vectorised; the spans may not
// overlap).
void BlendSpan(uint32_t* dst, const uint32_t* src, int n, SourceKind kind,
               const BlendFactors& f);
// The same in plain scalar code: the reference the vector paths must equal.
void BlendSpanScalar(uint32_t* dst, const uint32_t* src, int n, SourceKind kind,
                     const BlendFactors& f);

// A premultiplied source pixel of colour (r, g, b) at coverage 0..255.
inline uint32_t CoveragePixel(uint32_t rgb, uint32_t coverage) {
  uint32_t r = Div255(((rgb >> 16) & 0xFF) * coverage);
  uint32_t g = Div255(((rgb >> 8) & 0xFF) * coverage);
  uint32_t b = Div255((rgb & 0xFF) * coverage);
  return (coverage << 24) | (r << 16) | (g << 8) | b;
}

// Clips the rectangle (x, y, w, h) of a draw at (x, y) from source position (sx, sy) to
// both the target and the source; false when nothing is left.
struct CopyRect {
  int x, y, sx, sy, w, h;
};
bool ClipCopy(CopyRect* r, int targetW, int targetH, int sourceW, int sourceH);

// Looks up a picture, a surface or the screen (kBackBuffer / kFrontBuffer) as a source,
// with every draw that waits done.
Surface* SourceSurface(int handle);

// The draw target as it is, with draws possibly still waiting on it, for the draws that
// may wait themselves; null when it cannot be drawn on.
Surface* DrawableTargetAsIs();

// ---- Draws held back (raster_pending.cpp) -----------------------------------------------
// A draw of the clipped rectangle rect (raster.cpp's ClipCopy) of the source onto the
// target, with the kind and factors of the moment it was asked for; no source: a clear
// of the whole target. owned keeps a source without a handle (a glyph in one colour)
// alive while the draw waits.
struct PendingDraw {
  Surface* target;
  const Surface* source;
  CopyRect rect;
  SourceKind kind;
  BlendFactors factors;
  bool mirrored = false;
  std::shared_ptr<const Surface> owned;
};
void RunDraw(const PendingDraw& draw);
// Holds the draw back until its pixels are needed (or runs it, for tests that hold
// nothing back).
void DrawOrHoldBack(const PendingDraw& draw);


// Traces "draw <target> <x> <y> <path>" when the picture came from a file.
void TraceDraw(const Surface& source, int x, int y);

}  // namespace kit
