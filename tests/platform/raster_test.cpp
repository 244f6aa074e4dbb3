// The compositor on tiny surfaces: blend results pixel by pixel, clipping, the vector blend
// against the scalar one, blur and reduction against references that follow the rounding
// contract, the BMP writer's bytes, turning, picture decoding and handle rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/surface.h"

namespace {

// The tests write known ARGB words straight into kit surfaces, make one or more kit calls and
// compare the stored words exactly. The draw target, blend mode, brightness and table of surfaces
// belong to the kit and not to a test, so the fixture clears them around each of its tests.
// Picture() and Pixels() bypass the drawing calls to fill and read the memory. Stretching,
// blurring and the vector blend are compared with slower references in plain code. The vector
// level is global too, and ForEachVectorLevel changes it and puts it back.
class RasterTest : public ::testing::Test {
 protected:
  // Draw settings outlive a test: BlendTable, for one, ends with parameter 251 still set.
  void SetUp() override {
    kit::ReleaseAllSurfaces();
    kit::ResetDrawState();
  }
  void TearDown() override { kit::ReleaseAllSurfaces(); }

  // A picture with the given stored pixels, row by row.
  static int Picture(int w, int h, bool alpha, bool drawable, std::vector<uint32_t> pixels) {
    // Only the MakeSurface kind can become a draw target. MakePicture has no alpha argument, so
    // hasAlpha is set by hand below for both kinds.
    int pic = drawable ? MakeSurface(w, h, alpha ? 1 : 0) : MakePicture(w, h);
    kit::Surface* s = kit::FindSurface(pic);
    s->hasAlpha = alpha;
    // The vector replaces the whole storage, so it must hold exactly w * h words, top row first
    // and without padding; nothing here checks that.
    s->pixels = std::move(pixels);
    return pic;
  }
  // The reference leads into the surface itself: writing through it changes the picture, and it
  // must not be used once the picture is deleted.
  static std::vector<uint32_t>& Pixels(int pic) {
    kit::FindSurface(pic)->Pixels();  // a new surface with alpha has none until asked
    return kit::FindSurface(pic)->pixels;
  }
};

// ---- Blend results ----------------------------------------------------------------------

struct BlendCase {
  const char* name;
  // Decides what trans = 1 means: with alpha the pixel is blended by its own alpha, without it
  // pure black is skipped as the key.
  bool sourceAlpha;
  // Premultiplied when the source has alpha: 0x80800000 is full red at alpha 128, not half red.
  uint32_t source;
  bool targetAlpha;
  uint32_t target;
  // param scales the whole source and bright its colours only. At brightness 150, 200 becomes 200
  // * 150 / 255 = 117.6, so 118 (0x76), while alpha stays 255.
  int mode, param, bright, trans;
  // For "opaque at 128", blue is Div255(50 * 128) + Div255(255 * 127) = 25 + 127 = 152 (0x98). For
  // half alpha over half alpha, the alpha is 128 + Div255(128 * 127) = 128 + 64 = 192 (0xC0).
  uint32_t expected;
};

// Expected values worked out by hand with Div255(x) = round(x / 255).
const BlendCase kBlendCases[] = {
    {"opaque copy", false, 0xFFC86432, false, 0xFF0000FF, 1, 255, 255, 0, 0xFFC86432},
    {"opaque at 128", false, 0xFFC86432, false, 0xFF0000FF, 1, 128, 255, 0, 0xFF643298},
    {"mode 17 is the same", false, 0xFFC86432, false, 0xFF0000FF, 17, 128, 255, 0, 0xFF643298},
    {"parameter 0 draws nothing", false, 0xFFC86432, false, 0xFF0000FF, 1, 0, 255, 0, 0xFF0000FF},
    {"brightness 150", false, 0xFFC86432, false, 0xFF0000FF, 1, 255, 150, 0, 0xFF763B1D},
    {"black key is transparent", false, 0xFF000000, false, 0xFF0000FF, 1, 255, 255, 1, 0xFF0000FF},
    {"black drawn without trans", false, 0xFF000000, false, 0xFF0000FF, 1, 255, 255, 0, 0xFF000000},
    {"near black is not keyed", false, 0xFF000001, false, 0xFF0000FF, 1, 255, 255, 1, 0xFF000001},
    {"half alpha over white", true, 0x80800000, false, 0xFFFFFFFF, 1, 255, 255, 1, 0xFFFF7F7F},
    {"half alpha over nothing", true, 0x80800000, true, 0x00000000, 1, 255, 255, 1, 0x80800000},
    {"half alpha over half alpha", true, 0x80800000, true, 0x80000080, 1, 255, 255, 1, 0xC0800040},
    {"alpha surface without trans", true, 0x80800000, true, 0x00000000, 1, 255, 255, 0, 0xFF800000},
    {"black with alpha is not keyed", true, 0xFF000000, true, 0x00000000, 1, 255, 255, 1, 0xFF000000},
    {"transparent pixel leaves dst", true, 0x00000000, true, 0x40102030, 1, 255, 255, 1, 0x40102030},
    {"opaque at 128 into alpha", false, 0xFFFFFFFF, true, 0x00000000, 1, 128, 255, 0, 0x80808080},
    {"white box at 251 on clear", false, 0xFFFFFFFF, true, 0x00000000, 1, 251, 255, 0, 0xFBFBFBFB},
};

TEST_F(RasterTest, BlendTable) {
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(c.name);
    int src = Picture(1, 1, c.sourceAlpha, false, {c.source});
    int dst = Picture(1, 1, c.targetAlpha, true, {c.target});
    ASSERT_EQ(SetDrawTarget(dst), 0);
    // Mode and brightness carry over from row to row, so each row sets both before it draws.
    SetBlendMode(c.mode, c.param);
    SetDrawBrightness(c.bright, c.bright, c.bright);
    ASSERT_EQ(DrawPicture(0, 0, src, c.trans), 0);
    uint32_t got = 0;
    ASSERT_EQ(GetPixel(dst, 0, 0, &got), 0);
    EXPECT_EQ(got, c.expected) << std::hex << got << " vs " << c.expected;
    DeletePicture(src);
    // The target is still selected when it is deleted; the next row selects its own before
    // drawing.
    DeletePicture(dst);
  }
}

