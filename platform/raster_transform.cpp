// Stretched and turned picture draws (DrawPictureStretched, DrawPictureRotated): every
// target pixel inside the drawn area maps back to a point of the source, which is sampled
// (nearest pixel, or bilinear between the four around it) and blended like any other draw.
// Samples are made premultiplied before they are mixed, so black-keyed and transparent
// edges stay clean.
#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "platform/raster_blend.h"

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

uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w256) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * (256 - w256) + cb * w256 + 128) >> 8) << shift;
  }
  return out;
}

uint32_t SampleNearest(const Surface& s, double u, double v, kit::SourceKind kind) {
  int i = int(std::floor(u)), j = int(std::floor(v));
  return kit::ResolveSource(s.Row(j)[i], kind);
}

uint32_t SampleBilinear(const Surface& s, double u, double v, kit::SourceKind kind) {
  double fu = u - 0.5, fv = v - 0.5;
  int i = int(std::floor(fu)), j = int(std::floor(fv));
  uint32_t wu = uint32_t((fu - i) * 256 + 0.5), wv = uint32_t((fv - j) * 256 + 0.5);
  auto at = [&](int a, int b) {
    a = std::clamp(a, 0, s.width - 1), b = std::clamp(b, 0, s.height - 1);
    return kit::ResolveSource(s.Row(b)[a], kind);
  };
  return Lerp(Lerp(at(i, j), at(i + 1, j), wu), Lerp(at(i, j + 1), at(i + 1, j + 1), wu), wv);
}

void DrawMapped(Surface* target, const Surface& source, int trans, const Mapping& m,
                Area area, bool bilinear) {
  area.x1 = std::max(area.x1, 0), area.y1 = std::max(area.y1, 0);
  area.x2 = std::min(area.x2, target->width), area.y2 = std::min(area.y2, target->height);
  kit::SourceKind kind = kit::KindFor(source, trans);
  kit::BlendFactors f = kit::CurrentBlend(*target);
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
    Surface source = *found;  // the target may be the source itself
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
    Surface source = *found;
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
