// The scene pictures: backgrounds (800x600 JPEG) and overlays (800x600 PNG with alpha),
// painted from gradients, noise, silhouettes and light. Names are the eight characters the
// story's commands use.
#include <algorithm>
#include <cmath>

#include "demogen/canvas.h"
#include "demogen/demogen.h"

namespace {

constexpr int W = 800, H = 600;

void Grain(Canvas& c, uint32_t seed, float amount) {
  Rng rng(seed);
  for (Pixel& p : c.px) {
    float n = (rng.Uniform() - 0.5f) * amount;
    p.r += n, p.g += n, p.b += n;
  }
}

void Stars(Canvas& c, uint64_t seed, int count, float maxY, float brightness) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, W), y = rng.Range(0, maxY);
    float fade = 1 - y / maxY;
    float k = brightness * fade * rng.Range(0.15f, 1.0f);
    float r = rng.Uniform() < 0.08f ? 1.4f : 0.8f;
    Disc(c, x, y, r, Hex(0xF6F2FF), k);
    if (r > 1) Glow(c, x, y, 4, Hex(0xB8C8FF), 0.15f * k);
  }
}

// A full moon: a warm disc with darker seas and a soft rim, and its halo.
void Moon(Canvas& c, float cx, float cy, float r, Rgb tint, float halo) {
  Glow(c, cx, cy, r * 4.5f, Mix(tint, Hex(0x6070B0), 0.5f), 0.22f * halo);
  Glow(c, cx, cy, r * 1.8f, tint, 0.35f * halo);
  for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
    for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
      float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r, d = std::hypot(dx, dy);
      float k = std::clamp((1 - d) * r + 0.5f, 0.f, 1.f);
      if (k <= 0) continue;
      float seas = SmoothStep(0.5f, 0.7f, Fbm(dx * 2.2f + 5, dy * 2.2f + 3, 77, 4));
      float limb = 1 - 0.25f * d * d;
      Rgb colour = Mix(tint, Mix(tint, Hex(0x8A8CA0), 0.55f), seas * 0.6f);
      colour = {colour.r * limb, colour.g * limb, colour.b * limb};
      PaintOver(c, x, y, colour, k);
    }
}

// Drifting clouds from thresholded noise, lit on the side facing (lx, ly).
void Clouds(Canvas& c, uint32_t seed, float top, float bottom, float cover, Rgb dark,
            Rgb lit, float lx, float ly, float opacity) {
  for (int y = int(top); y < int(bottom); ++y)
    for (int x = 0; x < W; ++x) {
      float band = SmoothStep(top, top + 40, y) * (1 - SmoothStep(bottom - 60, bottom, y));
      float n = Fbm(x / 260.f, y / 70.f, seed, 5);
      float k = SmoothStep(cover, cover + 0.22f, n) * band * opacity;
      if (k <= 0) continue;
      float light = std::exp(-std::hypot(x - lx, (y - ly) * 1.6f) / 260.f);
      PaintOver(c, x, y, Mix(dark, lit, std::clamp(light * 1.3f, 0.f, 1.f)), k);
    }
}

float Ridge(float x, uint32_t seed, float base, float height, float scale) {
  return base - height * Fbm(x / scale, 0.5f, seed, 4);
}

// Silver grass: curved blades with plumes, darker in front, rim-lit by the moon.
void Susuki(Canvas& c, uint64_t seed, int count, float baseY, float height, Rgb stem,
            Rgb plume, float lean, float xMin = -20, float xMax = W + 20, float spread = 90) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(xMin, xMax), h = height * rng.Range(0.6f, 1.1f);
    float y0 = baseY + rng.Range(0, spread), bend = lean * rng.Range(0.5f, 1.5f);
    float px = x, py = y0;
    for (int s = 1; s <= 12; ++s) {
      float t = s / 12.f;
      float nx = x + bend * t * t * h * 0.5f, ny = y0 - h * t;
      Stroke(c, px, py, nx, ny, 2.2f - 1.4f * t, stem, 0.95f);
      px = nx, py = ny;
    }
    for (int k = 0; k < 7; ++k) {
      float t = k / 7.f;
      float ex = px + bend * 18 + rng.Range(-10, 10) + t * bend * 10;
      float ey = py + 6 + 26 * t;
      Stroke(c, px, py + 10 * t, ex, ey, 2.0f, plume, 0.55f);
    }
  }
}

