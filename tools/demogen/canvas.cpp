// The generator's pixel painting: shapes, noise, blur, text masks and the PNG/JPEG writers.
#include "demogen/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

// Paints pictures in memory as premultiplied float pixels and turns them into image files. Shapes
// go through PaintShape, which asks a signed distance for each pixel near the shape and hands the
// resulting coverage to PaintOver. AddLight can push a colour above its alpha, and ClampColours or
// the byte conversion on saving brings it back into range. Text needs OpenFace first, because
// RenderText takes its fonts from a cache shared across the file, which CloseFace empties. A
// failed render, load or save ends the process through Fail.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f};
}

// Does not return, so callers use a pointer after their null check without another branch. The
// flush comes first because _Exit need not write out buffered streams.
void Fail(const std::string& message) {
  std::fprintf(stderr, "demogen: %s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(1);  // no exit handlers: the fonts and surfaces need no tidy-up
}

// A state of zero would stay zero for good. The constructor's + 1 makes seed 0 start from state 1.
// The upper half of the state is the result.
uint32_t Rng::Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return uint32_t(state >> 32);
}

// Keeps 24 bits, as many as a float holds exactly, so the largest result is 16777215 / 16777216
// and 1 is not reached.
float Rng::Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }

// Hashes a lattice corner to a fixed value in [0, 1]. The arithmetic is unsigned so that it wraps,
// also for negative coordinates, and cells that share a corner get the same value there.
static float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0f;
}

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float ValueNoise(float x, float y, uint32_t seed) {
  // Floor, not a plain cast: -0.3 must fall in cell -1 with fraction 0.7, where a cast would give
  // cell 0 and a negative fraction.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // These weights have zero slope at both ends of a cell, so no crease shows along the lattice
  // lines.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
  float c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Dividing by the summed amplitudes keeps the result in [0, 1]: two octaves weigh 0.5 and 0.25 and
// are divided by 0.75. At least one octave is needed, or the division is 0 / 0.
float Fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * ValueNoise(x, y, seed + i * 101);
    total += amplitude;
    // With a factor of exactly 2 the lattice lines of one octave would all fall on lines of the
    // next. The odd factor lets them drift apart away from zero.
    x *= 2.03f;
    y *= 2.03f;
    amplitude *= 0.5f;
  }
  return sum / total;
}

// The colour comes in unmultiplied and is weighted by k here. Pixels off the canvas are ignored,
// so shapes may hang over its edges, and k is capped at 1 because a negative 1 - k would subtract
// what lies below.
void PaintOver(Canvas& c, int x, int y, Rgb colour, float k) {
  if (!c.Inside(x, y) || k <= 0) return;
  k = std::min(k, 1.0f);
  Pixel& p = c.At(x, y);
  p.r = colour.r * k + p.r * (1 - k);
  p.g = colour.g * k + p.g * (1 - k);
  p.b = colour.b * k + p.b * (1 - k);
  p.a = k + p.a * (1 - k);
}

// Leaves alpha alone, so the sum can exceed it.
void AddLight(Canvas& c, int x, int y, Rgb colour, float k) {
  if (!c.Inside(x, y)) return;
  Pixel& p = c.At(x, y);
  p.r += colour.r * k;
  p.g += colour.g * k;
  p.b += colour.b * k;
}

void FillAll(Canvas& c, Rgb colour, float alpha) {
  for (Pixel& p : c.px) p = {colour.r * alpha, colour.g * alpha, colour.b * alpha, alpha};
}

// Needs at least one stop. Rows above the first stop take its colour, since SmoothStep clamps the
// negative u, and rows past the last stop keep the last colour.
void VerticalGradient(Canvas& c, const std::vector<std::pair<float, Rgb>>& stops) {
  for (int y = 0; y < c.height; ++y) {
    float t = float(y) / (c.height - 1);
    Rgb colour = stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
      if (t <= stops[i].first) {
        float span = stops[i].first - stops[i - 1].first;
        // Two stops at one position have no span to divide by; the later one's colour is taken.
        float u = span > 0 ? (t - stops[i - 1].first) / span : 1;
        colour = Mix(stops[i - 1].second, stops[i].second, SmoothStep(0, 1, u));
        break;
      }
      colour = stops[i].second;
    }
    for (int x = 0; x < c.width; ++x) c.At(x, y) = {colour.r, colour.g, colour.b, 1};
  }
}

void ForEach(Canvas& c, const std::function<void(int, int, Pixel&)>& f) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) f(x, y, c.At(x, y));
}

