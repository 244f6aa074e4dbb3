// Named effects: the screen effects checked on pixels, the flags, and the steps each takes.
// The sound effects are tested with the sound commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "engine/pacing.h"
#include "engine/player_settings.h"
#include "engine/scene.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

class EffectTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    WritePicture("bg000001.jpg", Rgb(200, 100, 50), 800, 600);
    SetDrawTarget(kBackBuffer);
    Run("[bg000001.jp2]");
  }
};

// The fades to a colour and the two black wipes leave displayScreen one solid colour, which
// every later page end shows, and keep the scene, its name and the flags.
TEST_F(EffectTest, ScreenEffectsLeaveDisplayScreenSolid) {
  struct Case {
    const char* cells;
    uint32_t display;  // displayScreen afterwards
    int target;        // draw target left
  } cases[] = {
      {"[white_01.com]", Grey(255), -1},
      {"[white_02.com]", Grey(251), -1},  // drawn with the fade's last opacity
      {"[black_01.com]", Grey(0), kBackBuffer},
      {"[black_02.com]", Grey(0), kBackBuffer},
      {"[fill_blk.com]", Grey(0), -1},
      {"[curtain1.com]", Grey(0), kBackBuffer},
  };
  for (const Case& c : cases) {
    Run("[bg000001.jp2]");
    Run(c.cells);
    EXPECT_EQ(DrawTarget(), c.target == -1 ? scene.displayScreen : c.target) << c.cells;
    EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 400, 300), Rgb(200, 100, 50))) << c.cells;
    EXPECT_STREQ(scene.backgroundFileName.c_str(), "data/bg000001.jpg");
    EXPECT_EQ(scene.dimScene, 0);
    EXPECT_EQ(scene.frameVisible, 0);
    // What the next page end shows.
    FadeInDisplayScreen();
    EXPECT_EQ(Pixel(kBackBuffer, 400, 300), c.display) << c.cells;
    EXPECT_EQ(Pixel(kBackBuffer, 0, 0), c.display) << c.cells;
  }
}

// What the screen shows at the end of each effect.
TEST_F(EffectTest, ScreenAfterTheFades) {
  struct Case {
    const char* cells;
    uint32_t screen;
  } cases[] = {
      {"[white_01.com]", Grey(255)},
      {"[black_01.com]", Grey(0)},
      {"[black_02.com]", Grey(0)},
      {"[curtain1.com]", Grey(0)},
  };
  for (const Case& c : cases) {
    Run("[bg000001.jp2]");
    Run(c.cells);
    EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 400, 300), c.screen)) << c.cells;
  }
  // "white_02" stops at 251 over the picture.
  Run("[bg000001.jp2]");
  Run("[white_02.com]");
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 400, 300), Rgb(254, 253, 252)));
}

// "txtwrite" brings the page's text back over a black screen, 2 pixels right and down.
TEST_F(EffectTest, TextWriteBringsTheTextBackOffsetByTwo) {
  SetDrawTarget(scene.textLayer);
  SetBlendMode(1, 255);
  DrawBox(100, 100, 110, 110, MakeColor(255, 255, 255), 1);
  SetDrawTarget(kBackBuffer);
  Run("[black_02.com]");
  Run("[txtwrite.com]");
  EXPECT_EQ(Pixel(kBackBuffer, 101, 101), Grey(0));
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 102, 102), Grey(255)));
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 111, 111), Grey(255)));
  EXPECT_EQ(Pixel(kBackBuffer, 112, 112), Grey(0));
  EXPECT_EQ(Pixel(scene.textLayer, 105, 105), Grey(255)) << "the text stays in textLayer";
  EXPECT_EQ(DrawTarget(), kBackBuffer);
}

// The flag effects change their flag and nothing else: no present, no drawing.
TEST_F(EffectTest, FlagEffects) {
  struct Case {
    const char* cells;
    int32_t* flag;
    int32_t value;
  } cases[] = {
      {"[frame_on.com]", &scene.frameVisible, 1},    {"[frame_of.com]", &scene.frameVisible, 0},
      {"[bright_d.com]", &scene.dimScene, 1},        {"[bright_u.com]", &scene.dimScene, 0},
      {"[tback_on.com]", &scene.textBackVisible, 1}, {"[tback_of.com]", &scene.textBackVisible, 0},
  };
  uint32_t shown = Pixel(kBackBuffer, 400, 300);
  for (const Case& c : cases) {
    *c.flag = 1 - c.value;
    std::string trace = Run(c.cells);
    EXPECT_EQ(*c.flag, c.value) << c.cells;
    EXPECT_EQ(lastFrames_, 0) << c.cells;
    EXPECT_EQ(trace, "") << c.cells;
  }
  EXPECT_EQ(Pixel(kBackBuffer, 400, 300), shown) << "bright_d does not darken what is shown";
}

