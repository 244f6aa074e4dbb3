// Stretched and turned picture draws (DrawPictureStretched, DrawPictureRotated): every
// target pixel inside the drawn area maps back to a point of the source, which is sampled
// (nearest pixel, or bilinear between the four around it) and blended like any other draw.
// Samples are made premultiplied before they are mixed, so black-keyed and transparent
// edges stay clean.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

using kit::DrawableTarget;
using kit::Surface;

namespace {

// Maps the centre of a target pixel to a source position in pixel units, where pixel
// (i, j) covers [i, i+1) x [j, j+1).
struct Mapping {
  double ox, oy;    // source position of the target point (0, 0)
  double xx, xy;    // change of the source position per target step in x
  double yx, yy;    // ... per target step in y
};

struct Area {
  int x1, y1, x2, y2;  // target pixels, right and bottom exclusive
};

// (ca * (256 - w) + cb * w + 128) >> 8 for every channel, two channels a multiply: each
// 16-bit lane holds at most 255 * 256 + 128, so no lane spills into the next.
uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w256) {
  constexpr uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00800080u;
  uint32_t rb = ((a & kLanes) * (256 - w256) + (b & kLanes) * w256 + kHalf) >> 8;
  uint32_t ag = (((a >> 8) & kLanes) * (256 - w256) + ((b >> 8) & kLanes) * w256 + kHalf) >> 8;
  return (rb & kLanes) | ((ag & kLanes) << 8);
}

uint32_t SampleNearest(const Surface& s, double u, double v, kit::SourceKind kind) {
  int i = int(std::floor(u)), j = int(std::floor(v));
  return kit::ResolveSource(s.Row(j)[i], kind);
}

// Where a bilinear sample at source position t (of a side of n pixels) reads: the two
// pixels around it, clamped to the side, and the weight of the second.
struct Tap {
  int first, second;
  uint32_t weight;
};

Tap TapAt(double t, int n) {
  double f = t - 0.5;
  int i = int(std::floor(f));
  return {std::clamp(i, 0, n - 1), std::clamp(i + 1, 0, n - 1), uint32_t((f - i) * 256 + 0.5)};
}

uint32_t SampleTaps(const Surface& s, const Tap& tu, const Tap& tv, kit::SourceKind kind) {
  const uint32_t* top = s.Row(tv.first);
  const uint32_t* bottom = s.Row(tv.second);
  auto at = [&](const uint32_t* row, int i) { return kit::ResolveSource(row[i], kind); };
  return Lerp(Lerp(at(top, tu.first), at(top, tu.second), tu.weight),
              Lerp(at(bottom, tu.first), at(bottom, tu.second), tu.weight), tv.weight);
}

uint32_t SampleBilinear(const Surface& s, double u, double v, kit::SourceKind kind) {
  return SampleTaps(s, TapAt(u, s.width), TapAt(v, s.height), kind);
}

// A stretch without a turn: each column and each row maps to one source position, so the
// taps are worked out once per column and once per row, and each row of samples is laid
// over the target as one span. The same samples and blend as the general loop below.
void DrawStretchedBilinear(Surface* target, const Surface& source, kit::SourceKind kind,
                           const kit::BlendFactors& f, const Mapping& m, const Area& area) {
  std::vector<Tap> columns;
  int firstX = area.x2;
  for (int x = area.x1; x < area.x2; ++x) {
    double u = m.ox + (x + 0.5) * m.xx;
    if (u < 0 || u >= source.width) continue;
    if (columns.empty()) firstX = x;
    columns.push_back(TapAt(u, source.width));
  }
  std::vector<uint32_t> samples(columns.size());
  for (int y = area.y1; y < area.y2 && !columns.empty(); ++y) {
    double v = m.oy + (y + 0.5) * m.yy;
    if (v < 0 || v >= source.height) continue;
    Tap tv = TapAt(v, source.height);
    for (size_t c = 0; c < columns.size(); ++c) samples[c] = SampleTaps(source, columns[c], tv, kind);
    kit::BlendSpan(target->Row(y) + firstX, samples.data(), int(samples.size()),
                   kit::SourceKind::kAlpha, f);
  }
}