void Vignette(Canvas& c, float strength) {
  ForEach(c, [&](int x, int y, Pixel& p) {
    float dx = (x - W / 2.f) / (W / 2.f), dy = (y - H / 2.f) / (H / 2.f);
    float k = 1 - strength * SmoothStep(0.5f, 1.5f, dx * dx + dy * dy);
    p.r *= k, p.g *= k, p.b *= k;
  });
}

void Finish(Canvas& c, const std::string& path, uint32_t seed) {
  Grain(c, seed, 0.018f);
  ClampColours(c);
  SaveJpg(c, path, 88);
}

// ---- Backgrounds --------------------------------------------------------------------

// The title: a full moon high over dark hills and a fringe of silver grass.
void TitleNight(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x050A1E)}, {0.55f, Hex(0x16244E)}, {0.8f, Hex(0x2B3A66)}});
  Stars(c, 1, 420, 420, 0.9f);
  Moon(c, 560, 150, 62, Hex(0xFFF4D8), 1.0f);
  Clouds(c, 3, 150, 330, 0.55f, Hex(0x1A2448), Hex(0xC8C6D8), 560, 150, 0.85f);
  FillBelow(c, [](float x) { return Ridge(x, 5, 470, 110, 260); }, Hex(0x1C2440), Hex(0x0C1020));
  FillBelow(c, [](float x) { return Ridge(x, 6, 540, 70, 150); }, Hex(0x0E1224), Hex(0x05070F));
  Susuki(c, 7, 60, 520, 190, Hex(0x080A14), Hex(0xB9B8C8), 0.6f);
  Vignette(c, 0.5f);
  Finish(c, path, 11);
}

// Dusk at the old house: the sky burning out behind the hills, a roof and wires.
void Dusk(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x2C2A5E)}, {0.35f, Hex(0x7A4A78)}, {0.62f, Hex(0xE8875A)},
                       {0.72f, Hex(0xFFC27A)}});
  Glow(c, 250, 420, 140, Hex(0xFFB060), 0.55f);
  Disc(c, 250, 425, 26, Hex(0xFFE6B0), 1);
  Clouds(c, 21, 120, 380, 0.6f, Hex(0x5A3A66), Hex(0xFFB08A), 250, 420, 0.8f);
  Stars(c, 22, 40, 140, 0.5f);
  FillBelow(c, [](float x) { return Ridge(x, 23, 440, 90, 300); }, Hex(0x3A2A4A), Hex(0x241A30));
  FillBelow(c, [](float x) { return Ridge(x, 24, 500, 40, 120); }, Hex(0x1E1626), Hex(0x120C18));
  // The house: a low roof with deep eaves and one lit window.
  FillBelow(c, [](float x) {
    if (x < 470 || x > 790) return 1e9f;
    float roof = 395 + std::fabs(x - 630) * 0.28f;
    return x < 490 || x > 770 ? roof + 12 : roof;
  }, Hex(0x140E18), Hex(0x0A070C));
  RoundRect(c, 560, 470, 610, 505, 2, Hex(0xFFC770), 1);
  Glow(c, 585, 488, 60, Hex(0xFFA850), 0.35f);
  for (int x = 560; x <= 610; x += 12) Stroke(c, x, 470, x, 505, 1.5f, Hex(0x3A2410), 0.9f);
  // Poles and the sagging wires between them.
  for (float px : {90.f, 380.f}) Stroke(c, px, 300, px + 4, 560, 5, Hex(0x120C16), 1);
  for (int w = 0; w < 3; ++w)
    for (int x = 90; x < 800; x += 2) {
      float t = (x - 90) / 290.f, y = 312 + w * 9 + 26 * std::sin(std::fmod(t, 1.f) * 3.14159f);
      Disc(c, x, y, 0.7f, Hex(0x140E18), 0.9f);
    }
  Vignette(c, 0.35f);
  Finish(c, path, 12);
}

