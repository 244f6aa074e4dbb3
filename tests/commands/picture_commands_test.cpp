// Picture commands: what the surfaces and the screen hold after each background transition
// and after an overlay, checked on pixels.
#include <string>

#include "engine/scene.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/case_name.h"

namespace commands_test {
namespace {

// The frame placeholder paints a 20-pixel border: (5, 5) lies under the frame, (30, 30)
// inside it. Test pictures are 64 x 48, so both points lie on the picture.
const uint32_t kFrameColour = Rgb(200, 180, 40);
const uint32_t kPicture = Rgb(200, 100, 50);
const uint32_t kDimmedPicture = Rgb(200 * 150 / 255, 100 * 150 / 255, 50 * 150 / 255);

class PictureTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    WritePicture("bg000001.jpg", kPicture);
    SetDrawTarget(kBackBuffer);
  }
};

// What a background kind leaves: the flags, and displayScreen and the screen under the
// frame (5, 5) and inside it (30, 30). Every kind puts the bare picture into sceneScreen
// and names it in backgroundFileName.
struct BackgroundCase {
  const char* name;
  const char* cells;
  int32_t dimBefore;
  int32_t dimAfter, frameAfter;
  uint32_t display5, display30;
  uint32_t screen5, screen30;
};

const BackgroundCase kBackgroundCases[] = {
    // "jpg", "jp1" and "jp3" end on the composed scene: dimmed, framed, and on the screen.
    {"Fade", "[bg000001.jpg]", 1, 1, 1, kFrameColour, kDimmedPicture, kFrameColour, kDimmedPicture},
    {"StripWipe", "[bg000001.jp1]", 1, 1, 1, kFrameColour, kDimmedPicture, kFrameColour,
     kDimmedPicture},
    {"SlowFade", "[bg000001.jp3]", 1, 1, 1, kFrameColour, kDimmedPicture, kFrameColour,
     kDimmedPicture},
    // Without dimming the composition is not brought to the screen: the bare picture shows,
    // and the frame waits in displayScreen for the page end.
    {"UndimmedFade", "[bg000001.jpg]", 0, 0, 1, kFrameColour, kPicture, kPicture, kPicture},
    // "jp2" and "jp4" clear both flags and show the bare picture, which displayScreen holds.
    {"Cut", "[bg000001.jp2]", 1, 0, 0, kPicture, kPicture, kPicture, kPicture},
    {"QuickFade", "[bg000001.jp4]", 1, 0, 0, kPicture, kPicture, kPicture, kPicture},
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundTest : public PictureTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, LeavesTheSceneAndTheFlags) {
  const BackgroundCase& c = GetParam();
  scene.dimScene = c.dimBefore;
  scene.frameVisible = 1;
  Run(c.cells);
  EXPECT_EQ(scene.dimScene, c.dimAfter);
  EXPECT_EQ(scene.frameVisible, c.frameAfter);
  EXPECT_STREQ(scene.backgroundFileName.c_str(), "data/bg000001.jpg");
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 30, 30), kPicture));
  EXPECT_TRUE(ColourNear(Pixel(scene.displayScreen, 5, 5), c.display5));
  EXPECT_TRUE(ColourNear(Pixel(scene.displayScreen, 30, 30), c.display30));
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 5, 5), c.screen5));
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 30, 30), c.screen30));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackgroundTest, ::testing::ValuesIn(kBackgroundCases), CaseName());

// A picture smaller than the screen covers only its own rectangle.
TEST_F(PictureTest, SmallPictureKeepsThePreviousOneAroundIt) {
  WritePicture("bgwide01.jpg", Rgb(10, 20, 30), 800, 600);
  Run("[bgwide01.jp2]");
  Run("[bg000001.jp2]");
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 30, 30), kPicture));
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 400, 300), Rgb(10, 20, 30)));
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 400, 300), Rgb(10, 20, 30)));
}

// An overlay lies in sceneScreen and on the screen, not in displayScreen; the background's
// name stays, and sceneScreen is left as the draw target.
TEST_F(PictureTest, OverlayGoesIntoTheSceneOnly) {
  Run("[bg000001.jp2]");
  WriteOverlay("chara001.png", Rgb(0, 0, 255), 10, 10, 40, 40);
  Run("[chara001.jpa]");
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 20, 20), Rgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 50, 20), kPicture)) << "transparent around it";
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 20, 20), Rgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(Pixel(scene.displayScreen, 20, 20), kPicture));
  EXPECT_STREQ(scene.backgroundFileName.c_str(), "data/bg000001.jpg");
  EXPECT_EQ(DrawTarget(), scene.sceneScreen);

  // A second overlay stacks on the first.
  WriteOverlay("chara002.png", Rgb(0, 255, 0), 30, 30, 60, 40);
  Run("[chara002.jpa]");
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 20, 20), Rgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 50, 35), Rgb(0, 255, 0)));
}

// How many presents each transition takes and how long: every step is one present; each
// strip of the wipe also waits 10 ms and pumps once more.
TEST_F(PictureTest, StepsOfEachTransition) {
  WriteOverlay("chara001.png", Rgb(0, 0, 255), 10, 10, 40, 40);
  struct Case {
    const char* cells;
    int presents;
    int otherMs;  // idle pumps and delays
  } cases[] = {
      {"[bg000001.jpg]", 1 + 51 + 1 + 18, 0},      // with the dimmed composition faded in
      {"[bg000001.jp1]", 1 + 34 + 18, 34 * (10 + 1)},
      {"[bg000001.jp2]", 1 + 1, 0},
      {"[bg000001.jp3]", 1 + 255 + 1 + 18, 20},
      {"[chara001.jpa]", 1 + 17 + 1, 0},
      {"[bg000001.jp4]", 1 + 8 + 1 + 1, 0},
  };
  for (const Case& c : cases) {
    scene.dimScene = 1;
    SetDrawTarget(kBackBuffer);
    Run(c.cells);
    EXPECT_EQ(lastFrames_, c.presents) << c.cells;
    EXPECT_NEAR(lastMs_, Frames(c.presents) + c.otherMs, kClockSlackMs) << c.cells;
  }
}

}  // namespace
}  // namespace commands_test