TEST_F(RasterTest, DrawBoxBlendsAndOutlines) {
  int dst = Picture(4, 3, false, true, std::vector<uint32_t>(12, 0xFF0000FF));
  SetDrawTarget(dst);
  SetBlendMode(1, 128);
  // Right and bottom are exclusive, so the box covers columns 1 and 2 of rows 0 and 1. Colour and
  // parameter are those of "opaque at 128" in the table, hence the same result.
  DrawBox(1, 0, 3, 2, MakeColor(200, 100, 50), 1);
  EXPECT_EQ(Pixels(dst)[1], 0xFF643298u);
  EXPECT_EQ(Pixels(dst)[0], 0xFF0000FFu);
  EXPECT_EQ(Pixels(dst)[3], 0xFF0000FFu);
  EXPECT_EQ(Pixels(dst)[2 * 4 + 1], 0xFF0000FFu);  // bottom is exclusive
  SetBlendMode(1, 255);
  // A black ground makes the inside of the outline visible: with the last argument 0, only the two
  // middle pixels of row 1 keep it.
  Pixels(dst).assign(12, 0xFF000000);
  DrawBox(0, 0, 4, 3, 0xFFFFFFFF, 0);
  EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
                                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
}

// Runs body once for every vector level this machine has, from plain code up.
template <typename Body>
void ForEachVectorLevel(Body body) {
  // VectorLevel() gives a reference to the kit's setting, so the level found here is kept for the
  // restore at the end.
  int best = kit::VectorLevel();
  for (int level = 0; level <= best; ++level) {
    SCOPED_TRACE("vector level " + std::to_string(level));
    kit::VectorLevel() = level;
    // A failed ASSERT in body leaves only body, so the remaining levels still run and the restore
    // below is still reached.
    body();
  }
  kit::VectorLevel() = best;
}