// The room: paper screens lit from within, tatami, a pillar, and the moon through the
// open side.
void Room(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x2A1E16)}, {1, Hex(0x140E0A)}});
  // The open side: night garden and the moon.
  Canvas night(300, 330);
  VerticalGradient(night, {{0, Hex(0x0A1230)}, {1, Hex(0x24345E)}});
  Stars(night, 31, 90, 330, 0.8f);
  Moon(night, 150, 110, 38, Hex(0xFFF1D0), 0.9f);
  FillBelow(night, [](float x) { return Ridge(x, 32, 300, 90, 80); }, Hex(0x0A0E18), Hex(0x05070C));
  Compose(c, night, 470, 70);
  // Paper screens on the left with their lattice.
  for (int y = 70; y < 400; ++y)
    for (int x = 40; x < 440; ++x) {
      float light = 0.75f + 0.25f * std::exp(-std::hypot(x - 240.f, y - 300.f) / 220.f);
      float fibre = 0.04f * Fbm(x / 6.f, y / 40.f, 33, 3);
      Rgb paper = Mix(Hex(0x8A6A3E), Hex(0xF6DDA8), light - fibre);
      PaintOver(c, x, y, paper, 1);
    }
  for (int x = 40; x <= 440; x += 50) Stroke(c, x, 70, x, 400, 4, Hex(0x3A2614), 1);
  for (int y = 70; y <= 400; y += 55) Stroke(c, 40, y, 440, y, 3, Hex(0x3A2614), 1);
  Stroke(c, 240, 60, 240, 410, 10, Hex(0x2A1A0E), 1);
  // Beams, pillar and the floor.
  RoundRect(c, 0, 40, 799, 70, 0, Hex(0x24160C), 1);
  RoundRect(c, 0, 400, 799, 418, 0, Hex(0x2E1C10), 1);
  RoundRect(c, 440, 40, 470, 420, 0, Hex(0x1E120A), 1);
  RoundRect(c, 770, 40, 799, 420, 0, Hex(0x1E120A), 1);
  for (int y = 418; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float t = (y - 418.f) / (H - 418.f);
      float weave = 0.05f * std::sin(x * 1.3f + y * 0.2f) + 0.06f * Fbm(x / 3.f, y / 30.f, 34, 2);
      Rgb mat = Mix(Hex(0x6E6A3A), Hex(0x3A3620), t * 0.7f + weave);
      PaintOver(c, x, y, mat, 1);
    }
  for (float x = -400; x < 1200; x += 180)
    Stroke(c, 400 + (x - 400) * 0.35f, 418, x, 600, 3, Hex(0x2A2612), 0.9f);
  Stroke(c, 0, 510, 800, 510, 3, Hex(0x2A2612), 0.9f);
  // A low lamp whose warmth fills the room.
  Glow(c, 130, 460, 160, Hex(0xFF9A48), 0.45f);
  RoundRect(c, 110, 430, 150, 490, 8, Hex(0xFFD89A), 1);
  Glow(c, 130, 460, 30, Hex(0xFFE0A0), 0.5f);
  Vignette(c, 0.5f);
  Finish(c, path, 13);
}

// Stone steps climbing between dark trees towards the moonlit sky.
void HillPath(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x0A1030)}, {0.5f, Hex(0x1C2C5A)}, {0.7f, Hex(0x32406C)}});
  Stars(c, 41, 260, 300, 0.8f);
  Moon(c, 410, 110, 30, Hex(0xFFF2D4), 0.8f);
  Clouds(c, 42, 60, 260, 0.62f, Hex(0x1C2448), Hex(0xB8BCD8), 410, 110, 0.6f);
  // The slope, lit along the path.
  FillBelow(c, [](float x) { return Ridge(x, 43, 330, 40, 200); }, Hex(0x1A2232), Hex(0x0E121A));
  for (int i = 0; i < 14; ++i) {
    float t = i / 13.f;
    float y = 340 + 260 * t * t, half = 18 + 170 * t * t, cx = 400 + 40 * std::sin(t * 3);
    RoundRect(c, int(cx - half), int(y), int(cx + half), int(y + 4 + 22 * t), 3,
              Mix(Hex(0x5A6480), Hex(0x2A3040), t), 1);
    Stroke(c, cx - half, y, cx + half, y, 1.5f, Hex(0x9AA4C4), 0.6f * (1 - t * 0.5f));
  }
  // Trees on both sides: trunks and clouds of leaves.
  Rng rng(44);
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 5; ++i) {
      float x = side ? rng.Range(600, 800) : rng.Range(0, 200), top = rng.Range(20, 160);
      Stroke(c, x, top + 80, x + rng.Range(-10, 10), 600, rng.Range(10, 18), Hex(0x06080E), 1);
      // Leaves in clumps, the upper ones catching the moonlight on their left.
      for (int k = 0; k < 150; ++k) {
        float lx = x + rng.Range(-95, 95), ly = top + rng.Range(0, 220) * rng.Uniform();
        float r = rng.Range(7, 20), lit = (1 - (ly - top) / 220) * rng.Range(0.1f, 0.7f);
        Rgb leaf = Mix(Hex(0x070B12), Hex(0x2C3E56), lit);
        Disc(c, lx, ly, r, leaf, 0.95f);
        Disc(c, lx - r * 0.3f, ly - r * 0.3f, r * 0.5f, Mix(leaf, Hex(0x40587A), lit), 0.5f);
      }
    }
  Vignette(c, 0.55f);
  Finish(c, path, 14);
}