// Coverage of a pixel centre at signed distance d from a shape's edge (negative inside).
static float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The distance is taken at pixel centres, in canvas units, negative inside. Coverage falls from 1
// at half a pixel inside the edge to 0 at half a pixel outside, so a centre right on the edge gets
// 0.5.
template <class Distance>
static void PaintShape(Canvas& c, float x1, float y1, float x2, float y2, Rgb colour,
                       float alpha, Distance distance) {
  // The box grows by a pixel for the soft edge, then is cut to the canvas. A shape wholly outside
  // leaves an empty range.
  int ix1 = std::max(0, int(std::floor(x1)) - 1), iy1 = std::max(0, int(std::floor(y1)) - 1);
  int ix2 = std::min(c.width - 1, int(std::ceil(x2)) + 1);
  int iy2 = std::min(c.height - 1, int(std::ceil(y2)) + 1);
  for (int y = iy1; y <= iy2; ++y)
    for (int x = ix1; x <= ix2; ++x)
      PaintOver(c, x, y, colour, alpha * Coverage(distance(x + 0.5f, y + 0.5f)));
}

void Disc(Canvas& c, float cx, float cy, float radius, Rgb colour, float alpha) {
  PaintShape(c, cx - radius, cy - radius, cx + radius, cy + radius, colour, alpha,
             [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

// The radius runs along the middle of the band: radius 4.2 with width 1 paints from 3.7 to 4.7.
void Ring(Canvas& c, float cx, float cy, float radius, float width, Rgb colour, float alpha) {
  float outer = radius + width / 2;
  PaintShape(c, cx - outer, cy - outer, cx + outer, cy + outer, colour, alpha,
             [&](float x, float y) {
               return std::fabs(std::hypot(x - cx, y - cy) - radius) - width / 2;
             });
}

void Stroke(Canvas& c, float x1, float y1, float x2, float y2, float width, Rgb colour,
            float alpha) {
  float dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  float h = width / 2;
  PaintShape(c, std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + h,
             std::max(y1, y2) + h, colour, alpha, [&](float x, float y) {
               // The nearest point of the segment, clamped to its ends, which gives round caps. A
               // segment of no length becomes a disc of the stroke's width.
               float t = len2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.f, 1.f)
                                  : 0;
               return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) - h;
             });
}

// Signed distance to the box shrunk by r on every side, less r, so r should not exceed half the
// shorter side. For a box from 0 to 20 with r = 5, the point (19, 10) gives 4 - 5 = -1, inside,
// while (19, 19) gives 5.66 - 5 = 0.66, outside the rounded corner.
static float RoundBoxDistance(float x, float y, float x1, float y1, float x2, float y2,
                              float r) {
  float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  float hx = (x2 - x1) / 2 - r, hy = (y2 - y1) / 2 - r;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

void RoundRect(Canvas& c, int x1, int y1, int x2, int y2, float radius, Rgb colour,
               float alpha) {
  // The last pixel is included, so the far edge lies one further: columns 4 to 43 span 4.0 to
  // 44.0.
  float fx1 = x1, fy1 = y1, fx2 = x2 + 1, fy2 = y2 + 1;
  PaintShape(c, fx1, fy1, fx2, fy2, colour, alpha, [&](float x, float y) {
    return RoundBoxDistance(x, y, fx1, fy1, fx2, fy2, radius);
  });
}

void RoundFrame(Canvas& c, int x1, int y1, int x2, int y2, float radius, float width,
                Rgb colour, float alpha) {
  float fx1 = x1, fy1 = y1, fx2 = x2 + 1, fy2 = y2 + 1;
  PaintShape(c, fx1, fy1, fx2, fy2, colour, alpha, [&](float x, float y) {
    float d = RoundBoxDistance(x, y, fx1, fy1, fx2, fy2, radius);
    // Keeps only depths from 0 to width, so the frame lies inside the box. With width 2, d = -1
    // gives -1 and is painted; d = -3 gives 1 and stays clear.
    return std::max(d, -d - width);
  });
}

void Glow(Canvas& c, float cx, float cy, float radius, Rgb colour, float strength) {
  // At three radii the light has fallen to exp(-9), about 0.0001, so the cut does not show.
  int reach = int(radius * 3);
  for (int y = std::max(0, int(cy) - reach); y < std::min(c.height, int(cy) + reach); ++y)
    for (int x = std::max(0, int(cx) - reach); x < std::min(c.width, int(cx) + reach); ++x) {
      float d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
      AddLight(c, x, y, colour, strength * std::exp(-d2));
    }
}

void FillBelow(Canvas& c, const std::function<float(float)>& ridge, Rgb top, Rgb bottom) {
  for (int x = 0; x < c.width; ++x) {
    float edge = ridge(x + 0.5f);
    for (int y = std::max(0, int(edge) - 1); y < c.height; ++y) {
      // The share of the row below the curve: an edge at 10.3 gives row 9 nothing, row 10 0.7 and
      // row 11 all.
      float k = std::clamp(y + 1.0f - edge, 0.0f, 1.0f);
      // Shading starts at this column's own edge, so the top colour follows the ridge. The minimum
      // of 1 avoids dividing by zero where the ridge meets the canvas bottom.
      float t = std::clamp((y - edge) / std::max(1.0f, c.height - edge), 0.0f, 1.0f);
      PaintOver(c, x, y, Mix(top, bottom, t), k);
    }
  }
}

// Keeps a running sum over 2 * radius + 1 pixels, so the cost per pixel does not grow with the
// radius.
void Blur(Canvas& c, int radius, int passes) {
  std::vector<Pixel> line;
  auto pass = [&](int count, int length, auto at) {
    line.resize(length);
    for (int i = 0; i < count; ++i) {
      // Works from a copy, because the results overwrite pixels that later windows still have to
      // subtract.
      for (int j = 0; j < length; ++j) line[j] = at(i, j);
      Pixel sum{};
      float n = 2 * radius + 1;
      for (int j = -radius; j <= radius; ++j) {
        // Positions past an end repeat the end pixel, so borders do not fade towards transparent
        // black.
        const Pixel& p = line[std::clamp(j, 0, length - 1)];
        sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
      }
      for (int j = 0; j < length; ++j) {
        at(i, j) = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        // Moves the window from j to j + 1: the leftmost pixel leaves and the next on the right
        // enters.
        const Pixel& out = line[std::clamp(j - radius, 0, length - 1)];
        const Pixel& in = line[std::clamp(j + radius + 1, 0, length - 1)];
        sum.r += in.r - out.r, sum.g += in.g - out.g, sum.b += in.b - out.b;
        sum.a += in.a - out.a;
      }
    }
  };
  for (int k = 0; k < passes; ++k) {
    pass(c.height, c.width, [&](int y, int x) -> Pixel& { return c.At(x, y); });
    pass(c.width, c.height, [&](int x, int y) -> Pixel& { return c.At(x, y); });
  }
}

// Lays top over base at the offset and drops what falls outside. The top colour already carries
// its alpha and is not multiplied again: half-opaque white (0.5, alpha 0.5) on opaque black gives
// 0.5 with alpha 1.
void Compose(Canvas& base, const Canvas& top, int dx, int dy) {
  for (int y = 0; y < top.height; ++y)
    for (int x = 0; x < top.width; ++x) {
      if (!base.Inside(x + dx, y + dy)) continue;
      const Pixel& s = top.At(x, y);
      Pixel& d = base.At(x + dx, y + dy);
      d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a),
           s.a + d.a * (1 - s.a)};
    }
}

