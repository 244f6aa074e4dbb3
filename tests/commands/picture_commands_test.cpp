// Picture commands: what the surfaces and the screen hold after each background transition
// and after an overlay, checked on pixels.
#include <string>

#include "engine/scene.h"
#include "tests/commands/command_fixture.h"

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

// "jpg" and "jp1" and "jp3" end on the composed scene: dimmed, framed, and on the screen.
TEST_F(PictureTest, FadesEndOnTheDimmedFramedScene) {
  for (const char* kind : {"jpg", "jp1", "jp3"}) {
    Run(std::string("[bg000001.") + kind + "]");
    EXPECT_STREQ(backgroundFileName.c_str(), "data/bg000001.jpg") << kind;
    EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 30, 30), kPicture)) << kind;
    EXPECT_TRUE(ColourNear(Pixel(displayScreen, 30, 30), kDimmedPicture)) << kind;
    EXPECT_TRUE(ColourNear(Pixel(displayScreen, 5, 5), kFrameColour)) << kind;
    EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 30, 30), kDimmedPicture)) << kind;
    EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 5, 5), kFrameColour)) << kind;
    EXPECT_EQ(dimScene, 1);
    EXPECT_EQ(frameVisible, 1);
  }
}

// Without dimming the composition is not brought to the screen: the bare picture shows,
// and the frame waits in displayScreen for the page end.
TEST_F(PictureTest, UndimmedFadeShowsTheBarePicture) {
  dimScene = 0;
  Run("[bg000001.jpg]");
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 5, 5), kPicture));
  EXPECT_TRUE(ColourNear(Pixel(displayScreen, 5, 5), kFrameColour));
  EXPECT_TRUE(ColourNear(Pixel(displayScreen, 30, 30), kPicture));
}

// "jp2" and "jp4" clear both flags and show the bare picture, which displayScreen holds.
TEST_F(PictureTest, CutAndQuickFadeShowTheBarePicture) {
  for (const char* kind : {"jp2", "jp4"}) {
    dimScene = 1;
    frameVisible = 1;
    Run(std::string("[bg000001.") + kind + "]");
    EXPECT_EQ(dimScene, 0) << kind;
    EXPECT_EQ(frameVisible, 0) << kind;
    EXPECT_STREQ(backgroundFileName.c_str(), "data/bg000001.jpg") << kind;
    for (int xy : {5, 30}) {
      EXPECT_TRUE(ColourNear(Pixel(displayScreen, xy, xy), kPicture)) << kind;
      EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, xy, xy), kPicture)) << kind;
    }
  }
}

// A picture smaller than the screen covers only its own rectangle.
TEST_F(PictureTest, SmallPictureKeepsThePreviousOneAroundIt) {
  WritePicture("bgwide01.jpg", Rgb(10, 20, 30), 800, 600);
  Run("[bgwide01.jp2]");
  Run("[bg000001.jp2]");
  EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 30, 30), kPicture));
  EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 400, 300), Rgb(10, 20, 30)));
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 400, 300), Rgb(10, 20, 30)));
}

// An overlay lies in sceneScreen and on the screen, not in displayScreen; the background's
// name stays, and sceneScreen is left as the draw target.
TEST_F(PictureTest, OverlayGoesIntoTheSceneOnly) {
  Run("[bg000001.jp2]");
  WriteOverlay("chara001.png", Rgb(0, 0, 255), 10, 10, 40, 40);
  Run("[chara001.jpa]");
  EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 20, 20), Rgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 50, 20), kPicture)) << "transparent around it";
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 20, 20), Rgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(Pixel(displayScreen, 20, 20), kPicture));
  EXPECT_STREQ(backgroundFileName.c_str(), "data/bg000001.jpg");
  EXPECT_EQ(DrawTarget(), sceneScreen);

  // A second overlay stacks on the first.
  WriteOverlay("chara002.png", Rgb(0, 255, 0), 30, 30, 60, 40);
  Run("[chara002.jpa]");
  EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 20, 20), Rgb(0, 0, 255)));
  EXPECT_TRUE(ColourNear(Pixel(sceneScreen, 50, 35), Rgb(0, 255, 0)));
}

// How many presents each transition takes: every step is one present.
TEST_F(PictureTest, StepsOfEachTransition) {
  WriteOverlay("chara001.png", Rgb(0, 0, 255), 10, 10, 40, 40);
  struct Case {
    const char* cells;
    int presents;
    int minMs;
  } cases[] = {
      {"[bg000001.jpg]", 1 + 51 + 1 + 18, 0},      // with the dimmed composition faded in
      {"[bg000001.jp1]", 1 + 34 + 18, 34 * 10},
      {"[bg000001.jp2]", 1 + 1, 0},
      {"[bg000001.jp3]", 1 + 255 + 1 + 18, 20},
      {"[chara001.jpa]", 1 + 17 + 1, 0},
      {"[bg000001.jp4]", 1 + 8 + 1 + 1, 0},
  };
  for (const Case& c : cases) {
    dimScene = 1;
    SetDrawTarget(kBackBuffer);
    Run(c.cells);
    EXPECT_EQ(lastFrames_, c.presents) << c.cells;
    EXPECT_GE(lastMs_, c.minMs) << c.cells;
  }
}

}  // namespace
}  // namespace commands_test
