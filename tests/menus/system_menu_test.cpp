// The system menu on the headless device: the layout table, the settings and their
// markers, config.txt after closing, the picture view, quitting, the return to the title,
// and the menu opened by the waits of the reading loop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/config.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "menus/menus.h"
#include "menus/slot_screens.h"
#include "tests/commands/command_fixture.h"
#include "tests/reading/reading_fixture.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

// Each case clicks, then clicks at (400, 300) at 3000 to close the menu if it is still
// open.
constexpr const char* kCloseLater = "3000 move 400 300\n3000 down left\n3050 up left\n";

// The menu's clock. Opening presents the captured screen and fades in over 32 frames;
// every frame of the fade in and of the open menu is followed by an idle pump (1 ms), and
// so is every frame of the fade back but the last of its 26 + 1. A pass of the open menu
// looks at the button after its frame, so a click is seen at the end of the first pass
// that ends at or after it.
constexpr double kPass = Frames(1) + 1;
constexpr double kFadedIn = kOpenAt + Frames(1 + 32) + 32;
constexpr double kFadeBack = 26 * kPass + Frames(1);

// When the open menu (or the menu again, from faded) sees a press made at t.
double SeenAt(double t, double from = kFadedIn) {
  return from + std::ceil((t - from) / kPass) * kPass;
}

struct EntryCase {
  const char* name;
  const char* clicks;
  double closesAt;     // the fade back begins
  const char* config;  // config.txt after closing
};

// The slot screens' waits pump every millisecond, so their right click is seen at once.
const double kClick2000 = SeenAt(2000), kClick3000 = SeenAt(3000), kSlotScreenLeft = 2990;

const EntryCase kEntryCases[] = {
    {"RightOfTheStripCloses", "2000 move 230 500\n2000 down left\n", kClick2000, "4\r\n0\r\n"},
    {"InNoEntryStaysOpen", "2000 move 229 500\n2000 down left\n2050 up left\n", kClick3000,
     "4\r\n0\r\n"},
    {"Speed1", "2000 move 23 335\n2000 down left\n2050 up left\n", kClick3000, "1\r\n0\r\n"},
    {"Speed2", "2000 move 80 375\n2000 down left\n2050 up left\n", kClick3000, "2\r\n0\r\n"},
    {"Speed3", "2000 move 100 350\n2000 down left\n2050 up left\n", kClick3000, "3\r\n0\r\n"},
    {"Speed8", "2000 move 151 360\n2000 down left\n2050 up left\n", kClick3000, "8\r\n0\r\n"},
    {"Speed30", "2000 move 208 335\n2000 down left\n2050 up left\n", kClick3000,
     "30\r\n0\r\n"},
    {"ClickWaitOff", "2000 move 215 297\n2000 down left\n2050 up left\n", kClick3000,
     "4\r\n1\r\n"},
    {"ClickWaitOffThenOn",
     "2000 move 200 270\n2000 down left\n2050 up left\n2100 move 122 257\n2100 down left\n"
     "2150 up left\n",
     kClick3000, "4\r\n0\r\n"},
    {"PressedOutsideDraggedOntoSpeed2", "2000 move 229 500\n2000 down left\n2100 move 60 340\n",
     kClick3000, "2\r\n0\r\n"},
    // The save and load screens open, and the right button leaves them just before 3000;
    // the menu then closes at once.
    {"SaveCloses", "2000 move 23 140\n2000 down left\n2050 up left\n2990 down right\n",
     kSlotScreenLeft, "4\r\n0\r\n"},
    {"LoadCloses", "2000 move 93 126\n2000 down left\n2050 up left\n2990 down right\n",
     kSlotScreenLeft, "4\r\n0\r\n"},
};

class EntryTest : public MenuTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTest, TheEntriesActInTheirRectangles) {
  const EntryCase& c = GetParam();
  game_.Write("config.txt", "4\r\n0\r\n");
  Start(std::string(c.clicks) + kCloseLater);
  SystemMenu();
  EXPECT_NEAR(Milliseconds(), c.closesAt + kFadeBack, kClockSlackMs);
  EXPECT_EQ(game_.Read("config.txt"), c.config);
  EXPECT_EQ(menuPictures.backup, -1) << "released";
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryTest, testing::ValuesIn(kEntryCases), CaseName());