// Every vector path must give the scalar results exactly, for every kind of source, odd
// lengths and random factors.
TEST(BlendSpanTest, VectorEqualsScalar) {
  ForEachVectorLevel([] {
  // Seeded inside the body, so that every level gets the same pixels and factors.
  std::mt19937 rng(7);
  std::uniform_int_distribution<uint32_t> byte(0, 255);
  auto premultiplied = [&] {
    uint32_t a = byte(rng);
    uint32_t px = a << 24;
    // The remainder by a + 1 keeps each colour within 0..a, as premultiplied pixels require; alpha
    // 0 gives an all-zero word.
    for (int s = 0; s < 24; s += 8) px |= (a ? byte(rng) % (a + 1) : 0) << s;
    return px;
  };
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 40, which takes in the empty span and many lengths that leave a tail
    // after whole vectors.
    int n = round % 41;
    kit::BlendFactors f;
    f.alpha = round % 5 == 0 ? 255 : byte(rng);
    // The colour factors are already multiplied by alpha, so none exceeds it. Every fifth round
    // has alpha 255 and every seventh has blue equal to alpha, limits that random bytes would
    // seldom hit.
    f.red = kit::Div255(byte(rng) * f.alpha);
    f.green = kit::Div255(byte(rng) * f.alpha);
    f.blue = round % 7 == 0 ? f.alpha : kit::Div255(byte(rng) * f.alpha);
    f.targetAlpha = round % 2 == 0;
    std::vector<uint32_t> src(n), dst(n);
    // Every ninth pixel is opaque black, so that the black key has something to skip; random
    // pixels would hardly ever supply it.
    for (int i = 0; i < n; ++i) src[i] = i % 9 == 0 ? 0xFF000000 : premultiplied();
    // A target without alpha must hold opaque pixels, hence the forced top byte.
    for (int i = 0; i < n; ++i) dst[i] = f.targetAlpha ? premultiplied() : (rng() | 0xFF000000);
    for (auto kind : {kit::SourceKind::kAlpha, kit::SourceKind::kBlackKey, kit::SourceKind::kOpaque}) {
      // The blend works in place, so each kind starts from fresh copies of dst.
      std::vector<uint32_t> fast = dst, slow = dst;
      kit::BlendSpan(fast.data(), src.data(), n, kind, f);
      kit::BlendSpanScalar(slow.data(), src.data(), n, kind, f);
      ASSERT_EQ(fast, slow) << "round " << round << " kind " << int(kind);
    }
  }
  });
}

TEST(BlendSpanTest, Div255RoundsToNearest) {
  // 255 * 255 is the largest product of two bytes, so this covers every product of two channels.
  // No tie can arise: x / 255 = k + 0.5 would need 2x to be odd.
  for (uint32_t x = 0; x <= 255 * 255; ++x) {
    ASSERT_EQ(kit::Div255(x), uint32_t(std::lround(x / 255.0))) << x;
  }
}

// ---- Clipping ---------------------------------------------------------------------------

// A 3x3 picture with distinct pixels 1..9 (opaque) drawn at various places on a 4x4
// target of zeros; the expected maps list the picture's numbers, 0 for untouched.
struct ClipCase {
  const char* name;
  // x and y are the place on the target; sx, sy, w and h are the rectangle asked of the source,
  // which may reach outside the picture.
  int x, y, sx, sy, w, h, mirrored;
  std::vector<int> expected;  // 4x4
};

