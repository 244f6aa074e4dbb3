// The frame on the headless device: the virtual clock and the idle-pump rule, timeline
// and autoplay input applied at their times, the close button, WaitAnyInput, the wheel's
// remainder, --until, screenshots of presented frames and the fixed local time.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "platform/device/input.h"
#include "platform/kit.h"
#include "platform/work.h"
#include "tests/support/game_fixture.h"

namespace {

// Idle pumps until the clock shows ms.
void PumpUntil(int ms) {
  while (Milliseconds() < ms) PumpMessages();
}

class HeadlessKitTest : public ::testing::Test {
 protected:
  void Start(HeadlessOptions options, bool userClose = false) {
    options.traceToMemory = true;
    UseHeadlessDevice(options);
    EnableUserClose(userClose ? 1 : 0);
    ASSERT_EQ(InitKit(), 0);
  }
  void Start(const std::string& timeline = "") {
    HeadlessOptions options;
    options.inputTimeline = timeline;
    Start(options);
  }
  void TearDown() override {
    EndKit();
    UseWindowDevice();
  }
};

TEST_F(HeadlessKitTest, IdlePumpsCostOneMillisecondAndWorkMakesThemFree) {
  Start();
  EXPECT_EQ(Milliseconds(), 0);
  PumpMessages();  // the first pump follows InitKit's work
  EXPECT_EQ(Milliseconds(), 0);
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(Milliseconds(), 2);
  // A loader pumps once per character with file reads between: no time passes.
  for (int i = 0; i < 100; ++i) {
    kit::NoteWork();
    PumpMessages();
  }
  EXPECT_EQ(Milliseconds(), 2);
  FileSize("nothing");  // file work counts as work
  PumpMessages();
  EXPECT_EQ(Milliseconds(), 2);
}

// A wait for input that looks at the input after each pump and not at the clock lets a
// long idle stretch pass at once; it sees the press at the same time and at the same one
// of its pumps as 1 ms steps would show it, here with two pumps a round as the page
// wait has. A wait that reads the clock still steps by 1 ms.
struct SeenPress {
  int ms, round, pumpOfRound, pumps;
};

SeenPress WaitForPress(bool readsClock) {
  SeenPress seen{0, 0, 0, 0};
  for (int round = 0;; ++round) {
    for (int pump = 0; pump < 2; ++pump) {
      PumpMessages();
      ++seen.pumps;
      if (MouseButtons() & kMouseLeft) return SeenPress{Milliseconds(), round, pump, seen.pumps};
    }
    if (readsClock) Milliseconds();
  }
}

TEST_F(HeadlessKitTest, ALongWaitForInputPassesAtOnceAsTheStepsWould) {
  for (int pressAt : {300, 100000, 100001, 2147483647}) {
    SCOPED_TRACE(pressAt);
    const std::string timeline = std::to_string(pressAt) + " down left\n";
    SeenPress stepped{pressAt, 0, 0, 0};  // the last millisecond is too far to step to
    if (pressAt < INT_MAX) {
      Start(timeline);
      FlipScreen();  // a third of a ms into the clock
      stepped = WaitForPress(true);
      EndKit();
      UseWindowDevice();
    }
    Start(timeline);
    FlipScreen();
    SeenPress jumped = WaitForPress(false);
    EXPECT_EQ(jumped.ms, pressAt);
    EXPECT_EQ(jumped.ms, stepped.ms);
    if (pressAt < INT_MAX) {
      EXPECT_EQ(jumped.pumpOfRound, stepped.pumpOfRound);
    }
    if (pressAt > 100000) {
      EXPECT_LT(jumped.pumps, 400);
    }
    EndKit();
    UseWindowDevice();
  }
}

TEST_F(HeadlessKitTest, PresentsAdvanceBySixtiethsOfASecondWithoutDrift) {
  Start();
  for (int i = 0; i < 3; ++i) FlipScreen();
  EXPECT_EQ(Milliseconds(), 50);
  for (int i = 0; i < 57; ++i) FlipScreen();
  EXPECT_EQ(Milliseconds(), 1000);
  FlipScreen();
  EXPECT_EQ(Milliseconds(), 1016);
  EXPECT_EQ(HeadlessFrames(), 61);
}

// The fixed local time moves on with the virtual clock, across the end of a year.
TEST_F(HeadlessKitTest, ClockOptionFixesTheLocalTimeAtTimeZero) {
  HeadlessOptions options;
  options.clock = "2024-12-31T23:59";
  Start(options);
  DateTime t{};
  ASSERT_EQ(LocalDateTime(&t), 0);
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2024, 12, 31, 23, 59, 0}));
  for (int i = 0; i < 61 * 60; ++i) FlipScreen();  // 61 s
  ASSERT_EQ(LocalDateTime(&t), 0);
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2025, 1, 1, 0, 0, 1}));
}