// The field at the hilltop: a low moon over waves of silver grass.
void Field(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x060C26)}, {0.45f, Hex(0x1E2E60)}, {0.62f, Hex(0x4A5A8A)}});
  Stars(c, 51, 380, 320, 0.85f);
  Moon(c, 300, 250, 84, Hex(0xFFEFC8), 1.2f);
  Clouds(c, 52, 40, 200, 0.6f, Hex(0x1A2450), Hex(0xD8D4E4), 300, 250, 0.6f);
  FillBelow(c, [](float x) { return Ridge(x, 53, 390, 30, 240); }, Hex(0x2A3456), Hex(0x1A2036));
  for (int y = 380; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float sway = Fbm(x / 90.f, y / 12.f, 54, 4);
      float lit = std::exp(-std::fabs(x - 300.f) / 300.f) * (1 - (y - 380.f) / 260.f);
      Rgb grass = Mix(Hex(0x1A2034), Hex(0x9AA0B8), std::clamp(sway * lit * 1.2f, 0.f, 1.f));
      PaintOver(c, x, y, grass, SmoothStep(380, 400, y) * 0.9f);
    }
  Susuki(c, 55, 140, 420, 150, Hex(0x141A2A), Hex(0xE4E0D4), 0.8f);
  Susuki(c, 56, 50, 500, 230, Hex(0x070A12), Hex(0xCFCAC0), 0.9f);
  Vignette(c, 0.45f);
  Finish(c, path, 15);
}

// The pond: the moon and its broken reflection, reeds at the water's edge.
void Pond(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x040820)}, {0.45f, Hex(0x18285A)}});
  Stars(c, 61, 300, 280, 0.9f);
  Moon(c, 520, 120, 46, Hex(0xFFF5DC), 1.0f);
  FillBelow(c, [](float x) { return Ridge(x, 62, 330, 60, 180); }, Hex(0x101628), Hex(0x0A0E1A));
  for (int y = 330; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float t = (y - 330.f) / (H - 330.f);
      Rgb water = Mix(Hex(0x1A2650), Hex(0x070B18), t);
      float ripple = 0.5f + 0.5f * std::sin(y * (0.9f - 0.6f * t) + 6 * Fbm(x / 60.f, y / 8.f, 63, 3));
      float streak = std::exp(-std::pow((x - 520.f) / (30 + 90 * t), 2.f));
      water = Mix(water, Hex(0xFFF0CC), std::clamp(streak * ripple * (1.1f - t), 0.f, 0.9f));
      PaintOver(c, x, y, water, 1);
    }
  Stroke(c, 0, 331, 800, 331, 2, Hex(0x3A4A7A), 0.6f);
  Rng rng(64);
  for (int i = 0; i < 70; ++i) {
    float x = i < 40 ? rng.Range(0, 220) : rng.Range(660, 800), h = rng.Range(60, 200);
    float y = rng.Range(540, 620);
    Stroke(c, x, y, x + rng.Range(-14, 14), y - h, rng.Range(1.5f, 3.5f), Hex(0x03050A), 1);
  }
  Vignette(c, 0.45f);
  Finish(c, path, 16);
}

// Dawn: the pale moon going down over misty hills.
void Dawn(const std::string& path) {
  Canvas c(W, H);
  VerticalGradient(c, {{0, Hex(0x5A78B0)}, {0.45f, Hex(0xB8C4DC)}, {0.68f, Hex(0xFFD8C0)},
                       {0.8f, Hex(0xFFE8D0)}});
  Glow(c, 600, 470, 200, Hex(0xFFC8A0), 0.4f);
  Moon(c, 210, 180, 40, Hex(0xF4F4FA), 0.25f);
  Clouds(c, 71, 80, 330, 0.58f, Hex(0x9AA4C8), Hex(0xFFE4D4), 600, 470, 0.7f);
  FillBelow(c, [](float x) { return Ridge(x, 72, 440, 90, 260); }, Hex(0x7A84A8), Hex(0x5A6488));
  ForEach(c, [&](int x, int y, Pixel&) {
    float mist = SmoothStep(380, 470, y) * (1 - SmoothStep(520, 600, y));
    PaintOver(c, x, y, Hex(0xF0E8EC), mist * 0.55f * Fbm(x / 120.f, y / 30.f, 73, 4));
  });
  FillBelow(c, [](float x) { return Ridge(x, 74, 540, 50, 140); }, Hex(0x3A4058), Hex(0x262A3C));
  Susuki(c, 75, 40, 540, 160, Hex(0x2A2E40), Hex(0xF8F0E4), 0.7f);
  Vignette(c, 0.25f);
  Finish(c, path, 17);
}