void ClampColours(Canvas& c) {
  for (Pixel& p : c.px) {
    // Alpha goes first, since it is the upper limit for the colours.
    p.a = std::clamp(p.a, 0.f, 1.f);
    p.r = std::clamp(p.r, 0.f, p.a);
    p.g = std::clamp(p.g, 0.f, p.a);
    p.b = std::clamp(p.b, 0.f, p.a);
  }
}

// ---- Text ---------------------------------------------------------------------------

static std::string facePath;
// Fonts by size and boldness, opened on first use and owned here until CloseFace.
static std::map<std::pair<int, bool>, TTF_Font*> fonts;

bool OpenFace(const std::string& path) {
  if (TTF_Init() != 0) return false;
  facePath = path;
  // A trial opening, so that an unreadable face is reported here and not at the first text.
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 27);
  if (!probe) return false;
  TTF_CloseFont(probe);
  return true;
}

void CloseFace() {
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& entry : fonts) TTF_CloseFont(entry.second);
  fonts.clear();
  TTF_Quit();
}

static TTF_Font* Face(int size, bool bold) {
  // A new key starts as a null pointer, and the reference lets the opened font be stored straight
  // in the map.
  TTF_Font*& font = fonts[{size, bold}];
  if (!font) {
    font = TTF_OpenFont(facePath.c_str(), size);
    if (!font) Fail("cannot open the face " + facePath);
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  }
  return font;
}

TextMask RenderText(const std::string& utf8, int size, bool bold) {
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(Face(size, bold), utf8.c_str(), white);
  if (!s) Fail("cannot render \"" + utf8 + "\"");
  // Fixes the pixel layout so that the coverage sits in the top eight bits, which is all the mask
  // keeps.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  TextMask m;
  m.width = argb->w;
  m.height = argb->h;
  m.alpha.resize(size_t(m.width) * m.height);
  for (int y = 0; y < m.height; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                  y * argb->pitch);
    for (int x = 0; x < m.width; ++x) m.alpha[size_t(y) * m.width + x] = (row[x] >> 24) / 255.f;
  }
  SDL_FreeSurface(argb);
  return m;
}

