// Named effects: the screen effects checked on pixels, the flags, and the steps each takes.
// The sound effects are tested with the sound commands.
#include <string>
#include <vector>

#include "commands/command_table.h"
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

// What an effect leaves: the screen, displayScreen, the trace and the presents it took.
struct Outcome {
  std::vector<uint32_t> screen, display;
  std::string trace;
  int presents = 0;
};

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

std::vector<uint32_t> Pixels(int pic) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) pixels.push_back(Pixel(pic, x, y));
  }
  return pixels;
}

// With calm_effects, the effects that flash jump to their last frame: the screen, what the
// next page end shows and the trace are those of the whole effect, reached in one step.
// Every other effect runs as without the setting, present for present.
TEST_F(EffectTest, CalmEffectsEndAtTheSameLastFrame) {
  struct Calmed {
    const char* name;
    int presents;  // the present before the capture, leaving the front buffer, the last step
  } calmed[] = {{"white_02", 1 + 1 + 1}};
  auto runWith = [&](const std::string& cells, int32_t calm) {
    playerSettings.calmEffects = calm;
    Run("[bg000001.jp2]");
    SetDrawTarget(kBackBuffer);
    Outcome outcome;
    outcome.trace = Untimed(Run(cells));
    outcome.presents = lastFrames_;
    outcome.screen = Pixels(kBackBuffer);
    outcome.display = Pixels(scene.displayScreen);
    return outcome;
  };
  for (int32_t i = 0; NamedEffectName(i) != nullptr; ++i) {
    std::string name = NamedEffectName(i), cells = "[" + name + ".com]";
    Outcome whole = runWith(cells, 0), calm = runWith(cells, 1);
    EXPECT_TRUE(calm.screen == whole.screen) << name;
    EXPECT_TRUE(calm.display == whole.display) << name;
    EXPECT_TRUE(calm.trace == whole.trace) << name << ":\n" << calm.trace;
    int presents = whole.presents;
    for (const Calmed& c : calmed) {
      if (name == c.name) presents = c.presents;
    }
    EXPECT_EQ(calm.presents, presents) << name;
  }
  playerSettings.calmEffects = 0;
}

}  // namespace
}  // namespace commands_test