// ---- Overlays -----------------------------------------------------------------------

// Motes of moonlight drifting up from the grass, around the moon and to its left: the
// overlay comes in the middle of a page, whose first columns on the right are written.
void MoonMotes(const std::string& path) {
  Canvas c(W, H);
  Rng rng(81);
  for (int i = 0; i < 45; ++i) {
    float x = rng.Range(20, 540), y = rng.Range(240, 580), r = rng.Range(8, 18);
    for (int py = int(y - 3 * r); py < int(y + 3 * r); ++py)
      for (int px = int(x - 3 * r); px < int(x + 3 * r); ++px) {
        float d2 = ((px - x) * (px - x) + (py - y) * (py - y)) / (r * r);
        PaintOver(c, px, py, Hex(0xFFDC80), 0.62f * std::exp(-d2 * 2));
      }
    Disc(c, x, y, 1.6f, Hex(0xFFFCEC), 1);
  }
  ClampColours(c);
  SavePng(c, path);
}

void Mist(const std::string& path) {
  Canvas c(W, H);
  ForEach(c, [&](int x, int y, Pixel&) {
    float band = SmoothStep(300, 460, y) * (1 - 0.3f * SmoothStep(520, 600, y));
    float n = Fbm(x / 170.f, y / 45.f, 91, 5);
    PaintOver(c, x, y, Hex(0xE6ECF8), band * SmoothStep(0.4f, 0.8f, n) * 0.5f);
  });
  SavePng(c, path);
}

// The offering for the moon in the left foreground, where a page's last columns would
// fall (the story ends the page it is shown on before them, so that no text runs across
// it) and right of the margin where the player lays its mode mark: a stand with a pyramid
// of dumplings and a vase of silver grass, dark against the scene with moonlit rims.
void Offering(const std::string& path) {
  Canvas c(W, H);
  Rgb wood = Hex(0x3A2A1C), rim = Hex(0xE8E0C8), dango = Hex(0xF4EEE0);
  const float cx = 290;
  RoundRect(c, int(cx - 90), 520, int(cx + 90), 540, 3, wood, 1);
  RoundRect(c, int(cx - 65), 540, int(cx + 65), 599, 2, Mix(wood, Hex(0x000000), 0.3f), 1);
  Stroke(c, cx - 90, 520, cx + 90, 520, 1.5f, rim, 0.7f);
  const int rows[4] = {4, 3, 2, 1};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < rows[r]; ++i) {
      float x = cx - (rows[r] - 1) * 17 + i * 34, y = 505 - r * 27;
      Disc(c, x, y, 16, Mix(dango, Hex(0x8A8478), 0.35f), 1);
      Disc(c, x - 4, y - 4, 11, dango, 0.9f);
    }
  RoundRect(c, 100, 470, 170, 599, 24, Hex(0x2A3040), 1);
  Stroke(c, 110, 480, 110, 590, 2, rim, 0.4f);
  Susuki(c, 92, 9, 480, 260, Hex(0x1A1C24), Hex(0xF0E8D8), 0.45f, 115, 155, 4);
  SavePng(c, path);
}

}  // namespace

void MakeScenes(const std::string& dataDir) {
  TitleNight(dataDir + "/bg000001.jpg");
  Dusk(dataDir + "/bg000002.jpg");
  Room(dataDir + "/bg000003.jpg");
  HillPath(dataDir + "/bg000004.jpg");
  Field(dataDir + "/bg000005.jpg");
  Pond(dataDir + "/bg000006.jpg");
  Dawn(dataDir + "/bg000007.jpg");
  MoonMotes(dataDir + "/ov000001.png");
  Mist(dataDir + "/ov000002.png");
  Offering(dataDir + "/ov000003.png");
}
