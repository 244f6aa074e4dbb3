// The click wait, the page wait and hiding the text, driven by input timelines on the
// headless device's virtual clock. Every wait starts at t = 1000; the cases check when it
// returns, how often it flipped, and what the reader saw.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/config.h"
#include "engine/reading_state.h"
#include "engine/scene.h"
#include "reading/startup.h"
#include "engine/pacing.h"
#include "reading/waits.h"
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

constexpr int kWaitStart = 1000;

class WaitTest : public testing::Test {
 protected:
  // Starts the engine with the timeline and lets the clock run to kWaitStart.
  void Start(const std::string& timeline, std::vector<std::pair<int, std::string>> shots = {}) {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", "あ■\n");
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = 20000;  // a wait that never ends fails instead of hanging
    options.shots = std::move(shots);
    ASSERT_EQ(StartHeadless(options), 0);
    ASSERT_LT(Milliseconds(), kWaitStart);
    Delay(kWaitStart - Milliseconds());
    frames_ = HeadlessFrames();
  }
  void TearDown() override { EndKit(); }
  int FlipsSinceStart() const { return HeadlessFrames() - frames_; }

  GameDir game_;
  int frames_ = 0;
};

struct ClickCase {
  const char* name;
  const char* timeline;
  int32_t autoAdvance;
  int minMs, maxMs;  // when ClickWait returns
  int flips;         // -1: not checked
};

// A pass of the click wait pumps, then flips (17 ms), then looks at the input the pumps
// brought, so a press is seen up to two passes (about 40 ms) after it happened; releases
// are seen within a millisecond.
const ClickCase kClickCases[] = {
    {"ShortClickEnds50MsAfterRelease", "1100 down left\n1160 up left\n", 0, 1210, 1215, -1},
    {"HeldButtonEnds500MsAfterThePress", "1100 down left\n", 0, 1600, 1640, -1},
    {"SpaceAdvances", "1100 keydown SPACE\n1130 keyup SPACE\n", 0, 1150, 1190, -1},
    {"LeftCtrlAdvances", "1100 keydown LCTRL\n1130 keyup LCTRL\n", 0, 1150, 1190, -1},
    {"WheelTowardsTheReaderAdvances", "1100 wheel -1\n", 0, 1150, 1190, -1},
    {"ReturnHeldPassesAtOnce", "900 keydown RETURN\n", 0, 1000, 1040, 2},
    {"NumpadEnterHeldPassesAtOnce", "900 keydown NUMPADENTER\n", 0, 1000, 1040, 2},
    {"ShiftHeldOnEntryPassesWithoutFlip", "900 keydown LSHIFT\n", 0, 1000, 1000, 0},
    {"AutoAdvancePassesWithoutFlip", "", 1, 1000, 1000, 0},
    {"BothButtonsAdvanceWithoutHiding",
     "1100 down right\n1101 down left\n1160 up left\n1161 up right\n", 0, 1210, 1215, -1},
    {"InputIgnoredWhileInactive",
     "1050 blur\n1100 down left\n1160 up left\n1300 focus\n1500 down left\n1560 up left\n", 0,
     1610, 1615, -1},
};