void DrawMapped(Surface* target, const Surface& source, int trans, const Mapping& m,
                Area area, bool bilinear) {
  area.x1 = std::max(area.x1, 0), area.y1 = std::max(area.y1, 0);
  area.x2 = std::min(area.x2, target->width), area.y2 = std::min(area.y2, target->height);
  kit::SourceKind kind = kit::KindFor(source, trans);
  kit::BlendFactors f = kit::CurrentBlend(*target);
  if (bilinear && m.xy == 0 && m.yx == 0) {
    DrawStretchedBilinear(target, source, kind, f, m, area);
    return;
  }
  for (int y = area.y1; y < area.y2; ++y) {
    uint32_t* row = target->Row(y);
    for (int x = area.x1; x < area.x2; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double u = m.ox + px * m.xx + py * m.yx, v = m.oy + px * m.xy + py * m.yy;
      if (u < 0 || v < 0 || u >= source.width || v >= source.height) continue;
      uint32_t s = bilinear ? SampleBilinear(source, u, v, kind) : SampleNearest(source, u, v, kind);
      row[x] = kit::BlendPixel(row[x], s, f);
    }
  }
}

// The source as it is before the draw: a copy when the draw goes into the source itself.
const Surface& Unaliased(const Surface& source, const Surface& target, Surface* copy) {
  if (&source != &target) return source;
  *copy = source;
  return *copy;
}

bool IsQuarterTurn(double angle) {
  double quarters = angle / (M_PI / 2);
  return std::fabs(quarters - std::round(quarters)) < 1e-9;
}

}  // namespace

int DrawPictureStretched(int x1, int y1, int x2, int y2, int pic, int trans) {
  Surface* target = DrawableTarget();
  Surface* found = kit::SourceSurface(pic);
  if (!target || !found) return -1;
  kit::TraceDraw(*found, x1, y1);
  kit::PixelRect drawn;
  if (x2 > x1 && y2 > y1 && found->width > 0 && found->height > 0) {
    Surface copy;
    const Surface& source = Unaliased(*found, *target, &copy);
    double sx = double(source.width) / (x2 - x1), sy = double(source.height) / (y2 - y1);
    Mapping m{-x1 * sx, -y1 * sy, sx, 0, 0, sy};
    bool same = (x2 - x1 == source.width) && (y2 - y1 == source.height);
    DrawMapped(target, source, trans, m, Area{x1, y1, x2, y2}, !same);
    drawn = kit::PixelRect{x1, y1, x2 - x1, y2 - y1};
  }
  kit::AfterDraw(drawn);
  return 0;
}

int DrawPictureRotated(int cx, int cy, double scale, double angle, int pic, int trans,
                       int mirrored) {
  Surface* target = DrawableTarget();
  Surface* found = kit::SourceSurface(pic);
  if (!target || !found) return -1;
  kit::TraceDraw(*found, cx, cy);
  kit::PixelRect drawn;
  if (scale > 0 && found->width > 0 && found->height > 0) {
    Surface copy;
    const Surface& source = Unaliased(*found, *target, &copy);
    // Turning clockwise on a y-down screen is the matrix [cos -sin; sin cos]; the source
    // position of a target point is its inverse, scaled by 1 / scale.
    double c = std::cos(angle) / scale, s = std::sin(angle) / scale;
    double mx = mirrored ? -1 : 1;
    double hw = source.width / 2.0, hh = source.height / 2.0;
    Mapping m{0, 0, c * mx, -s, s * mx, c};
    m.ox = hw - (cx * m.xx + cy * m.yx);
    m.oy = hh - (cx * m.xy + cy * m.yy);
    double reach = std::hypot(hw, hh) * scale + 2;
    Area area{int(std::floor(cx - reach)), int(std::floor(cy - reach)),
              int(std::ceil(cx + reach)), int(std::ceil(cy + reach))};
    bool exact = std::fabs(scale - 1) < 1e-9 && IsQuarterTurn(angle);
    DrawMapped(target, source, trans, m, area, !exact);
    drawn = kit::PixelRect{area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1};
  }
  kit::AfterDraw(drawn);
  return 0;
}