// A source row becomes a column counted from the right: in a mask 3 wide and 2 high, the top left
// value moves to column 1 of row 0, the top right.
TextMask Rotate90(const TextMask& m) {
  TextMask r;
  r.width = m.height;
  r.height = m.width;
  r.alpha.resize(m.alpha.size());
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      r.alpha[size_t(x) * r.width + (m.height - 1 - y)] = m.alpha[size_t(y) * m.width + x];
  return r;
}

void PaintMask(Canvas& c, const TextMask& m, int x, int y, Rgb colour, float alpha,
               int edgeWidth, Rgb edge, float edgeAlpha) {
  auto maskAt = [&](int mx, int my) {
    if (mx < 0 || my < 0 || mx >= m.width || my >= m.height) return 0.0f;
    return m.alpha[size_t(my) * m.width + mx];
  };
  // Starts edgeWidth pixels outside the mask, where maskAt gives 0, so the edge can surround
  // glyphs that touch the border.
  for (int my = -edgeWidth; my < m.height + edgeWidth; ++my)
    for (int mx = -edgeWidth; mx < m.width + edgeWidth; ++mx) {
      if (edgeWidth > 0) {
        float around = 0;
        // The strongest coverage in the surrounding square thickens the glyph by edgeWidth. It is
        // painted before the text colour, which then covers the middle.
        for (int j = -edgeWidth; j <= edgeWidth; ++j)
          for (int i = -edgeWidth; i <= edgeWidth; ++i) around = std::max(around, maskAt(mx + i, my + j));
        PaintOver(c, x + mx, y + my, edge, around * edgeAlpha);
      }
      PaintOver(c, x + mx, y + my, colour, maskAt(mx, my) * alpha);
    }
}

void PaintLabel(Canvas& c, const std::string& utf8, int size, int x1, int y1, int x2, int y2,
                Rgb colour, int edgeWidth, Rgb edge, bool bold) {
  TextMask m = RenderText(utf8, size, bold);
  // The box is inclusive, hence the + 1: a mask 40 wide in columns 20 to 118 starts at 20 + 59 / 2
  // = 49. A mask larger than the box spills over both sides.
  int x = x1 + (x2 - x1 + 1 - m.width) / 2;
  int y = y1 + (y2 - y1 + 1 - m.height) / 2;
  PaintMask(c, m, x, y, colour, 1, edgeWidth, edge);
}

// ---- Files --------------------------------------------------------------------------

static SDL_Surface* ToSurface(const Canvas& c, bool alpha) {
  // The caller frees the surface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (!s) Fail("out of memory");
  for (int y = 0; y < c.height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < c.width; ++x) {
      const Pixel& p = c.At(x, y);
      float a = std::clamp(p.a, 0.f, 1.f);
      float r = p.r, g = p.g, b = p.b;
      // PNG stores unmultiplied colour, so 0.25 at alpha 0.5 becomes 0.5. Fully clear pixels are
      // left out to avoid dividing by zero. Without alpha, the premultiplied colour is written as
      // it stands, as if over black.
      if (alpha && a > 0) r /= a, g /= a, b /= a;
      auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
      row[4 * x] = byte(r);
      row[4 * x + 1] = byte(g);
      row[4 * x + 2] = byte(b);
      row[4 * x + 3] = alpha ? byte(a) : 255;
    }
  }
  return s;
}

void SavePng(const Canvas& c, const std::string& path) {
  SDL_Surface* s = ToSurface(c, true);
  if (IMG_SavePNG(s, path.c_str()) != 0) Fail("cannot write " + path);
  SDL_FreeSurface(s);
}

void SaveJpg(const Canvas& c, const std::string& path, int quality) {
  SDL_Surface* s = ToSurface(c, false);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  if (IMG_SaveJPG(rgb, path.c_str(), quality) != 0) Fail("cannot write " + path);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
}

Canvas LoadImage(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) Fail("cannot read " + path);
  // Brings whatever format was loaded to four bytes in R, G, B, A order, which the loop below
  // indexes.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Canvas c(s->w, s->h);
  for (int y = 0; y < c.height; ++y) {
    auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < c.width; ++x) {
      // File colours are unmultiplied, so each is scaled by alpha to suit the canvas.
      float a = row[4 * x + 3] / 255.f;
      c.At(x, y) = {row[4 * x] / 255.f * a, row[4 * x + 1] / 255.f * a,
                    row[4 * x + 2] / 255.f * a, a};
    }
  }
  SDL_FreeSurface(s);
  return c;
}