class ClickWaitTest : public WaitTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickWaitTest, ReturnsWhenTheReaderAdvances) {
  const ClickCase& c = GetParam();
  Start(c.timeline);
  readerConfig.autoAdvance = c.autoAdvance;
  ClickWait();
  EXPECT_GE(Milliseconds(), c.minMs);
  EXPECT_LE(Milliseconds(), c.maxMs);
  if (c.flips >= 0) {
    EXPECT_EQ(FlipsSinceStart(), c.flips);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickWaitTest, testing::ValuesIn(kClickCases), CaseName());

TEST_F(WaitTest, ReturnHeldPassesEveryClickWaitButNotAPageWait) {
  Start("900 keydown RETURN\n1500 keyup RETURN\n1700 keydown RETURN\n");
  for (int i = 0; i < 5; ++i) ClickWait();
  // Each wait: two presents and three idle pumps.
  EXPECT_NEAR(Milliseconds(), 1000 + 5 * (Frames(2) + 3), kClockSlackMs);
  PageWait();
  EXPECT_EQ(Milliseconds(), 1700) << "the page wait needs the release and a new press";
}

struct PageCase {
  const char* name;
  const char* timeline;
  int minMs, maxMs;  // when PageWait returns
  bool onlyItsOwnFlip = true;  // false: a screen it opened flips too
};

const PageCase kPageCases[] = {
    {"PressThenRelease", "1100 down left\n1160 up left\n", 1160, 1165},
    {"HeldOnEntryReleaseThenPress", "900 down left\n1200 up left\n1400 down left\n", 1400, 1405},
    {"ReturnHeldOnEntryCountsToo", "900 keydown RETURN\n1200 keyup RETURN\n1400 keydown SPACE\n",
     1400, 1405},
    {"SecondKeyWhileOneIsHeld", "1100 keydown SPACE\n1200 keydown RCTRL\n", 1200, 1205},
    {"ShiftIsNotLookedAt", "1100 keydown LSHIFT\n1150 keyup LSHIFT\n1500 down left\n1560 up left\n",
     1560, 1565},
    {"FourNotchesAfter500Ms", "1600 wheel -4\n", 1600, 1605},
    {"NotchesNeverPassBefore500Ms", "1100 wheel -4\n3000 down left\n3060 up left\n", 1500, 1525},
    {"ThreeNotchesAreNotEnough", "1600 wheel -3\n2000 down left\n2060 up left\n", 2060, 2065},
    {"NotchesBeforeTheWaitDoNotCount", "990 wheel -4\n2000 down left\n2060 up left\n", 2060, 2065},
    // The wheel away opens the backlog, which Escape closes again.
    {"WheelAwayDoesNotAdvance",
     "1600 wheel 6\n1900 keydown ESCAPE\n1950 keyup ESCAPE\n3000 down left\n3060 up left\n", 3060,
     3065, false},
    {"OneNotchCountsAfterAPress", "1100 down left\n1200 wheel -1\n", 1200, 1205},
    {"InputIgnoredWhileInactive",
     "1050 blur\n1100 down left\n1160 up left\n1300 focus\n1500 down left\n1560 up left\n", 1560,
     1565},
};

class PageWaitTest : public WaitTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PageWaitTest, ReturnsAfterTwoChangesOfTheHeldInputs) {
  const PageCase& c = GetParam();
  Start(c.timeline);
  PageWait();
  EXPECT_GE(Milliseconds(), c.minMs);
  EXPECT_LE(Milliseconds(), c.maxMs);
  if (c.onlyItsOwnFlip) {
    EXPECT_EQ(FlipsSinceStart(), 1) << "a page wait flips only at its start";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PageWaitTest, testing::ValuesIn(kPageCases), CaseName());

// A press and its release in the same millisecond, at every millisecond of a frame: round
// k presses k ms later in its 201 ms, so each wait starts at another phase of its frames.
// Each press passes exactly one wait: the next wait returns only with the next press.
struct SameMillisecondCase {
  const char* name;
  const char* press;
  const char* release;
  void (*wait)();
};

const SameMillisecondCase kSameMillisecondCases[] = {
    {"ClickWaitClick", "down left", "up left", ClickWait},
    {"ClickWaitSpace", "keydown SPACE", "keyup SPACE", ClickWait},
    {"PageWaitClick", "down left", "up left", PageWait},
    {"PageWaitSpace", "keydown SPACE", "keyup SPACE", PageWait},
};

constexpr int kFrameMs = 17, kRoundMs = 200;
int SameMillisecondPress(int k) { return kWaitStart + 100 + (kRoundMs + 1) * k; }

class SameMillisecondTest : public WaitTest,
                            public testing::WithParamInterface<SameMillisecondCase> {};

TEST_P(SameMillisecondTest, APressOfNoTimeIsHeardOnce) {
  const SameMillisecondCase& c = GetParam();
  std::string timeline;
  for (int k = 0; k <= kFrameMs; ++k) {
    std::string at = std::to_string(SameMillisecondPress(k)) + " ";
    timeline += at + c.press + "\n" + at + c.release + "\n";
  }
  Start(timeline);
  for (int k = 0; k <= kFrameMs; ++k) {
    c.wait();
    EXPECT_GE(Milliseconds(), SameMillisecondPress(k)) << "round " << k;
    EXPECT_LT(Milliseconds(), SameMillisecondPress(k + 1)) << "round " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameMillisecondTest, testing::ValuesIn(kSameMillisecondCases),
                         CaseName());

struct CloseCase {
  const char* name;
  const char* timeline;
  void (*wait)();
};

const CloseCase kCloseCases[] = {
    {"ClickWait", "1100 close\n", ClickWait},
    {"ClickWaitWhileTheButtonIsHeld", "1100 down left\n1200 close\n", ClickWait},
    {"ClickWaitWhileInactive", "1050 blur\n1100 close\n", ClickWait},
    {"PageWaitBeforeAPress", "1100 close\n", PageWait},
    {"PageWaitAfterAPress", "1100 down left\n1200 close\n", PageWait},
    {"PageWaitWhileInactive", "1050 blur\n1100 close\n", PageWait},
};

class CloseTest : public WaitTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, TheCloseButtonEndsTheProgram) {
  Start(GetParam().timeline);
  EXPECT_THROW(GetParam().wait(), ProgramEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseTest, testing::ValuesIn(kCloseCases), CaseName());

uint32_t PixelAt(int picture, int x, int y) {
  uint32_t argb = 0;
  GetPixel(picture, x, y, &argb);
  return argb;
}

void FillBox(int target, int x1, int y1, int x2, int y2, int r, int g, int b) {
  SetDrawTarget(target);
  SetBlendMode(1, 255);
  DrawBox(x1, y1, x2, y2, MakeColor(r, g, b), 1);
}

// The right button in a click wait shows the bare scene until any input, then the screen
// comes back exactly as it was, and the wait goes on.
TEST_F(WaitTest, HidingTheTextShowsTheSceneAndRestoresTheScreen) {
  std::string shot = game_.path() + "/hidden.png";
  Start("1100 down right\n1150 up right\n2000 keydown SPACE\n2050 keyup SPACE\n"
        "3000 down left\n3050 up left\n",
        {{1900, shot}});
  FillBox(scene.sceneScreen, 0, 0, 800, 600, 20, 90, 160);
  FillBox(kBackBuffer, 0, 0, 800, 600, 60, 10, 10);
  FillBox(kBackBuffer, 300, 200, 340, 240, 255, 255, 255);  // a glyph of the page
  const int points[][2] = {{0, 0}, {320, 220}, {799, 599}, {10, 300}};
  uint32_t before[4];
  for (int i = 0; i < 4; ++i) before[i] = PixelAt(kBackBuffer, points[i][0], points[i][1]);

  ClickWait();

  EXPECT_EQ(Milliseconds(), 3100) << "the key that brought the text back did not advance";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(kBackBuffer, points[i][0], points[i][1]), before[i]);
  EXPECT_EQ(DrawTarget(), kBackBuffer);
  int hidden = LoadPicture(shot.c_str(), 0);
  for (auto& p : points) EXPECT_EQ(PixelAt(hidden, p[0], p[1]), 0xFF145AA0u) << p[0] << "," << p[1];
}

TEST_F(WaitTest, UpKeyHidesInAPageWaitToo) {
  Start("1100 keydown UP\n1150 keyup UP\n2000 keydown SPACE\n2050 keyup SPACE\n"
        "3000 down left\n3050 up left\n");
  PageWait();
  EXPECT_EQ(Milliseconds(), 3050);
  // The wait's own flip, one present when the capture leaves the front buffer, and two
  // fades of 33 flips.
  EXPECT_EQ(FlipsSinceStart(), 1 + 1 + 2 * 33);
}

// A page of the player's own closed by a click at the left edge (outside the settings
// panel, anywhere on the help page) opens no system menu there: the click is used up. The
// pointer opens the menu once it has left the strip and come back (at 6000); a click
// outside the menu closes it and the next passes the wait.
struct PageCloseCase {
  const char* name;
  const char* opens;  // the key that opens the page at 1100
};

const PageCloseCase kPageCloseCases[] = {{"SettingsPage", "F2"}, {"HelpPage", "F1"}};

class PageCloseTest : public WaitTest, public testing::WithParamInterface<PageCloseCase> {};

TEST_P(PageCloseTest, TheClickThatClosesAPageAtTheLeftEdgeOpensNoMenu) {
  std::string key = GetParam().opens;
  Start("1100 keydown " + key + "\n1130 keyup " + key + "\n2000 move 30 300\n" +
        "2500 down left\n2560 up left\n5000 move 400 300\n6000 move 30 300\n" +
        "7000 move 400 300\n7100 down left\n7160 up left\n8000 down left\n8060 up left\n");
  ClickWait();
  EXPECT_GE(Milliseconds(), 8000);
  std::string trace = HeadlessTrace();
  size_t menu = trace.find("draw back 0 0 data/system/system_left.png");
  ASSERT_NE(menu, std::string::npos) << "the menu opened at last";
  EXPECT_GE(std::stoi(trace.substr(trace.rfind("t=", menu) + 2)), 6000);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCloseTest, testing::ValuesIn(kPageCloseCases), CaseName());

}  // namespace