TEST_F(MenuTest, OpeningAndClosingFadeAndLeaveTheScreenAsItWas) {
  Start(kCloseLater);
  std::vector<uint32_t> before = ScreenPixels();
  SystemMenu();
  // The strip is drawn in the 32 frames of the fade in and in every frame of the open menu;
  // the other frames are the capture's and the 26 + 1 of the fade back.
  int stripFrames = CountTraceLines(TraceSinceStart(), "draw back 0 0 data/system/system_left.png");
  EXPECT_EQ(FlipsSinceStart() - stripFrames, 1 + 27);
  int passes = static_cast<int>(std::lround((kClick3000 - kFadedIn) / kPass));
  EXPECT_EQ(stripFrames, 32 + passes);
  EXPECT_NEAR(Milliseconds(), kClick3000 + kFadeBack, kClockSlackMs);
  EXPECT_TRUE(ScreenPixels() == before);
  EXPECT_EQ(DrawTarget(), kBackBuffer);
}

// Markers are the placeholder marker picture, a yellow 20x20 square, drawn at its
// top-left on the strip.
struct MarkerCase {
  const char* name;
  const char* config;
  int speedMarkerX;      // -1: no speed marker
  int clickWaitMarkerX;
  const char* configAfter;
};

const MarkerCase kMarkerCases[] = {
    {"Speed1WaitOn", "1\r\n0\r\n", 26, 123, "1\r\n0\r\n"},
    {"Speed4WaitOff", "4\r\n1\r\n", 123, 186, "4\r\n1\r\n"},
    {"Speed30", "30\r\n0\r\n", 186, 123, "30\r\n0\r\n"},
    {"Speed5HasNoMarker", "5\r\n0\r\n", -1, 123, "5\r\n0\r\n"},
    {"ClickWait2IsShownAndStoredAs0", "8\r\n2\r\n", 154, 123, "8\r\n0\r\n"},
};

class MarkerTest : public MenuTest, public testing::WithParamInterface<MarkerCase> {};

bool IsMarker(uint32_t argb) { return argb == 0xFFF0F000u; }