TEST_F(HeadlessKitTest, DrawingToTheFrontBufferShowsAtOnce) {
  Start();
  ASSERT_EQ(DrawTarget(), kFrontBuffer);
  DrawBox(0, 0, 10, 10, MakeColor(255, 0, 0), 1);
  EXPECT_EQ(HeadlessFrames(), 1);
  SetDrawTarget(kBackBuffer);  // leaving the front buffer presents once
  EXPECT_EQ(HeadlessFrames(), 2);
  DrawBox(0, 0, 10, 10, MakeColor(0, 255, 0), 1);
  EXPECT_EQ(HeadlessFrames(), 2);
}

// The state the input functions report after the clock reached each time.
struct InputAt {
  int ms;
  int x, y, buttons, active, returnKey, wheel, closeRequested;
};

// Pumps to each step's time and compares the whole input state the kit reports then.
template <size_t N>
void ExpectInputs(const InputAt (&steps)[N]) {
  for (const InputAt& step : steps) {
    PumpUntil(step.ms);
    int x = 0, y = 0;
    MousePosition(&x, &y);
    SCOPED_TRACE("at " + std::to_string(step.ms));
    EXPECT_EQ(x, step.x);
    EXPECT_EQ(y, step.y);
    EXPECT_EQ(MouseButtons(), step.buttons);
    EXPECT_EQ(IsWindowActive(), step.active);
    EXPECT_EQ(IsKeyDown(scan::kReturn), step.returnKey);
    EXPECT_EQ(WheelNotches(1), step.wheel);
    EXPECT_EQ(CloseRequested(0), step.closeRequested);
  }
}

TEST_F(HeadlessKitTest, TimelineEventsApplyWhenTheClockReachesThem) {
  Start(
      "# a comment line\n"
      "100 move -20 650   # outside the window\n"
      "200 down left\n"
      "210 down right\n"
      "250 up left\n"
      "300 keydown RETURN\n"
      "400 blur\n"
      "450 focus\n"
      "500 wheel -2\n"
      "600 close\n");
  const InputAt steps[] = {
      {99, 400, 300, 0, 1, 0, 0, 0},  {100, -20, 650, 0, 1, 0, 0, 0},
      {205, -20, 650, 1, 1, 0, 0, 0}, {249, -20, 650, 3, 1, 0, 0, 0},
      {250, -20, 650, 2, 1, 0, 0, 0}, {300, -20, 650, 2, 1, 1, 0, 0},
      {400, -20, 650, 2, 0, 1, 0, 0}, {450, -20, 650, 2, 1, 1, 0, 0},
      {500, -20, 650, 2, 1, 1, -2, 0}, {600, -20, 650, 2, 1, 1, 0, 1},
  };
  ExpectInputs(steps);
  // With user close disabled the window stays: the pump goes on reporting 0.
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(CloseRequested(1), 1);
  EXPECT_EQ(CloseRequested(0), 0);
}

TEST_F(HeadlessKitTest, CloseWithUserCloseEnabledTakesTheWindowAway) {
  HeadlessOptions options;
  options.inputTimeline = "20 close\n";
  Start(options, /*userClose=*/true);
  int result = 0;
  for (int i = 0; i < 100 && result == 0; ++i) result = PumpMessages();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Milliseconds(), 20);
}

// SIGTERM (a desktop logout), SIGINT and SIGHUP are the close button while the kit runs:
// the flag with user close disabled, a gone window with it enabled; after EndKit the
// signal's handling from before comes back.
TEST_F(HeadlessKitTest, AnEndSignalIsTheCloseButton) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (bool userClose : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (userClose ? ", user close" : ""));
      HeadlessOptions options;
      Start(options, userClose);
      ASSERT_EQ(std::raise(signal), 0);
      EXPECT_EQ(PumpMessages(), userClose ? -1 : 0);
      EXPECT_EQ(CloseRequested(1), userClose ? 0 : 1);
      EndKit();
      struct sigaction now {};
      sigaction(signal, nullptr, &now);
      EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
  }
}

TEST_F(HeadlessKitTest, AutoplayClicksAtTheCentreAndCombinesWithTheTimeline) {
  HeadlessOptions options;
  options.autoplayMs = 1000;
  options.inputTimeline = "1500 move 5 6\n";
  Start(options);
  const InputAt steps[] = {
      {999, 400, 300, 0, 1, 0, 0, 0},  {1000, 400, 300, 1, 1, 0, 0, 0},
      {1029, 400, 300, 1, 1, 0, 0, 0}, {1030, 400, 300, 0, 1, 0, 0, 0},
      {1500, 5, 6, 0, 1, 0, 0, 0},     {2000, 400, 300, 1, 1, 0, 0, 0},
      {2030, 400, 300, 0, 1, 0, 0, 0},
  };
  ExpectInputs(steps);
}

