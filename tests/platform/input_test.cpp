// The kit's input on the headless device: the latch that keeps a press released within
// one pump (keys, mouse buttons, gamepad buttons), the gamepad's buttons, stick and
// triggers, and timeline events at the last millisecond of the clock.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/case_name.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void Start(const std::string& timeline, int untilMs = -1) {
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = untilMs;
    UseHeadlessDevice(options);
    ASSERT_EQ(InitKit(), 0);
  }
  void TearDown() override {
    EndKit();
    UseWindowDevice();
  }
  // Idle pumps until the clock shows ms.
  static void PumpUntil(int ms) {
    while (Milliseconds() < ms) PumpMessages();
  }
};

// Each way of reading an input, and the timeline words that press and release it.
struct LatchCase {
  const char* name;
  const char* down;
  const char* up;
  int (*read)();
};

const LatchCase kLatchCases[] = {
    {"Key", "keydown SPACE", "keyup SPACE", [] { return IsKeyDown(scan::kSpace); }},
    {"LeftButton", "down left", "up left", [] { return MouseButtons() & kMouseLeft; }},
    {"RightButton", "down right", "up right", [] { return MouseButtons() & kMouseRight; }},
    {"PadButton", "paddown a", "padup a", [] { return PadButtons() & pad::kA; }},
};

std::string Timeline(const LatchCase& c, const std::string& events) {
  std::string text = "0 padadd\n";
  for (size_t at = 0; at < events.size();) {
    size_t end = events.find('\n', at);
    std::string line = events.substr(at, end - at);
    size_t dollar = line.find('$');
    if (dollar != std::string::npos) {
      bool down = line[dollar + 1] == 'D';
      line.replace(dollar, 2, down ? c.down : c.up);
    }
    text += line + "\n";
    at = end + 1;
  }
  return text;
}

class LatchTest : public InputTest, public testing::WithParamInterface<LatchCase> {};

// Pressed and released in one pump: held at the pump, released at the pump after it was
// read, whatever happens between.
TEST_P(LatchTest, APressReleasedWithinOnePumpReadsHeldOnce) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "100 $D\n100 $U\n"));
  PumpUntil(100);
  PumpMessages();  // a second pump before any look: still held
  EXPECT_TRUE(c.read());
  EXPECT_TRUE(c.read()) << "it goes at the next pump, not at the next read";
  PumpMessages();
  EXPECT_FALSE(c.read());
}

// Nothing reads it: it goes once it has waited kLatchMostMs, so it is not left for a
// wait that comes much later.
TEST_P(LatchTest, AnUnreadLatchedPressGoesAfterAWhile) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "100 $D\n100 $U\n"));
  PumpUntil(100 + kit::kLatchMostMs - 1);
  EXPECT_TRUE(c.read());
  EndKit();
  Start(Timeline(c, "100 $D\n100 $U\n"));
  PumpUntil(100 + kit::kLatchMostMs);
  EXPECT_FALSE(c.read());
}

// A press still held reads as it always did; one released a pump later is not latched.
TEST_P(LatchTest, HeldPressesReadAsTheyAre) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "100 $D\n101 $U\n"));
  PumpUntil(100);
  EXPECT_TRUE(c.read());
  PumpMessages();
  EXPECT_FALSE(c.read());
  EndKit();
  Start(Timeline(c, "100 $D\n100 $U\n100 $D\n"));  // down, up, down again: held
  PumpUntil(100);
  EXPECT_TRUE(c.read());
  PumpUntil(110);
  EXPECT_TRUE(c.read());
}

// Released a few pumps after it went down, with nothing reading it meanwhile: it reads
// held once all the same.
TEST_P(LatchTest, APressReleasedBeforeAnyReadReadsHeldOnce) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "100 $D\n105 $U\n"));
  PumpUntil(110);
  EXPECT_TRUE(c.read());
  PumpMessages();
  EXPECT_FALSE(c.read());
}

