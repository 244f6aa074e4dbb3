// What the kit remembers as drawn on the screen since the last present, which is all the
// window device uploads: each kind of draw marks the rectangle it changed, clipped to the
// screen; draws into surfaces mark nothing; a present starts afresh.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/raster/screen_changes.h"

namespace {

using kit::PixelRect;

std::vector<PixelRect> Pending() { return kit::PendingScreenChanges().Rects(); }

class ScreenChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessDevice(HeadlessOptions{});
    ASSERT_EQ(InitKit(), 0);
    afterInit_ = Pending();
    SetDrawTarget(kBackBuffer);  // leaving the front buffer presents
  }
  void TearDown() override {
    EndKit();
    UseWindowDevice();
  }
  std::vector<PixelRect> afterInit_;
};

TEST_F(ScreenChangesTest, EachDrawMarksTheRectangleItChanged) {
  EXPECT_EQ(afterInit_, std::vector<PixelRect>({{0, 0, 800, 600}}));  // a new screen is all new
  EXPECT_TRUE(Pending().empty());
  FlipScreen();
  EXPECT_TRUE(Pending().empty());  // nothing drawn, nothing to show

  int pic = MakePicture(100, 50);
  struct Case { const char* what; void (*draw)(int pic); PixelRect changed; };
  const Case cases[] = {
      {"box", [](int) { DrawBox(10, 20, 30, 40, MakeColor(1, 2, 3), 1); }, {10, 20, 20, 20}},
      {"picture", [](int p) { DrawPicture(700, 580, p, 0); }, {700, 580, 100, 20}},
      {"part of a picture", [](int p) { DrawPictureRect(5, 6, 10, 10, 7, 8, p, 0, 0); }, {5, 6, 7, 8}},
      {"stretched", [](int p) { DrawPictureStretched(-10, 0, 40, 30, p, 0); }, {0, 0, 40, 30}},
      {"cleared", [](int) { ClearDrawTarget(); }, {0, 0, 800, 600}},
      {"off the screen", [](int p) { DrawPicture(900, 0, p, 0); }, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    c.draw(pic);
    std::vector<PixelRect> expected;
    if (!c.changed.Empty()) expected.push_back(c.changed);
    EXPECT_EQ(Pending(), expected) << c.what;
    FlipScreen();
  }

  int font = CreateFont(nullptr, 24, 4, 34, -1, -1, 0, -1);
  DrawTextWithFont(100, 200, MakeColor(255, 255, 255), font, "%s", "\x82\xa0");  // あ
  ASSERT_EQ(Pending().size(), 1u);
  PixelRect text = Pending()[0];
  EXPECT_LE(text.x, 100);
  EXPECT_LE(text.y, 200);
  EXPECT_GE(text.x + text.w, 110);
  EXPECT_LE(text.x + text.w, 130);
  FlipScreen();

  int surface = MakeSurface(50, 50, 1);
  SetDrawTarget(surface);
  DrawBox(0, 0, 50, 50, MakeColor(255, 0, 0), 1);
  EXPECT_TRUE(Pending().empty());  // not the screen
}

TEST_F(ScreenChangesTest, TouchingRectanglesMergeAndTooManyBecomeOne) {
  FlipScreen();
  DrawBox(0, 0, 10, 10, MakeColor(1, 1, 1), 1);
  DrawBox(10, 0, 20, 10, MakeColor(1, 1, 1), 1);   // touches the first
  DrawBox(100, 100, 110, 110, MakeColor(1, 1, 1), 1);
  EXPECT_EQ(Pending(), std::vector<PixelRect>({{0, 0, 20, 10}, {100, 100, 10, 10}}));
  for (int i = 0; i < 3; ++i) DrawBox(200 + 50 * i, 300, 210 + 50 * i, 310, MakeColor(1, 1, 1), 1);
  EXPECT_EQ(Pending(), std::vector<PixelRect>({{0, 0, 310, 310}}));
}

}  // namespace
