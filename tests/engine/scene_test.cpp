// Scene composition on real pixels: displayScreen built from sceneScreen dimmed or not and
// framed or not, the fade that brings it to the screen, and the kit state both leave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/scene.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/case_name.h"

namespace {

// Parameter cases show as their names in test listings and failures.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

uint32_t PixelAt(int picture, int x, int y) {
  uint32_t argb = 0;
  GetPixel(picture, x, y, &argb);
  return argb;
}

void Fill(int target, int r, int g, int b) {
  SetDrawTarget(target);
  SetBlendMode(1, 255);
  SetDrawBrightness(255, 255, 255);
  DrawBox(0, 0, 800, 600, MakeColor(r, g, b), 1);
}

// Each channel within one step of the expected colour (the kit rounds scaled colour).
testing::AssertionResult NearColour(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 1) {
      return testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
  }
  return testing::AssertionSuccess();
}

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    game_.WriteSystemPictures();  // the frame: a 20-pixel border of (200, 180, 40)
    game_.WriteScript("000_0001.txt", "■\n");
    ASSERT_EQ(StartHeadless(), 0);
    probe_ = MakeSurface(4, 4, 1);
    SetDrawTarget(probe_);
    DrawBox(0, 0, 4, 4, MakeColor(10, 200, 30), 1);
    check_ = MakeSurface(4, 4, 1);
  }
  void TearDown() override { EndKit(); }

  // A state the procedures must not inherit: dim brightness and a faint blend.
  void SpoilDrawState() {
    SetDrawBrightness(40, 40, 40);
    SetBlendMode(1, 30);
  }
  // Blend (1, 255) and brightness 255 copy a picture exactly.
  bool LeftFullBlendAndBrightness() {
    int target = DrawTarget();
    SetDrawTarget(check_);
    DrawPicture(0, 0, probe_, 0);
    SetDrawTarget(target);
    return PixelAt(check_, 1, 1) == 0xFF0AC81Eu;
  }

  GameDir game_;
  int probe_ = -1, check_ = -1;
};

struct ComposeCase {
  const char* name;
  int32_t dim, frame;
  uint32_t centre, border;  // displayScreen inside the frame and on its border
  int flips;
};

constexpr uint32_t kScene = 0xFFC86432u;        // (200, 100, 50)
constexpr uint32_t kDimmedScene = 0xFF763B1Du;  // the scene at brightness 150
constexpr uint32_t kFrame = 0xFFC8B428u;        // (200, 180, 40)

const ComposeCase kComposeCases[] = {
    {"DimmedAndFramed", 1, 1, kDimmedScene, kFrame, 18},
    {"DimmedWithoutFrame", 1, 0, kDimmedScene, kDimmedScene, 18},
    {"BrightAndFramed", 0, 1, kScene, kFrame, 0},
    {"BrightWithoutFrame", 0, 0, kScene, kScene, 0},
};

class ComposeTest : public SceneTest, public testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeTest, BuildsDisplayScreenAndShowsItOnlyWhenDimmed) {
  const ComposeCase& c = GetParam();
  Fill(scene.sceneScreen, 200, 100, 50);
  Fill(scene.displayScreen, 255, 0, 0);
  Fill(kBackBuffer, 0, 0, 90);
  scene.dimScene = c.dim;
  scene.frameVisible = c.frame;
  SpoilDrawState();
  int frames = HeadlessFrames();

  ComposeDisplayScreen();

  EXPECT_TRUE(NearColour(PixelAt(scene.displayScreen, 400, 300), c.centre));
  EXPECT_TRUE(NearColour(PixelAt(scene.displayScreen, 5, 5), c.border));
  EXPECT_EQ(HeadlessFrames() - frames, c.flips);
  if (c.dim == 1) {
    EXPECT_EQ(DrawTarget(), kBackBuffer);
    EXPECT_EQ(PixelAt(kBackBuffer, 400, 300), PixelAt(scene.displayScreen, 400, 300));
    EXPECT_EQ(PixelAt(kBackBuffer, 5, 5), PixelAt(scene.displayScreen, 5, 5));
  } else {
    EXPECT_EQ(DrawTarget(), scene.displayScreen);
    EXPECT_EQ(PixelAt(kBackBuffer, 400, 300), 0xFF00005Au) << "nothing is shown";
  }
  EXPECT_TRUE(LeftFullBlendAndBrightness());
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposeTest, testing::ValuesIn(kComposeCases), CaseName());

TEST_F(SceneTest, FadeInEndsOnDisplayScreenAfter18Presents) {
  Fill(scene.displayScreen, 30, 160, 90);
  Fill(kBackBuffer, 250, 250, 250);
  SetDrawTarget(scene.textLayer);
  SpoilDrawState();
  int frames = HeadlessFrames();

  FadeInDisplayScreen();

  EXPECT_EQ(HeadlessFrames() - frames, 18);
  EXPECT_EQ(PixelAt(kBackBuffer, 123, 456), 0xFF1EA05Au);
  EXPECT_EQ(DrawTarget(), kBackBuffer);
  EXPECT_TRUE(LeftFullBlendAndBrightness());
}

// The screen has no alpha channel: cleared, it is opaque black.
TEST_F(SceneTest, ClearSurfaceClearsTheWholeTargetAndLeavesIt) {
  const struct {
    int surface;
    uint32_t cleared;
  } cases[] = {{scene.textLayer, 0u}, {kBackBuffer, 0xFF000000u}};
  for (const auto& c : cases) {
    Fill(c.surface, 9, 9, 9);
    SetDrawTarget(scene.sceneScreen);
    ClearSurface(c.surface);
    EXPECT_EQ(DrawTarget(), c.surface);
    EXPECT_EQ(PixelAt(c.surface, 0, 0), c.cleared);
    EXPECT_EQ(PixelAt(c.surface, 799, 599), c.cleared);
  }
}

}  // namespace