TEST_F(RasterTest, DrawsAreClippedToTargetAndSource) {
  // Clipping must not move what remains. With sx = -1 the missing column still takes up target
  // column 0, so pixel 1 lands in column 1. Mirroring turns the requested width, not the clipped
  // one: source columns 1, 2, 3 come out as 3, 2, 1, and as column 3 does not exist the row reads
  // 0, 3, 2.
  const ClipCase cases[] = {
      {"inside", 1, 1, 0, 0, 3, 3, 0, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9}},
      {"off the top left", -1, -2, 0, 0, 3, 3, 0, {8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"off the bottom right", 2, 3, 0, 0, 3, 3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
      {"source rect beyond picture", 0, 0, 1, 1, 5, 5, 0, {5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"source rect before picture", 0, 0, -1, 0, 2, 1, 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"mirrored", 0, 0, 0, 0, 3, 1, 1, {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"mirrored off the left", -1, 0, 0, 0, 3, 1, 1, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"mirrored off the right", 2, 0, 0, 0, 3, 1, 1, {0, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"mirrored source beyond", 0, 0, 1, 0, 3, 1, 1, {0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"far away", 100, -100, 0, 0, 3, 3, 0, std::vector<int>(16, 0)},
  };
  std::vector<uint32_t> numbers;
  // The number sits in the blue byte and alpha is 255, so a drawn pixel replaces the target's zero
  // outright.
  for (uint32_t i = 1; i <= 9; ++i) numbers.push_back(0xFF000000 | i);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    int pic = Picture(3, 3, false, false, numbers);
    // A new target for each case, since draws would otherwise pile up.
    int dst = Picture(4, 4, true, true, std::vector<uint32_t>(16, 0));
    SetDrawTarget(dst);
    // Drawing wholly off the target counts as success too: "far away" also expects 0.
    ASSERT_EQ(DrawPictureRect(c.x, c.y, c.sx, c.sy, c.w, c.h, pic, 0, c.mirrored), 0);
    std::vector<int> got;
    for (uint32_t px : Pixels(dst)) got.push_back(int(px & 0xFF));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(RasterTest, DrawingASurfaceOntoItselfReadsTheOldPixels) {
  int s = Picture(3, 1, false, true, {0xFF000001, 0xFF000002, 0xFF000003});
  SetDrawTarget(s);
  // Shifts the row right by one over itself. Copying in place from left to right would read pixels
  // already overwritten and smear the first one: 1, 1, 1.
  DrawPicture(1, 0, s, 0);
  EXPECT_EQ(Pixels(s), (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002}));
}

// ---- Handles, targets, copies -----------------------------------------------------------

TEST_F(RasterTest, InvalidHandlesDoNothing) {
  int pic = MakePicture(2, 2);
  int surface = MakeSurface(2, 2, 1);
  EXPECT_EQ(SetDrawTarget(pic), -1) << "a plain picture is not drawable";
  EXPECT_EQ(SetDrawTarget(surface), 0);
  EXPECT_EQ(DrawPicture(0, 0, 999, 1), -1);
  EXPECT_EQ(DrawPicture(0, 0, -1, 1), -1);
  EXPECT_EQ(MakeSurface(0, 5, 1), -1);
  EXPECT_EQ(DeletePicture(pic), 0);
  // No picture is made between the two calls, so the handle cannot have been given out again.
  EXPECT_EQ(DeletePicture(pic), -1);
  EXPECT_EQ(GetPictureSize(pic, nullptr, nullptr), -1);
  // pic is deleted by now, so the handle is what fails; on the next line the surface is valid and
  // the filter number is what fails.
  EXPECT_EQ(ApplyFilter(pic, 1, 8, 100), -1);
  EXPECT_EQ(ApplyFilter(surface, 9, 8, 100), -1);
  // The surface has been the draw target since the successful call above.
  DeletePicture(surface);
  EXPECT_EQ(DrawTarget(), kBackBuffer) << "a deleted target leaves the back buffer";
}

TEST_F(RasterTest, NewPicturesStartTransparentOrOpaqueBlack) {
  // Starts at a value none of the checks expects, so a GetPixel that wrote nothing would fail the
  // first of them.
  uint32_t px = 1;
  GetPixel(MakeSurface(2, 2, 1), 1, 1, &px);
  EXPECT_EQ(px, 0u);
  GetPixel(MakeSurface(2, 2, 0), 1, 1, &px);
  EXPECT_EQ(px, 0xFF000000u);
  GetPixel(MakePicture(2, 2), 1, 1, &px);
  EXPECT_EQ(px, 0xFF000000u);
}

TEST_F(RasterTest, CaptureClearAndSubPicture) {
  int src = Picture(3, 2, true, true, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
  int dst = Picture(2, 2, false, false, std::vector<uint32_t>(4, 0xFF000000));
  SetDrawTarget(src);
  // The rectangle is left, top, right, bottom with the last two exclusive: columns 1 and 2 of both
  // rows.
  ASSERT_EQ(CaptureDrawTarget(1, 0, 3, 2, dst, 1), 0);
  // An opaque picture receives the colours with alpha 255.
  EXPECT_EQ(Pixels(dst), (std::vector<uint32_t>{0xFF000020, 0xFF000030, 0xFF000050, 0xFF000060}));

  // Starts at column 2, row 1, the last pixel of src; the other three positions lie outside it.
  int sub = MakeSubPicture(2, 1, 2, 2, src);  // half outside: the rest stays transparent
  EXPECT_EQ(Pixels(sub), (std::vector<uint32_t>{0x60, 0, 0, 0}));
  EXPECT_EQ(SetDrawTarget(sub), -1);

  // The refused SetDrawTarget above left src selected, so src is what gets cleared.
  ClearDrawTarget();
  EXPECT_EQ(Pixels(src), std::vector<uint32_t>(6, 0));
}

// ---- Turning and stretching ------------------------------------------------------------

TEST_F(RasterTest, RotateQuarterTurnClockwise) {
  // 4x2:  1 2 3 4      turned clockwise, 2x4:  5 1
  //       5 6 7 8                               6 2
  //                                              7 3
  //                                              8 4
  std::vector<uint32_t> px;
  for (uint32_t i = 1; i <= 8; ++i) px.push_back(0xFF000000 | i);
  int pic = Picture(4, 2, false, false, px);
  int dst = Picture(6, 6, true, true, std::vector<uint32_t>(36, 0));
  SetDrawTarget(dst);
  // The picture's centre goes to (3, 3) and the angle is in radians, clockwise on screen. The
  // turned 2x4 picture covers columns 2 and 3 of rows 1 to 4, exactly on the pixel grid, so no
  // colours mix.
  ASSERT_EQ(DrawPictureRotated(3, 3, 1.0, M_PI / 2, pic, 0, 0), 0);
  std::vector<int> got;
  for (uint32_t p : Pixels(dst)) got.push_back(int(p & 0xFF));
  EXPECT_EQ(got, (std::vector<int>{0, 0, 0, 0, 0, 0,
                                   0, 0, 5, 1, 0, 0,
                                   0, 0, 6, 2, 0, 0,
                                   0, 0, 7, 3, 0, 0,
                                   0, 0, 8, 4, 0, 0,
                                   0, 0, 0, 0, 0, 0}));
}

TEST_F(RasterTest, StretchToOwnSizeIsACopyAndScalingKeepsFlatColour) {
  std::vector<uint32_t> px;
  for (uint32_t i = 0; i < 12; ++i) px.push_back(0xFF000000 | (i * 20));
  int pic = Picture(4, 3, false, false, px);
  int a = MakeSurface(4, 3, 0), b = MakeSurface(12, 9, 0);
  SetDrawTarget(a);
  // At equal size each target centre falls on a source centre, so the neighbours get weight 0.
  DrawPictureStretched(0, 0, 4, 3, pic, 0);
  EXPECT_EQ(Pixels(a), px);
  int flat = Picture(5, 5, false, false, std::vector<uint32_t>(25, 0xFF336699));
  SetDrawTarget(b);
  // Mixing equal values must not drift: (c * 256 + 128) >> 8 is c again.
  DrawPictureStretched(0, 0, 12, 9, flat, 0);
  EXPECT_EQ(Pixels(b), std::vector<uint32_t>(108, 0xFF336699));
}

// Bilinear stretching from its contract: the centre of each target pixel maps to a source
// point, the four pixels around it (clamped at the edges) are mixed with weights rounded
// to 1/256, each channel as (a * (256 - w) + b * w + 128) >> 8.
uint32_t StretchReference(const std::vector<uint32_t>& px, int w, int h, double u, double v) {
  // Finds the two pixels around t on one axis and returns the second one's weight in 1/256. Pixel
  // i has its centre at i + 0.5. For 7 pixels stretched to 16, the first target centre is t =
  // 0.21875, so i = -1, both indices clamp to 0 and the weight of 184 changes nothing.
  auto tap = [](double t, int n, int* i0, int* i1) {
    int i = int(std::floor(t - 0.5));
    *i0 = std::clamp(i, 0, n - 1), *i1 = std::clamp(i + 1, 0, n - 1);
    // Uses i from before the clamp, so the fraction stays in 0..1. Rounding can give 256, which
    // simply selects the second pixel.
    return uint32_t((t - 0.5 - i) * 256 + 0.5);
  };
  auto lerp = [](uint32_t a, uint32_t b, uint32_t wt) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // The two weights sum to 256, so the most a channel reaches is (255 * 256 + 128) >> 8 = 255
      // and nothing spills into the next one.
      out |= ((((a >> shift) & 0xFF) * (256 - wt) + ((b >> shift) & 0xFF) * wt + 128) >> 8) << shift;
    }
    return out;
  };
  int i0, i1, j0, j1;
  uint32_t wu = tap(u, w, &i0, &i1), wv = tap(v, h, &j0, &j1);
  // Rows are mixed first, then the two results. Each step rounds, so the other order could differ
  // by one.
  return lerp(lerp(px[j0 * w + i0], px[j0 * w + i1], wu), lerp(px[j1 * w + i0], px[j1 * w + i1], wu),
              wv);
}

TEST_F(RasterTest, StretchingUpAndDownMixesTheFourNearestPixels) {
  const int w = 7, h = 5;
  std::vector<uint32_t> px;
  // The unsigned product wraps, which scatters the colours; the shift clears the top byte for the
  // opaque alpha.
  for (uint32_t i = 0; i < w * h; ++i) px.push_back(0xFF000000u | (i * 2654435761u >> 8));
  int pic = Picture(w, h, false, false, px);
  // One size up and one down. Shrinking also reads four pixels per target pixel and does not
  // average the area it covers.
  for (auto [tw, th] : {std::pair{16, 11}, std::pair{3, 2}}) {
    int target = MakeSurface(tw, th, 0);
    SetDrawTarget(target);
    DrawPictureStretched(0, 0, tw, th, pic, 0);
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        double u = (x + 0.5) * (double(w) / tw), v = (y + 0.5) * (double(h) / th);
        EXPECT_EQ(Pixels(target)[y * tw + x], StretchReference(px, w, h, u, v))
            << tw << "x" << th << " at " << x << "," << y;
      }
    }
  }
}

// ---- Filters ----------------------------------------------------------------------------

// The blur computed directly from its contract: Q16 weights of exp(-50 d^2 / s) for
// |d| <= min(width / 2, 127) summing to 65536, zero weights dropped, taps clamped at the edges,
// 7 fractional bits, each term truncated, sums biased by half their term count, each
// pass clamped to 255 << 7, then rounded back to bytes.
std::vector<uint32_t> BlurReference(const std::vector<uint32_t>& in, int w, int h, int width,
                                    int strength) {
  int radius = std::min(width / 2, 127);
  std::vector<double> g(radius + 1);
  double total = 0;
  for (int d = 0; d <= radius; ++d) {
    g[d] = std::exp(-50.0 * d * d / strength);
    // The centre counts once, and every other distance twice, for its two sides.
    total += d ? 2 * g[d] : g[d];
  }
  std::vector<uint32_t> q(radius + 1);
  uint32_t sides = 0;
  for (int d = 1; d <= radius; ++d) sides += 2 * (q[d] = uint32_t(std::lround(65536 * g[d] / total)));
  while (radius > 0 && q[radius] == 0) --radius;
  // The centre takes whatever rounding left over, so the weights sum to exactly 65536. Dropped
  // weights were zero and do not affect this.
  q[0] = 65536 - sides;
  // There are radius + 1 truncated terms, each losing half a unit on average. The trimmed radius
  // counts here: radius 16 gives 17 / 2 = 8.
  uint32_t bias = (radius + 1) / 2;
  auto channel = [&](const std::vector<uint32_t>& v, int x, int y, int c) {
    return (v[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)] >> (8 * c)) & 0xFF;
  };
  std::vector<uint32_t> mid(in.size() * 4), out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        // Fits 32 bits even at the extreme: (255 << 7) * 65536 is 2139095040. The pairs below fit
        // as well, since doubling the sample goes with a weight of at most 32768.
        uint32_t sum = bias + ((channel(in, x, y, c) << 7) * q[0] >> 16);
        for (int d = 1; d <= radius; ++d)
          sum += ((channel(in, x - d, y, c) + channel(in, x + d, y, c)) << 7) * q[d] >> 16;
        // The bias can lift a full white sum past 255 << 7, hence the limit.
        mid[(size_t(y) * w + x) * 4 + c] = std::min(sum, 255u << 7);
      }
  // Only y is clamped, because the vertical pass stays in its own column.
  auto at = [&](int x, int y, int c) { return mid[(size_t(std::clamp(y, 0, h - 1)) * w + x) * 4 + c]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        uint32_t sum = bias + (at(x, y, c) * q[0] >> 16);
        for (int d = 1; d <= radius; ++d) sum += (at(x, y - d, c) + at(x, y + d, c)) * q[d] >> 16;
        // Adding 64 rounds the 7 fractional bits to the nearest byte; the limit of 32640 gives
        // 255, so no channel overflows. out starts at zero, which lets the channels be joined with
        // |=.
        out[size_t(y) * w + x] |= ((std::min(sum, 255u << 7) + 64) >> 7) << (8 * c);
      }
  return out;
}