// A screen forgets the presses as it begins to open and latches those made since once it
// is open: one made and let go while it opened reads held once, however long ago it came;
// one made before the screen began does not.
TEST_P(LatchTest, PressesMadeSinceTheyWereForgottenLatchAgain) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "50 $D\n55 $U\n300 $D\n305 $U\n"));
  PumpUntil(60);
  ForgetInputPresses();
  PumpUntil(60 + kit::kLatchMostMs);
  EXPECT_FALSE(c.read()) << "the press before the forget has gone";
  PumpUntil(1000);
  EXPECT_FALSE(c.read()) << "so has the later one, unread for long";
  LatchPendingPresses();
  EXPECT_TRUE(c.read());
  PumpMessages();
  EXPECT_FALSE(c.read());
  LatchPendingPresses();
  EXPECT_TRUE(c.read()) << "until its press is taken or forgotten";
  ForgetInputPresses();
  PumpMessages();
  LatchPendingPresses();
  EXPECT_FALSE(c.read());
}

// A latched press still waiting when the screen opens is kept as long again from then.
TEST_P(LatchTest, ALatchedPressWaitingAtTheOpeningIsKeptAsLongAgain) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "100 $D\n100 $U\n"));
  PumpUntil(100 + kit::kLatchMostMs - 10);
  LatchPendingPresses();
  PumpUntil(100 + kit::kLatchMostMs + 50);
  EXPECT_TRUE(c.read());
}

// WaitAnyInput sees a quick press too; it counts as seen.
TEST_P(LatchTest, WaitAnyInputSeesAQuickPress) {
  const LatchCase& c = GetParam();
  Start(Timeline(c, "300 $D\n300 $U\n900 close\n"));
  EXPECT_EQ(WaitAnyInput(), 0);
  EXPECT_EQ(Milliseconds(), 300);
  PumpMessages();
  EXPECT_FALSE(c.read());
}

INSTANTIATE_TEST_SUITE_P(Inputs, LatchTest, testing::ValuesIn(kLatchCases), CaseName());

// The left stick pushed past half way is a direction until it is back under a third;
// the triggers likewise; every change of the gamepad's bits is one event.
TEST_F(InputTest, StickAndTriggersReadAsButtons) {
  Start(
      "0 padadd\n"
      "10 padaxis leftx -16383\n"  // under half way: nothing
      "20 padaxis leftx -16384\n"  // left
      "30 padaxis leftx -11000\n"  // still left
      "40 padaxis leftx -10922\n"  // back
      "50 padaxis lefty 32767\n"   // down
      "60 padaxis righttrigger 20000\n"
      "70 padaxis rightx -32768\n"  // the right stick names nothing
      "80 paddown dpup\n"
      "90 padremove\n");
  const std::pair<int, int> steps[] = {
      {10, 0},
      {20, pad::kStickLeft},
      {30, pad::kStickLeft},
      {40, 0},
      {50, pad::kStickDown},
      {60, pad::kStickDown | pad::kRightTrigger},
      {70, pad::kStickDown | pad::kRightTrigger},
      {80, pad::kStickDown | pad::kRightTrigger | pad::kUp},
      {90, 0},
  };
  for (const auto& [ms, bits] : steps) {
    PumpUntil(ms);
    EXPECT_EQ(PadButtons(), bits) << "at " << ms;
  }
}

// The last millisecond of the clock is lived through: its events are delivered, and the
// run stops as the clock leaves it, even when a long step would jump over it.
TEST_F(InputTest, EventsAtTheLastMillisecondAreDelivered) {
  for (int untilMs : {-1, INT_MAX}) {
    Start("2147483647 keydown SPACE\n", untilMs);
    FlipScreen();
    kit::CurrentDevice()->Wait(INT_MAX);  // a long waiting sound would jump over it
    PumpMessages();
    EXPECT_EQ(Milliseconds(), INT_MAX);
    EXPECT_EQ(IsKeyDown(scan::kSpace), 1) << untilMs;
    EXPECT_THROW(for (;;) PumpMessages(), RunStopped);
    EXPECT_EQ(Milliseconds(), INT_MAX);
    EndKit();
  }
}

}  // namespace