// Presents and time of each screen effect, from the back buffer as draw target. Leaving
// the front buffer after a capture presents once; a step that pumps again after its
// present adds an idle pump.
TEST_F(EffectTest, StepsOfEachScreenEffect) {
  struct Case {
    const char* cells;
    int presents;
    int otherMs;  // idle pumps and delays
  } cases[] = {
      {"[white_01.com]", 1 + 1 + 255, 255 + 500},
      {"[white_02.com]", 1 + 1 + 26, 26},
      {"[black_01.com]", 1 + 1 + 51 + 1, 51},
      {"[black_02.com]", 0 + 1 + 17 + 1, 17},  // no present before the capture
      {"[fill_blk.com]", 1 + 1 + 101, 101 * (1 + 20) + 500},
      {"[curtain1.com]", 1 + 1 + 96 + 1, 96 + 500 + 500},
      {"[txtwrite.com]", 1 + 5 + 1, 0},
  };
  for (const Case& c : cases) {
    SetDrawTarget(kBackBuffer);
    Run(c.cells);
    EXPECT_EQ(lastFrames_, c.presents) << c.cells;
    EXPECT_NEAR(lastMs_, Frames(c.presents) + c.otherMs, kClockSlackMs) << c.cells;
  }
}

// The trace's lines without their times.
std::string Untimed(const std::string& trace) {
  std::string lines;
  for (size_t at = 0; at < trace.size();) {
    size_t end = trace.find('\n', at);
    size_t text = trace.find(' ', at) + 1;
    lines += trace.substr(text, end + 1 - text);
    at = end + 1;
  }
  return lines;
}

// The largest change of brightness from one frame to the next, from frame `from` on.
double LargestStep(const std::vector<double>& frames, size_t from) {
  double largest = 0;
  for (size_t i = from + 1; i < frames.size(); ++i) {
    largest = std::max(largest, std::fabs(frames[i] - frames[i - 1]));
  }
  return largest;
}

class CalmEffectTest : public EffectTest {
 protected:
  CalmEffectTest() { frameLuminance_ = true; }

  // What the reader sees of cells run after `before`: the largest step of brightness
  // between two frames, the brightness the window ends at, and the untimed trace.
  struct Seen {
    double largestStep = 0, last = 0;
    std::string trace;
  };
  Seen RunWatched(const char* before, const std::string& cells, int32_t calm) {
    SetCalm(0);
    SetDrawTarget(kBackBuffer);
    Run(before);
    SetCalm(calm);
    FlipScreen();
    size_t from = HeadlessFrameLuminance().size() - 1;
    Seen seen;
    seen.trace = Untimed(Run(cells));
    Delay(kArriveMs);
    std::vector<double> frames = HeadlessFrameLuminance();
    seen.largestStep = LargestStep(frames, from);
    seen.last = frames.back();
    return seen;
  }
  void SetCalm(int32_t calm) {
    playerSettings.calmEffects = calm;
    ApplyCalmEffects();
  }
  static constexpr int32_t kArriveMs = 3000;  // time for the window to reach the screen
};

// With calm_effects no frame changes the brightness of the window by more than 1% of the
// way from black to white, whatever the effect, transition or cut; the effect draws what
// it drew without the setting (its trace), and the window ends at the same picture. The
// table printed gives each one's largest step, without and with the setting.
TEST_F(CalmEffectTest, NoFrameChangesBrightnessByMoreThanASmallStep) {
  WritePicture("bg000002.jpg", Grey(255), 800, 600);
  WritePicture("bg000003.jpg", Grey(0), 800, 600);
  WriteOverlay("ov000001.png", Grey(255), 0, 0, 400, 600);
  struct Case {
    const char* before;
    std::string cells;
  };
  std::vector<Case> cases;
  for (int32_t i = 0; NamedEffectName(i) != nullptr; ++i) {
    cases.push_back({"[bg000001.jp2]", std::string("[") + NamedEffectName(i) + ".com]"});
  }
  for (const char* kind : {"jpg", "jp1", "jp2", "jp3", "jp4"}) {
    cases.push_back({"[bg000003.jp2]", std::string("[bg000002.") + kind + "]"});
  }
  cases.push_back({"[bg000003.jp2]", "[ov000001.jpa]"});
  cases.push_back({"[white_02.com]", "[bg000003.jp2]"});
  std::printf("largest step of mean relative luminance, without / with calm effects:\n");
  for (const Case& c : cases) {
    Seen plain = RunWatched(c.before, c.cells, 0), calm = RunWatched(c.before, c.cells, 1);
    std::printf("  %-16s %5.1f%% %5.2f%%\n", c.cells.c_str(), 100 * plain.largestStep,
                100 * calm.largestStep);
    EXPECT_LE(calm.largestStep, 0.01) << c.cells;
    EXPECT_NEAR(calm.last, plain.last, 0.001) << c.cells;
    EXPECT_EQ(calm.trace, plain.trace) << c.cells;
  }
  SetCalm(0);
}

}  // namespace
}  // namespace commands_test