TEST_F(HeadlessKitTest, WaitAnyInputWaitsForAReleaseAndThenAPressOrTheCloseButton) {
  Start(
      "0 keydown RETURN\n"
      "100 keyup RETURN\n"
      "300 down right\n"
      "400 up right\n"
      "900 close\n"
      "1200 down left\n");
  PumpMessages();
  ASSERT_EQ(IsKeyDown(scan::kReturn), 1);
  EXPECT_EQ(WaitAnyInput(), 0);
  EXPECT_EQ(Milliseconds(), 300);
  EXPECT_EQ(MouseButtons(), kMouseRight);
  // Nothing more comes but the close button: the wait gives up instead of hanging.
  EXPECT_EQ(WaitAnyInput(), -1);
  EXPECT_EQ(Milliseconds(), 900);
  EXPECT_EQ(CloseRequested(0), 1);
  // The wait that leaves the close button to its caller goes on until the next input.
  EXPECT_EQ(WaitAnyInputOnly(), 0);
  EXPECT_EQ(Milliseconds(), 1200);
  EXPECT_EQ(CloseRequested(0), 1);
}

TEST_F(HeadlessKitTest, WheelNotchesKeepTheRemainder) {
  Start();
  kit::InputState& input = kit::Input();
  input.wheel = 2.5;
  EXPECT_EQ(WheelNotches(0), 2);  // reading without reset keeps everything
  EXPECT_EQ(WheelNotches(1), 2);
  EXPECT_EQ(WheelNotches(1), 0);
  input.wheel += 0.25;
  input.wheel += 0.25;
  EXPECT_EQ(WheelNotches(1), 1);
  for (int i = 0; i < 10; ++i) input.wheel -= 0.1;
  EXPECT_EQ(WheelNotches(1), -1);
  input.wheel -= 0.5;
  EXPECT_EQ(WheelNotches(1), 0);
  input.wheel -= 0.5;
  EXPECT_EQ(WheelNotches(1), -1);
}

// However far the wheel is turned, the notches saturate at the ends of the int range.
TEST_F(HeadlessKitTest, WheelNotchesSaturate) {
  const std::pair<const char*, int> cases[] = {
      {"0 wheel 2147483647\n0 wheel 2147483647\n", INT_MAX},
      {"0 wheel -2147483648\n0 wheel -2147483648\n0 wheel -1\n", INT_MIN},
      {"0 wheel 2147483647\n0 wheel -2147483648\n", -1},
  };
  for (const auto& [timeline, notches] : cases) {
    Start(timeline);
    PumpMessages();
    EXPECT_EQ(WheelNotches(1), notches) << timeline;
    EXPECT_EQ(WheelNotches(1), 0) << timeline;
    EndKit();
  }
}

TEST_F(HeadlessKitTest, UntilStopsTheRunOnceTheClockPassesIt) {
  HeadlessOptions options;
  options.untilMs = 100;
  Start(options);
  PumpUntil(100);
  EXPECT_EQ(Milliseconds(), 100);
  EXPECT_THROW(PumpMessages(), RunStopped);
  EXPECT_EQ(Milliseconds(), 100);
  PumpMessages();  // after the stop, EndKit and the runner's last steps go on quietly
}

TEST_F(HeadlessKitTest, UntilCutsALongStepAtTheStop) {
  HeadlessOptions options;
  options.untilMs = 100;
  Start(options);
  for (int i = 0; i < 6; ++i) FlipScreen();  // 100 ms
  EXPECT_THROW(FlipScreen(), RunStopped);
  EXPECT_EQ(Milliseconds(), 100);
}

TEST_F(HeadlessKitTest, ShotsShowTheLastFramePresentedAtOrBeforeTheirTime) {
  GameDir dir;
  HeadlessOptions options;
  options.shots = {{1000, "late.png"}, {40, "early.png"}, {50, "exact.png"}};
  Start(options);
  SetDrawTarget(kBackBuffer);  // leaving the front buffer presents once, at 0 ms
  const int colours[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (const auto& c : colours) {  // presented at 16.7, 33.3, 50 and 66.7 ms
    DrawBox(0, 0, 800, 600, MakeColor(c[0], c[1], c[2]), 1);
    FlipScreen();
  }
  EndKit();  // the run ends: shots after its end show its last frame
  UseWindowDevice();
  const std::pair<const char*, uint32_t> expected[] = {
      {"early.png", 0xFF00FF00u}, {"exact.png", 0xFF0000FFu}, {"late.png", 0xFFFFFFFFu}};
  for (const auto& [file, argb] : expected) {
    int picture = LoadPicture(file, 0);
    ASSERT_GE(picture, 0) << file;
    uint32_t pixel = 0;
    GetPixel(picture, 400, 300, &pixel);
    EXPECT_EQ(pixel, argb) << file;
    DeletePicture(picture);
  }
}

}  // namespace