TEST_F(RasterTest, BlurMatchesReference) {
  std::mt19937 rng(3);
  const int w = 77, h = 23;  // rows of 308 values: every vector width and a tail
  std::vector<uint32_t> px(w * h);
  // Colours are drawn from 0..a so that the input is premultiplied, which the check on the results
  // relies on.
  for (uint32_t& p : px) {
    uint32_t a = rng() % 256;
    p = (a << 24) | ((rng() % (a + 1)) << 16) | ((rng() % (a + 1)) << 8) | (rng() % (a + 1));
  }
  ForEachVectorLevel([&] {
  // Width 5 gives radius 2. Width 1000 is capped at radius 127 with nearly equal weights, so its
  // 255 taps reach past both edges of a 77x23 picture.
  for (auto [width, strength] : {std::pair{32, 1500}, {16, 1400}, {5, 40}, {64, 20000}, {1000, 2000000000}}) {
    SCOPED_TRACE(width);
    // The filter overwrites its picture, so each kernel starts from a new one.
    int pic = Picture(w, h, true, true, px);
    ASSERT_EQ(ApplyFilter(pic, 1, width, strength), 0);
    ASSERT_EQ(Pixels(pic), BlurReference(px, w, h, width, strength));
    // Colour never exceeds alpha: the result is still premultiplied.
    for (uint32_t p : Pixels(pic)) {
      uint32_t a = p >> 24;
      ASSERT_TRUE(((p >> 16) & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && (p & 0xFF) <= a);
    }
  }
  });
}

TEST_F(RasterTest, BlurKeepsFlatPicturesFlat) {
  for (uint32_t colour : {0xFFFFFFFFu, 0xFF000000u, 0xFF7F3F01u, 0x80402010u}) {
    int pic = Picture(50, 40, colour >> 24 != 0xFF, true, std::vector<uint32_t>(2000, colour));
    // The kernel's truncated terms lose a little on each pass; bias, limit and final rounding must
    // bring the same byte back.
    ApplyFilter(pic, 1, 32, 1500);
    EXPECT_EQ(Pixels(pic), std::vector<uint32_t>(2000, colour)) << std::hex << colour;
  }
  int tiny = Picture(1, 1, true, true, {0x80402010});
  // Width 2 gives radius 1, but exp(-50) rounds to weight 0, so only the centre is left with 65536
  // and the bias is 0.
  ApplyFilter(tiny, 1, 2, 1);  // a kernel of one tap leaves the picture alone
  EXPECT_EQ(Pixels(tiny)[0], 0x80402010u);
}

TEST_F(RasterTest, ReduceHalvesIntoTheTopLeft) {
  // 5x4: the blocks' rounded means land at the top left; the rest is left as it was.
  std::vector<uint32_t> px = {
      0x04000000, 0x00000001, 0x10, 0x11, 0x99,
      0x00000002, 0x00000003, 0x12, 0x14, 0x99,
      0xFF, 0xFF, 0x00, 0x00, 0x99,
      0xFF, 0xFE, 0x00, 0x01, 0x99};
  // The odd fifth column has no partner and takes part in no block.
  int pic = Picture(5, 4, true, true, px);
  ASSERT_EQ(ApplyFilter(pic, 2, 2, 0), 0);
  auto& got = Pixels(pic);
  EXPECT_EQ(got[0], 0x01000002u);  // alpha 4/4 = 1; blue (1+2+3)/4 = 1.5 -> 2
  EXPECT_EQ(got[1], 0x12u);        // (16+17+18+20)/4 = 17.75 -> 18
  EXPECT_EQ(got[5], 0xFFu);        // (255+255+255+254)/4 = 254.75 -> 255
  EXPECT_EQ(got[6], 0x00u);        // 0.25 -> 0
  EXPECT_EQ(got[4], 0x99u);
  // Part of the second block's input but outside the 2x2 result, so it keeps its old value.
  EXPECT_EQ(got[2], 0x10u);
  EXPECT_EQ(got[19], 0x99u);
}

// ---- Files ------------------------------------------------------------------------------

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, which the size checks then report.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le(const std::string& b, int at, int n) {
  uint32_t v = 0;
  // Goes from the last byte down, as the lowest byte comes first in the file. The cast stops bytes
  // from 0x80 up being sign-extended into the higher ones.
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
  return v;
}

TEST_F(RasterTest, BmpIsBottomUpBgrWithPaddedRows) {
  // 3x2, odd width: rows of 9 bytes padded to 12.
  int s = Picture(3, 2, false, true, {0xFF010203, 0xFF040506, 0xFF070809,
                                       0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112});
  SetDrawTarget(s);
  std::string path = ::testing::TempDir() + "raster_test_shot.bmp";
  ASSERT_EQ(SavePictureFile(0, 0, 3, 2, path.c_str(), 0), 0);
  std::string b = ReadFile(path);
  // Ends the test on a short file before the fixed offsets below are read.
  ASSERT_EQ(b.size(), 54u + 2 * 12);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(Le(b, 2, 4), 54u + 24);  // file size
  EXPECT_EQ(Le(b, 10, 4), 54u);      // pixel offset
  EXPECT_EQ(Le(b, 14, 4), 40u);      // info header
  EXPECT_EQ(Le(b, 18, 4), 3u);
  EXPECT_EQ(Le(b, 22, 4), 2u);       // positive height: bottom-up
  EXPECT_EQ(Le(b, 26, 2), 1u);
  EXPECT_EQ(Le(b, 28, 2), 24u);
  EXPECT_EQ(Le(b, 30, 4), 0u);
  EXPECT_EQ(Le(b, 34, 4), 24u);
  // The explicit length of 24 is needed because the padding bytes are zeros, which would end a
  // plain C string. The lower row comes first, and 0x0A0B0C is stored as 0C 0B 0A.
  const std::string rows("\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10\0\0\0"
                         "\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0", 24);
  EXPECT_EQ(b.substr(54), rows);

  // The saved thumbnail comes back through the decoder unchanged (no alpha: black keyed).
  int back = LoadPictureFromMemory(b.data(), int(b.size()));
  ASSERT_GT(back, 0);
  EXPECT_FALSE(kit::FindSurface(back)->hasAlpha);
  // The file holds no alpha, so equality also shows that loading sets it to 255.
  EXPECT_EQ(Pixels(back), Pixels(s));
  std::remove(path.c_str());
}

TEST_F(RasterTest, FullScreenBmpHasExactSize) {
  int s = MakeSurface(800, 600, 0);
  SetDrawTarget(s);
  std::string path = ::testing::TempDir() + "raster_test_full.bmp";
  ASSERT_EQ(SavePictureFile(0, 0, 800, 600, path.c_str(), 0), 0);
  // A row is 800 * 3 = 2400 bytes, already a multiple of 4, so there is no padding.
  EXPECT_EQ(ReadFile(path).size(), 54u + 800 * 600 * 3);
  std::remove(path.c_str());
}

TEST_F(RasterTest, PngRoundTripKeepsPremultipliedPixels) {
  // PNG stores colours not multiplied by alpha, so saving divides and loading multiplies again.
  // Red 0x40 at alpha 0x80 is 64 * 255 / 128 = 127.5 in the file, and either 127 or 128 comes back
  // as 64.
  int s = Picture(3, 1, true, true, {0x00000000, 0x80402010, 0xFFFF8000});
  std::string path = ::testing::TempDir() + "raster_test.png";
  ASSERT_EQ(SavePicturePng(s, path.c_str()), 0);
  std::string bytes = ReadFile(path);
  int back = LoadPictureFromMemory(bytes.data(), int(bytes.size()));
  ASSERT_GT(back, 0);
  EXPECT_TRUE(kit::FindSurface(back)->hasAlpha);
  EXPECT_EQ(Pixels(back), Pixels(s));
  std::remove(path.c_str());
}

TEST_F(RasterTest, UndecodableBytesGiveNoPicture) {
  // Nothing at all, signatures with no data after them, noise, and a BMP whose header fields are
  // all zero. Their lengths differ, so the size printed on failure tells which one it was.
  const std::vector<std::string> bad = {"", "BM", "\x89PNG\r\n\x1a\n", std::string(100, '\xFF'),
                                        "BM" + std::string(60, '\0')};
  for (const std::string& b : bad) {
    EXPECT_EQ(LoadPictureFromMemory(b.data(), int(b.size())), -1) << b.size();
  }
  EXPECT_EQ(LoadPicture("no/such/picture.png", 0), -1);
}

}  // namespace
