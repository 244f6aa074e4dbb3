// Pixel buffers of the demo generator and the painting operations its pictures are made
// of: gradients, soft shapes, anti-aliased strokes, value noise, glows and text in the
// Gothic face. Colours are floats 0..1; pixels hold premultiplied RGBA, so painting "over"
// is one multiply-add and a transparent canvas composes like the kit composes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Hex(uint32_t rgb);  // 0xRRGGBB

struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

struct Canvas {
  int width = 0, height = 0;
  std::vector<Pixel> px;
  Canvas(int w, int h) : width(w), height(h), px(size_t(w) * h) {}
  Pixel& At(int x, int y) { return px[size_t(y) * width + x]; }
  const Pixel& At(int x, int y) const { return px[size_t(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Deterministic random numbers (xorshift), so every build paints the same pictures.
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next();
  float Uniform();                      // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
};

// Smooth value noise in [0, 1] and its fractal sum over octaves.
float ValueNoise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves);
float SmoothStep(float e0, float e1, float x);

// Painting. Coverage k (0..1) scales the colour's opacity.
void PaintOver(Canvas& c, int x, int y, Rgb colour, float k);
void AddLight(Canvas& c, int x, int y, Rgb colour, float k);  // additive, clamped later
void FillAll(Canvas& c, Rgb colour, float alpha = 1);
// Stops (position 0..1 down the canvas, colour), sorted by position.
void VerticalGradient(Canvas& c, const std::vector<std::pair<float, Rgb>>& stops);
// Every pixel through f(x, y, pixel).
void ForEach(Canvas& c, const std::function<void(int, int, Pixel&)>& f);
// Anti-aliased shapes painted over.
void Disc(Canvas& c, float cx, float cy, float radius, Rgb colour, float alpha);
void Ring(Canvas& c, float cx, float cy, float radius, float width, Rgb colour, float alpha);
void Stroke(Canvas& c, float x1, float y1, float x2, float y2, float width, Rgb colour,
            float alpha);
// Rounded rectangle over the inclusive pixel box (x1, y1)-(x2, y2).
void RoundRect(Canvas& c, int x1, int y1, int x2, int y2, float radius, Rgb colour,
               float alpha);
void RoundFrame(Canvas& c, int x1, int y1, int x2, int y2, float radius, float width,
                Rgb colour, float alpha);
// Radial light exp(-d^2 / r^2) added to the colour (an opaque canvas's glow).
void Glow(Canvas& c, float cx, float cy, float radius, Rgb colour, float strength);
// Fills everything below the curve y = ridge(x), shaded from top to bottom colour.
void FillBelow(Canvas& c, const std::function<float(float)>& ridge, Rgb top, Rgb bottom);
// Separable box blur, repeated for a softer kernel.
void Blur(Canvas& c, int radius, int passes);
// c = c over top (both premultiplied).
void Compose(Canvas& base, const Canvas& top, int dx = 0, int dy = 0);
void ClampColours(Canvas& c);

// Text in the Gothic face, drawn through SDL_ttf: the mask of a UTF-8 string at a pixel
// size, with its width and height.
struct TextMask {
  int width = 0, height = 0;
  std::vector<float> alpha;
};
bool OpenFace(const std::string& path);
void CloseFace();
TextMask RenderText(const std::string& utf8, int size, bool bold = false);
TextMask Rotate90(const TextMask& m);   // a quarter turn clockwise
// Paints a mask at (x, y) in colour, with an optional edge of edgeWidth pixels around it.
void PaintMask(Canvas& c, const TextMask& m, int x, int y, Rgb colour, float alpha = 1,
               int edgeWidth = 0, Rgb edge = {}, float edgeAlpha = 1);
// Text centred in the inclusive box (x1, y1)-(x2, y2).
void PaintLabel(Canvas& c, const std::string& utf8, int size, int x1, int y1, int x2, int y2,
                Rgb colour, int edgeWidth = 0, Rgb edge = {}, bool bold = false);

Canvas LoadImage(const std::string& path);  // PNG or JPEG, for the sheets
// Writing. PNG keeps the alpha channel; JPEG drops it.
void SavePng(const Canvas& c, const std::string& path);
void SaveJpg(const Canvas& c, const std::string& path, int quality);
[[noreturn]] void Fail(const std::string& message);