TEST_P(MarkerTest, TheMarkersShowTheSettings) {
  const MarkerCase& c = GetParam();
  std::string shot = game_.path() + "/menu.png";
  game_.Write("config.txt", c.config);
  ReadConfig();
  Start(kCloseLater, "あ■\n", {{2000, shot}});
  SystemMenu();
  int open = LoadPicture(shot.c_str(), 0);
  for (int x : {26, 58, 90, 123, 154, 186}) {
    EXPECT_EQ(IsMarker(PixelAt(open, x + 5, 346 + 5)), x == c.speedMarkerX) << x;
  }
  for (int x : {123, 186}) {
    EXPECT_EQ(IsMarker(PixelAt(open, x + 5, 263 + 5)), x == c.clickWaitMarkerX) << x;
  }
  EXPECT_EQ(game_.Read("config.txt"), c.configAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerTest, testing::ValuesIn(kMarkerCases), CaseName());

TEST_F(MenuTest, AChosenSpeedShowsItsMarkerFromTheNextFrame) {
  std::string before = game_.path() + "/before.png", after = game_.path() + "/after.png";
  game_.Write("config.txt", "4\r\n0\r\n");
  Start("2000 move 30 350\n2000 down left\n2010 up left\n" + std::string(kCloseLater), "あ■\n",
        {{1990, before}, {2060, after}});
  SystemMenu();
  EXPECT_TRUE(IsMarker(PixelAt(LoadPicture(before.c_str(), 0), 123 + 5, 351)));
  EXPECT_FALSE(IsMarker(PixelAt(LoadPicture(before.c_str(), 0), 26 + 5, 351)));
  EXPECT_TRUE(IsMarker(PixelAt(LoadPicture(after.c_str(), 0), 26 + 5, 351)));
}

// A missing config.txt is created with "1" at opening; the close writes both settings.
TEST_F(MenuTest, AMissingConfigIsCreatedWithSpeed1) {
  Start(kCloseLater);
  std::remove("config.txt");
  readerConfig.textSpeed = 8;
  SystemMenu();
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_EQ(game_.Read("config.txt"), "1\r\n0\r\n");
}

TEST_F(MenuTest, TheButtonHeldOnOpeningActsAtOnce) {
  Start("900 move 30 350\n900 down left\n1700 move 400 300\n1750 up left\n");
  SystemMenu();
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_NEAR(Milliseconds(), SeenAt(1700) + kFadeBack, kClockSlackMs)
      << "the drag right of the strip closed it";
}

// The view waits for any input (a close ends the program from here: the resume table of
// the own slots' test covers it).
TEST_F(MenuTest, ThePictureViewShowsTheBareSceneUntilAnyInput) {
  std::string shot = game_.path() + "/view.png";
  Start("2000 move 30 220\n2000 down left\n2050 up left\n"
        "3000 keydown SPACE\n3050 keyup SPACE\n4000 move 400 300\n4000 down left\n"
        "4050 up left\n",
        "あ■\n", {{2900, shot}});
  FillBox(scene.sceneScreen, 0, 0, 800, 600, 20, 90, 160);
  SystemMenu();
  // The view fades in over 33 frames at the entry's click, waits for the key at 3000 and
  // fades back over 33; then the menu's passes run on until the click at 4000.
  double viewLeft = 3000 + Frames(33);
  EXPECT_NEAR(Milliseconds(), SeenAt(4000, viewLeft) + kFadeBack, kClockSlackMs)
      << "the view came back to the open menu";
  EXPECT_EQ(PixelAt(LoadPicture(shot.c_str(), 0), 400, 300), 0xFF145AA0u);
}

// Quitting ends the program with code 0 and keeps nothing changed in this opening.
TEST_F(MenuTest, QuitAfterYesEndsWithoutWritingTheConfig) {
  game_.Write("config.txt", "4\r\n0\r\n");
  Start("2000 move 30 350\n2000 down left\n2050 up left\n"
        "2100 move 40 470\n2100 down left\n2150 up left\n"
        "2600 move 300 330\n2600 down left\n2650 up left\n");
  try {
    SystemMenu();
    ADD_FAILURE() << "the menu returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
  }
  EXPECT_EQ(game_.Read("config.txt"), "4\r\n0\r\n");
  EXPECT_EQ(CountTraceLines(TraceSinceStart(), "\"　　終了しますか？\""), 1);
}

// No, answered with the button held until the dialog has faded out, is a press right of
// the strip: the menu closes.
TEST_F(MenuTest, NoWithTheButtonStillHeldClosesTheMenu) {
  Start("2000 move 40 470\n2000 down left\n2050 up left\n2600 move 500 330\n2600 down left\n");
  SystemMenu();
  // Answered at 2600, the dialog fades out over 9 frames; the next pass of the menu closes.
  EXPECT_NEAR(Milliseconds(), 2600 + Frames(9) + kPass + kFadeBack, kClockSlackMs);
  EXPECT_EQ(CountTraceLines(TraceSinceStart(), "file-write config.txt"), 1);
}

TEST_F(MenuTest, AGoneWindowEndsTheProgramFromTheMenu) {
  Start("");
  EndKit();
  EXPECT_THROW(SystemMenu(), ProgramEnd);
}

// ---- Back to the title ------------------------------------------------------------------

constexpr const char* kTitleClicks =
    "2000 move 40 430\n2000 down left\n2050 up left\n2600 move 300 330\n2600 down left\n"
    "2650 up left\n";

// A start script much longer than the one running: the whole of it must come back.
std::string LongTitleScript() {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "た";
  return text + "■\n";
}

TEST_F(MenuTest, BackToTheTitleReloadsTheWholeStartScriptOnABlackScreen) {
  Start(kTitleClicks, LongTitleScript());
  game_.WriteScript("000_0002.txt", "次■\n");
  game_.Write("data/BGM_0001.wav", commands_test::MakeWav(5000));
  game_.Write("data/voice.wav", commands_test::MakeWav(5000));
  ASSERT_TRUE(LoadScript("data/000_0002.txt", false));
  loadedScript.scriptFileName.Set("data/000_0002.txt");
  pageRecord.pageCount = 3;
  pageRecord.pageStartHistory[2] = 1;
  pageRecord.pageStartHistory[3] = 2;
  reading.readPos = 3;
  channels.bgmHandle = LoadSound("data/BGM_0001.wav", 3, -1);
  channels.voiceHandle = LoadSound("data/voice.wav", 3, -1);
  PlaySound(channels.bgmHandle, kPlayLoop, 1);
  PlaySound(channels.voiceHandle, kPlayBackground, 1);
  FillBox(scene.textLayer, 100, 100, 140, 140, 255, 255, 255);
  int closedFrames = 0;

  SystemMenu();
  closedFrames = HeadlessFrames();

  EXPECT_EQ(loadedScript.cellCount - 1, 402);
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0001.txt");
  EXPECT_EQ(reading.restartPage, 1);
  EXPECT_EQ(pageRecord.pageCount, 1);
  EXPECT_EQ(pageRecord.pageStartPos, 1);
  EXPECT_EQ(pageRecord.pageStartHistory[2], 0);
  EXPECT_EQ(pageRecord.pageStartHistory[3], 0);
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 0) << "the music stops";
  EXPECT_EQ(IsSoundPlaying(channels.voiceHandle), 1) << "the voice goes on at volume 0";
  EXPECT_FALSE(HasInk(scene.textLayer, 0, 0, 800, 600));
  EXPECT_FALSE(HasInk(scene.displayScreen, 0, 0, 800, 600));
  EXPECT_EQ(PixelAt(kBackBuffer, 400, 300), 0xFF000000u) << "no fade back over the black";
  EXPECT_EQ(game_.Read("config.txt"), "1\r\n0\r\n");
  std::string trace = TraceSinceStart();
  EXPECT_EQ(CountTraceLines(trace, "file-open data/000_0001.txt ok"), 1);
  FlipScreen();
  EXPECT_EQ(HeadlessFrames(), closedFrames + 1);
}

// The whole way through the reading loop: the title script starts again from its first
// cell, with an empty backlog.
TEST_F(ReadingTest, BackToTheTitleRestartsTheStartScript) {
  options_ = StopAt(20000,
                    "3000 move 30 430\n4000 down left\n4050 up left\n"
                    "4600 move 300 330\n4600 down left\n4650 up left\n");
  StartWith("一二三▲四■\n", "1\r\n0\r\n");
  Read();
  int firstChars = 0;
  for (const TraceDraw& d : TraceDraws(trace_)) {
    if (d.body.rfind("text " + Target(scene.textLayer), 0) == 0 &&
        d.body.find("\"一\"") != std::string::npos) {
      ++firstChars;
    }
  }
  EXPECT_EQ(firstChars, 2) << "the first character drawn again after the title";
  EXPECT_EQ(pageRecord.pageCount, 2) << "only the new page is recorded";
  EXPECT_EQ(pageRecord.pageStartHistory[2], 1);
}

// ---- Opened by the waits ------------------------------------------------------------------

// The save entry opens the save screen, the right button leaves it and the menu closes;
// with the pointer still in the strip, the wait opens the menu again.
TEST_F(ReadingTest, TheMenuOpensAgainWhileThePointerStaysInTheStrip) {
  options_ = StopAt(8000,
                    "2000 move 30 150\n3000 down left\n3050 up left\n"
                    "3500 down right\n3550 up right\n"
                    "5000 move 400 300\n5000 down left\n5050 up left\n");
  StartWith("一▲二■\n", "1\r\n0\r\n");
  Read();
  EXPECT_EQ(CountTraceLines(trace_, "file-write config.txt"), 2) << trace_;
}

// ---- One reset ----------------------------------------------------------------------------

// A run stopped inside the system menu and one stopped inside the backlog leave their
// screens' state set; the next run starts from the first values and plays like a fresh one.
TEST(MenuReset, ARunAfterRunsEndedInTheMenuAndTheBacklogPlaysLikeAFreshOne) {
  GameDir game;
  game.WriteSystemPictures();
  game.Write("config.txt", "1\r\n0\r\n");
  game.WriteScript("000_0001.txt", "一二三▲四五△六■\n");
  auto run = [](int untilMs, const std::string& timeline) {
    HeadlessOptions options;
    options.untilMs = untilMs;
    options.autoplayMs = timeline.empty() ? 700 : 0;
    options.inputTimeline = timeline;
    return RunHeadless(options);
  };
  HeadlessRun fresh = run(6000, "");

  ASSERT_EQ(run(2500, "1500 move 30 300\n").code, 3);
  ASSERT_NE(menuPictures.backup, -1) << "stopped with the menu open";
  ASSERT_EQ(run(2500, "1500 keydown RIGHT\n").code, 3);
  HeadlessRun again = run(6000, "");

  EXPECT_EQ(again.code, fresh.code);
  EXPECT_EQ(again.frames, fresh.frames);
  EXPECT_EQ(again.trace, fresh.trace);
  EXPECT_EQ(menuPictures.backup, -1);
}

}  // namespace
