// The reading modes on the headless device's virtual clock: auto mode's delays at the
// waits, held by a voice and paused by the menu; skip through the pages read in an
// earlier run, stopping at the first unread one, or through unread ones when set; the
// click that finishes the page; the mark over the screen; and a game played with every
// mode off, which goes exactly as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/pacing.h"
#include "engine/player_settings.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "reading/startup.h"
#include "reading/waits.h"
#include "platform/kit.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/player_file.h"
#include "tests/support/case_name.h"

namespace {

using commands_test::MakeWav;

// What the reading told its observer: the event, the page being read and the time.
struct Seen {
  ReadingEvent event;
  int32_t page;  // 0 for the first page of the script
  int ms;
  std::string script;
};
std::vector<Seen> seen;

void Watch(ReadingEvent event) {
  seen.push_back({event, pageRecord.pageCount - 2, Milliseconds(), loadedScript.scriptFileName.c_str()});
}

// The times of the trace lines that contain part.
std::vector<int> TimesOf(const std::string& trace, const std::string& part) {
  std::vector<int> times;
  for (size_t at = trace.find(part); at != std::string::npos; at = trace.find(part, at + 1)) {
    size_t line = trace.rfind("\nt=", at);
    line = line == std::string::npos ? 2 : line + 3;
    times.push_back(std::stoi(trace.substr(line)));
  }
  return times;
}

class ModesTest : public testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    readingObserver = Watch;
  }
  void TearDown() override {
    readingObserver = nullptr;
    EndKit();
  }

  // The engine started with the timeline, its clock run on to 1000 ms.
  void StartWaiting(const std::string& timeline, std::vector<std::pair<int, std::string>> shots = {}) {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", "あ■\n");
    game_.Write("data/vo000001.wav", MakeWav(700));
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = 60000;
    options.shots = std::move(shots);
    ASSERT_EQ(StartHeadless(options), 0);
    Delay(1000 - Milliseconds());
  }

  // The time the last wait began to wait, as its observer saw it.
  int WaitBegan() const { return seen.empty() ? -1 : seen.back().ms; }

  GameDir game_;
};

// ---- Auto mode ----------------------------------------------------------------------------

struct AutoCase {
  const char* name;
  void (*wait)();
  int32_t characters;   // drawn since the last wait
  int32_t msPerCharacter;
  int delayMs;
  int passMs;           // how often the wait looks: a click wait once a frame and two pumps
};

const AutoCase kAutoCases[] = {
    {"ClickWaitWithoutText", ClickWait, 0, 60, 1000, 19},
    {"ClickWaitAfterTenCharacters", ClickWait, 10, 60, 1600, 19},
    {"PageWaitAfterFortyCharacters", PageWait, 40, 60, 3400, 1},
    {"FullPageAtTheQuickPace", PageWait, 320, 30, 10600, 1},
    {"FullPageAtTheSlowPace", PageWait, 320, 120, 39400, 1},
};

class AutoDelayTest : public ModesTest, public testing::WithParamInterface<AutoCase> {};

// The delay counts from the moment the wait has shown its page; the wait goes on the first
// time it looks after the delay.
TEST_P(AutoDelayTest, GoesOnAfterOneSecondAndTheCharactersTime) {
  const AutoCase& c = GetParam();
  StartWaiting("");
  readingModes.autoMode = true;
  readingModes.charsSinceWait = c.characters;
  playerSettings.autoMsPerCharacter = c.msPerCharacter;
  c.wait();
  int waited = Milliseconds() - WaitBegan();
  EXPECT_GE(waited, c.delayMs);
  EXPECT_LE(waited, c.delayMs + c.passMs);
  EXPECT_EQ(readingModes.charsSinceWait, 0) << "the next wait counts anew";
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoDelayTest, testing::ValuesIn(kAutoCases), CaseName());

TEST_F(ModesTest, AClickDuringTheDelayGoesOnAtOnce) {
  StartWaiting("1300 down left\n1330 up left\n");
  readingModes.autoMode = true;
  PageWait();
  EXPECT_EQ(Milliseconds(), 1330);
}

// A voice still playing when the wait begins holds the delay until its end.
TEST_F(ModesTest, AVoiceHoldsTheDelayUntilItEnds) {
  StartWaiting("");
  readingModes.autoMode = true;
  LoadChannel(channels.voiceHandle, "data/vo000001.wav");
  int voiceStart = Milliseconds();
  PlayVoice(kPlayBackground);
  PageWait();
  EXPECT_NEAR(Milliseconds(), voiceStart + 700 + 1000, kClockSlackMs);
}

// The time the system menu stays open does not count: it opens as the pointer enters the
// strip at 1200 and ends with the config it writes as it closes.
TEST_F(ModesTest, TheMenuPausesTheDelay) {
  StartWaiting("1200 move 20 300\n2000 move 400 300\n2100 down left\n2130 up left\n");
  readingModes.autoMode = true;
  PageWait();
  std::vector<int> closed = TimesOf(HeadlessTrace(), "file-write config.txt");
  ASSERT_FALSE(closed.empty());
  int openMs = closed.back() - 1200;
  EXPECT_GT(openMs, 1000);
  EXPECT_NEAR(Milliseconds() - WaitBegan(), 1000 + openMs, 2 * kClockSlackMs);
}

struct AutoKey {
  const char* name;
  const char* timeline;
};

const AutoKey kAutoKeys[] = {
    {"KeyA", "0 keydown A\n3000 keyup A\n"},
    {"GamepadY", "0 padadd\n0 paddown y\n3000 padup y\n"},
};

class AutoKeyTest : public ModesTest, public testing::WithParamInterface<AutoKey> {};

// A waiting voice in the story plays to its end before the click wait after it begins;
// auto mode, switched on while the first character was drawn, then waits its delay for
// that one character and goes on.
TEST_P(AutoKeyTest, AutoModeInAStoryWithAWaitingVoice) {
  game_.WriteSystemPictures();
  game_.Write("data/vo000001.wav", MakeWav(700));
  game_.WriteScript("000_0001.txt", "あ[vo000001.wav]▲い■\n");
  HeadlessOptions options;
  options.inputTimeline = GetParam().timeline;
  options.untilMs = 8000;
  HeadlessRun run = RunHeadless(options);
  std::vector<int> played = TimesOf(run.trace, "sound-play data/vo000001.wav 0");
  std::vector<int> next = TimesOf(run.trace, "\"い\"");
  ASSERT_EQ(played.size(), 1u) << run.trace;
  ASSERT_FALSE(next.empty()) << "auto mode went on";
  int began = played[0] + 700 + 17;  // the voice, then the wait's own present
  EXPECT_GE(next[0], began + 1060 - 1);
  EXPECT_LE(next[0], began + 1060 + 19);
}

INSTANTIATE_TEST_SUITE_P(Keys, AutoKeyTest, testing::ValuesIn(kAutoKeys), CaseName());

// ---- The mark ---------------------------------------------------------------------------

constexpr int kMarkX = 20, kMarkY = 557;  // inside the mark's plate

uint32_t PixelAt(int picture, int x, int y) {
  uint32_t argb = 0;
  GetPixel(picture, x, y, &argb);
  return argb;
}

// A switches auto mode on in a wait; the mark shows in the presented frames only: the
// screen buffer, textLayer and what the menu captures hold none of it. A again takes it
// away.
TEST_F(ModesTest, TheMarkLiesOverThePresentedFramesOnly) {
  std::string on = game_.path() + "/on.png", off = game_.path() + "/off.png";
  StartWaiting("1100 keydown A\n1130 keyup A\n2500 keydown A\n2530 keyup A\n"
               "3000 down left\n3030 up left\n",
               {{1500, on}, {2800, off}});
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(0, 0, 800, 600, MakeColor(255, 255, 255), 1);
  ClickWait();  // auto mode goes on at 2100+
  EXPECT_TRUE(readingModes.autoMode);
  ClickWait();  // A again at 2500; the click at 3000 ends it
  EXPECT_FALSE(readingModes.autoMode);
  int shownOn = LoadPicture(on.c_str(), 0), shownOff = LoadPicture(off.c_str(), 0);
  ASSERT_GE(shownOn, 0);
  EXPECT_NE(PixelAt(shownOn, kMarkX, kMarkY), 0xFFFFFFFFu) << "the mark in the margin";
  EXPECT_EQ(PixelAt(shownOn, 100, kMarkY), 0xFFFFFFFFu) << "only in the margin";
  EXPECT_EQ(PixelAt(shownOn, 20, 580), 0xFFFFFFFFu) << "clear of the frame's ornament";
  EXPECT_EQ(PixelAt(shownOff, kMarkX, kMarkY), 0xFFFFFFFFu) << "gone once auto mode is off";
}

// The mark is hidden while a screen is open over the reading (here the settings page,
// whose blurred backdrop of a white screen is white where the mark lies), and comes back
// when it closes.
TEST_F(ModesTest, TheMarkIsHiddenUnderAScreen) {
  std::string at = game_.path() + "/";
  StartWaiting("1100 keydown A\n1130 keyup A\n2000 keydown F2\n2030 keyup F2\n"
               "3000 keydown ESCAPE\n3030 keyup ESCAPE\n",
               {{1500, at + "before.png"}, {2500, at + "open.png"}, {3500, at + "after.png"}});
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(0, 0, 800, 600, MakeColor(255, 255, 255), 1);
  while (Milliseconds() < 4000) ClickWait();  // auto mode passes each after a second
  EndKit();
  for (const char* name : {"before.png", "open.png", "after.png"}) {
    int shot = LoadPicture((at + name).c_str(), 0);
    bool marked = PixelAt(shot, kMarkX, kMarkY) != 0xFFFFFFFFu;
    EXPECT_EQ(marked, std::string(name) != "open.png") << name;
  }
}

TEST_F(ModesTest, TheScreenBufferNeverHoldsTheMark) {
  StartWaiting("1100 keydown A\n1130 keyup A\n");
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(0, 0, 800, 600, MakeColor(255, 255, 255), 1);
  ClickWait();
  ASSERT_TRUE(readingModes.autoMode);
  FlipScreen();
  EXPECT_EQ(PixelAt(kFrontBuffer, kMarkX, kMarkY), 0xFFFFFFFFu);
  EXPECT_FALSE(PixelAt(scene.textLayer, kMarkX, kMarkY) != 0);
}

// ---- Skip -------------------------------------------------------------------------------

// Pages of one line each, the last ending the text.
std::string Pages(int count) {
  std::string script;
  for (int page = 1; page <= count; ++page) {
    script += "ページのはじまり" + std::string(page == count ? "■" : "") + std::string(16, '\n');
  }
  return script;
}
std::string SixPages() { return Pages(6); }

class SkipTest : public ModesTest {
 protected:
  // The first run reads pages 0 to 2 (three clicks) and closes the window on page 3,
  // which leaving marks too.
  void ReadThreePages() {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", SixPages());
    game_.Write("player.txt", "save_on_quit 0\n");  // no question at the second start
    HeadlessOptions options;
    options.inputTimeline =
        "3000 down left\n3050 up left\n5000 down left\n5050 up left\n"
        "7000 down left\n7050 up left\n9000 close\n";
    options.untilMs = 20000;
    ASSERT_EQ(RunHeadless(options).code, 0);
    seen.clear();
  }

  HeadlessRun Run(const std::string& timeline) {
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = 20000;
    return RunHeadless(options);
  }

  // The pages at which a page wait waited, in order.
  std::vector<int32_t> WaitedPages() const {
    std::vector<int32_t> pages;
    for (const Seen& s : seen) {
      if (s.event == ReadingEvent::kPageWait) pages.push_back(s.page);
    }
    return pages;
  }
};

TEST_F(SkipTest, TheFirstRunMarksThePagesItFinished) {
  ReadThreePages();
  EXPECT_EQ(game_.Read("read_marks.txt"),
            "horozukimi read marks 1\r\ndata/000_0001.txt 4 0f\r\n");
  EXPECT_EQ(HeadlessTrace().find("read_marks"), std::string::npos);
}

struct SkipKey {
  const char* name;
  const char* timeline;
};

const char kHeldBack[] = "\"未読のため停止\"";

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The timeline with every time ms later.
std::string Later(const std::string& timeline, int ms) {
  std::string later;
  size_t at = 0;
  while (at < timeline.size()) {
    size_t space = timeline.find(' ', at), end = timeline.find('\n', at);
    later += std::to_string(std::stoi(timeline.substr(at, space - at)) + ms);
    later += timeline.substr(space, end + 1 - space);
    at = end + 1;
  }
  return later;
}

const SkipKey kSkipKeys[] = {
    {"SwitchedOnWithS", "0 keydown S\n150 keyup S\n"},
    {"HeldWithTab", "0 keydown TAB\n15000 keyup TAB\n"},
    {"HeldWithTheRightTrigger",
     "0 padadd\n0 padaxis righttrigger 32767\n15000 padaxis righttrigger 0\n"},
};

class SkipKeyTest : public SkipTest, public testing::WithParamInterface<SkipKey> {};

// The second run skips the four pages read and waits at page 4, the first unread one,
// saying why it stopped.
TEST_P(SkipKeyTest, StopsAtTheFirstUnreadPageOfASecondRun) {
  ReadThreePages();
  HeadlessRun run = Run(GetParam().timeline);
  EXPECT_EQ(run.code, 3);
  ASSERT_EQ(WaitedPages(), std::vector<int32_t>{4}) << run.trace;
  EXPECT_LT(seen.back().ms, 1500) << "four pages went by in a moment";
  EXPECT_FALSE(readingModes.skipMode);
  EXPECT_EQ(CountOf(run.trace, kHeldBack), 1) << run.trace;
}

// Asked for on a page not read before, skip does not begin: "未読のため停止" shows for a
// moment instead of the mark "スキップ", and the page waits for the reader.
TEST_P(SkipKeyTest, OnAnUnreadPageSaysWhyNothingIsSkipped) {
  game_.WriteSystemPictures();
  game_.WriteScript("000_0001.txt", SixPages());
  std::string timeline = GetParam().timeline;
  HeadlessRun run = Run(Later(timeline, 3000));
  ASSERT_EQ(WaitedPages(), std::vector<int32_t>{0}) << run.trace;
  EXPECT_EQ(CountOf(run.trace, kHeldBack), 1) << run.trace;
  EXPECT_EQ(CountOf(run.trace, "\"スキップ\""), 0) << "no mark";
  EXPECT_FALSE(readingModes.skipMode);
}

INSTANTIATE_TEST_SUITE_P(Keys, SkipKeyTest, testing::ValuesIn(kSkipKeys), CaseName());

// With the setting, skip runs through unread pages to the end of the text, and marks none
// of them read: only the last, where the text ended and skip with it, is left by the end
// of the run.
TEST_F(SkipTest, SkipsUnreadPagesWhenSet) {
  game_.WriteSystemPictures();
  game_.WriteScript("000_0001.txt", SixPages());
  game_.Write("player.txt", "skip_unread 1\n");
  HeadlessRun run = Run("0 keydown S\n150 keyup S\n");
  ASSERT_EQ(WaitedPages(), std::vector<int32_t>{5}) << run.trace;
  EXPECT_LT(seen.back().ms, 2000);
  EXPECT_EQ(game_.Read("read_marks.txt"), "horozukimi read marks 1\r\ndata/000_0001.txt 6 20\r\n");
  EXPECT_EQ(CountOf(run.trace, kHeldBack), 0);
}

// A click while skip runs (through 60 unread pages, each shown once) stops it at the page
// it has reached; skip looks at input as it passes each wait.
TEST_F(SkipTest, InputStopsTheSkip) {
  game_.WriteSystemPictures();
  game_.WriteScript("000_0001.txt", Pages(60));
  game_.Write("player.txt", "skip_unread 1\n");
  HeadlessRun run = Run("0 keydown S\n150 keyup S\n600 down left\n700 up left\n");
  std::vector<int32_t> waited = WaitedPages();
  ASSERT_FALSE(waited.empty()) << run.trace;
  EXPECT_GT(waited.front(), 5);
  EXPECT_LT(waited.front(), 50);
  EXPECT_FALSE(readingModes.skipMode);
}

// ---- Read marks that follow the reader -------------------------------------------------

// Two scripts: the first of two pages, its second left by a chain; the second of three.
const char kChainedFirst[] =
    "はじめのページ\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nつぎのページ▲[000_0002.txt]";
std::string ChainedSecond() { return Pages(3); }
// The same with page 1 left at a ▲ after two of its three lines: its text has not ended.
const char kTwoLinesShown[] =
    "はじめのページ\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nいちぎょうめ\nにぎょうめ▲\nさんぎょうめ▲"
    "[000_0002.txt]";

struct LeaveCase {
  const char* name;
  const char* player;    // player.txt
  const char* timeline;  // page 0 is passed at 3000; page 1 (its ▲ at about 3400) is left
  const char* marks;     // the line of 000_0001.txt in read_marks.txt, or "" for none
  const char* first = kChainedFirst;  // the first script
};

const LeaveCase kLeaveCases[] = {
    {"ByAChain", "", "3000 down left\n3050 up left\n4000 down left\n4050 up left\n",
     "data/000_0001.txt 2 03"},
    {"ByTheReturnToTheTitle", "",
     "3000 down left\n3050 up left\n5000 move 30 430\n5700 down left\n5760 up left\n"
     "5770 move 400 300\n7000 move 300 330\n7000 down left\n7060 up left\n",
     "data/000_0001.txt 2 03"},
    {"ByTheQuit", "",
     "3000 down left\n3050 up left\n5000 move 30 470\n5700 down left\n5760 up left\n"
     "5770 move 400 300\n7000 move 300 330\n7000 down left\n7060 up left\n",
     "data/000_0001.txt 2 03"},
    {"ByTheCloseButton", "", "3000 down left\n3050 up left\n5000 close\n",
     "data/000_0001.txt 2 03"},
    // Skip through unread pages marks none, neither at the chain nor at the end of the run.
    {"NotBySkip", "skip_unread 1\n", "0 keydown S\n50 keyup S\n", ""},
    // A page left before its text ended is not read, whichever way it is left.
    {"NotBeforeItsTextEndedByTheCloseButton", "", "3000 down left\n3050 up left\n5000 close\n",
     "data/000_0001.txt 1 01", kTwoLinesShown},
    {"NotBeforeItsTextEndedByTheReturnToTheTitle", "",
     "3000 down left\n3050 up left\n5000 move 30 430\n5700 down left\n5760 up left\n"
     "5770 move 400 300\n7000 move 300 330\n7000 down left\n7060 up left\n",
     "data/000_0001.txt 1 01", kTwoLinesShown},
    {"NotBeforeItsTextEndedByTheQuit", "",
     "3000 down left\n3050 up left\n5000 move 30 470\n5700 down left\n5760 up left\n"
     "5770 move 400 300\n7000 move 300 330\n7000 down left\n7060 up left\n",
     "data/000_0001.txt 1 01", kTwoLinesShown},
};

class LeaveTest : public ModesTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, APageIsMarkedWhenTheReaderLeavesItByAnyWayButSkip) {
  const LeaveCase& c = GetParam();
  game_.WriteSystemPictures();
  game_.WriteScript("000_0001.txt", c.first);
  game_.WriteScript("000_0002.txt", ChainedSecond());
  game_.Write("player.txt", c.player);
  HeadlessOptions options;
  options.inputTimeline = c.timeline;
  options.untilMs = 12000;
  HeadlessRun run = RunHeadless(options);
  std::string marks = game_.Read("read_marks.txt");
  if (*c.marks == 0) {
    EXPECT_EQ(marks.find("000_0001"), std::string::npos) << marks;
  } else {
    EXPECT_NE(marks.find(std::string(c.marks) + "\r\n"), std::string::npos) << marks << run.trace;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, testing::ValuesIn(kLeaveCases), CaseName());

// A page closed after two of its lines is not read: a second run's skip passes page 0 and
// stops on it, at its first wait, saying why.
TEST_F(SkipTest, StopsOnAPageLeftBeforeItsTextEnded) {
  game_.WriteSystemPictures();
  game_.WriteScript("000_0001.txt", kTwoLinesShown);
  game_.WriteScript("000_0002.txt", ChainedSecond());
  game_.Write("player.txt", "save_on_quit 0\n");  // no question at the second start
  Run("3000 down left\n3050 up left\n5000 close\n");
  seen.clear();
  HeadlessRun run = Run("0 keydown S\n150 keyup S\n");
  const Seen* firstWait = nullptr;
  for (const Seen& s : seen) {
    if (s.event == ReadingEvent::kPageWait || s.event == ReadingEvent::kClickWait) {
      firstWait = &s;
      break;
    }
  }
  ASSERT_NE(firstWait, nullptr) << run.trace;
  EXPECT_EQ(firstWait->page, 1);
  EXPECT_EQ(firstWait->script, "data/000_0001.txt");
  EXPECT_EQ(CountOf(run.trace, kHeldBack), 1) << run.trace;
}

// The demo read in part, then again with S at its title: skip passes every page the first
// run showed to its end, through the scripts' last pages (left by chains), and waits first
// at the page the first run was stopped on, whose text had not ended. Read to the end, a second run skips to
// the end.
TEST(ReadMarksFollowTheReader, ASecondRunOfTheDemoSkipsEveryPageTheFirstShowed) {
  namespace fs = std::filesystem;
  for (int firstRunMs : {47000, 120000}) {
    SCOPED_TRACE(firstRunMs);
    GameDir game;
    fs::copy(fs::path(HZ_GAME_DIR) / "data", fs::path(game.path()) / "data",
             fs::copy_options::recursive);
    seen.clear();
    readingObserver = Watch;
    HeadlessOptions options;
    options.autoplayMs = 300;
    options.untilMs = firstRunMs;
    RunHeadless(options);
    ASSERT_FALSE(seen.empty());
    Seen lastShown = seen.back();
    seen.clear();
    options = HeadlessOptions{};
    options.inputTimeline = "2000 keydown S\n2050 keyup S\n";  // during the title's fade
    options.untilMs = 30000;
    RunHeadless(options);
    readingObserver = nullptr;
    const Seen* firstWait = nullptr;
    for (const Seen& s : seen) {
      bool waited = s.event == ReadingEvent::kPageWait || s.event == ReadingEvent::kClickWait;
      if (waited && s.ms > 4000) {
        firstWait = &s;
        break;
      }
    }
    ASSERT_NE(firstWait, nullptr);
    if (firstRunMs == 47000) {
      // Stopped before that page's text had ended (at a wait inside it, or while it was
      // drawn): it is not read, and skip stops on it.
      ASSERT_NE(lastShown.event, ReadingEvent::kPageWait);
      EXPECT_EQ(firstWait->script, lastShown.script);
      EXPECT_EQ(firstWait->page, lastShown.page);
    } else {
      EXPECT_EQ(firstWait->script, "data/000_0004.txt") << "the end of the story";
      EXPECT_TRUE(AtEndOfText());
    }
    EXPECT_LT(firstWait->ms, 10000) << "skipped in a moment";
  }
}

// ---- Keys during fades, effects and pauses ----------------------------------------------

struct KeyDuringCase {
  const char* name;
  const char* script;  // the fade, effect or pause, then あ, which is drawn once it is over
  int pressMs;         // inside it
};

const KeyDuringCase kKeyDuring[] = {
    {"Fade", "[black_02.com]あ▲\n■\n", 200},
    {"Effect", "[curtain1.com]あ▲\n■\n", 1000},
    {"Pause", "★★★★あ▲\n■\n", 1000},
};

struct KeyAct {
  const char* key;
  const char* shows;  // what the trace shows when the key acts
};

const KeyAct kKeyActs[] = {
    {"F1", "\"キーとボタン\""},    {"F2", "\"設定\""},
    {"ESCAPE", "data/system/system_left.png"},
    {"A", "\"オート\""},
    {"S", "\"未読のため停止\""},  // the page was not read before
};

class KeyDuringTest : public testing::TestWithParam<KeyDuringCase> {};

TEST_P(KeyDuringTest, AReaderKeyActsOnceItIsOver) {
  const KeyDuringCase& c = GetParam();
  for (const KeyAct& act : kKeyActs) {
    SCOPED_TRACE(act.key);
    GameDir game;
    game.WriteSystemPictures();
    game.WriteScript("000_0001.txt", c.script);
    HeadlessOptions options;
    options.inputTimeline = std::to_string(c.pressMs) + " keydown " + act.key + "\n" +
                            std::to_string(c.pressMs + 40) + " keyup " + act.key + "\n";
    options.untilMs = 8000;
    HeadlessRun run = RunHeadless(options);
    std::vector<int> over = TimesOf(run.trace, "main \"あ\"");
    std::vector<int> acted;
    for (int ms : TimesOf(run.trace, act.shows)) {
      if (ms > c.pressMs) acted.push_back(ms);
    }
    ASSERT_FALSE(over.empty()) << run.trace;
    ASSERT_FALSE(acted.empty()) << "the key was lost";
    EXPECT_GE(acted.front(), over.front());
    EXPECT_LT(acted.front(), over.front() + 200);
  }
}

INSTANTIATE_TEST_SUITE_P(During, KeyDuringTest, testing::ValuesIn(kKeyDuring), CaseName());

// ---- The click that finishes the page ---------------------------------------------------

struct FinishCase {
  const char* name;
  const char* player;    // player.txt, or null
  const char* timeline;  // a click at 200 ms
  bool finished;         // the rest of the text came at once with the click
};

const char kClickAt200[] = "200 down left\n230 up left\n";
const FinishCase kFinishCases[] = {
    {"OffByDefault", nullptr, kClickAt200, false},
    {"OnInPlayerTxt", "click_finishes_page 1\r\n", kClickAt200, true},
    {"ReturnToo", "click_finishes_page 1\r\n", "200 keydown RETURN\n230 keyup RETURN\n", true},
    {"GamepadAToo", "click_finishes_page 1\r\n", "0 padadd\n200 paddown a\n230 padup a\n",
     true},
};

class FinishTest : public ModesTest, public testing::WithParamInterface<FinishCase> {};

// Thirty characters at one a frame, then ▲; a click at 200 ms, while they are drawn.
TEST_P(FinishTest, AClickWhileTextIsDrawn) {
  game_.WriteSystemPictures();
  game_.WriteScript("000_0001.txt", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ▲ま■\n");
  if (GetParam().player) game_.Write("player.txt", GetParam().player);
  HeadlessOptions options;
  options.inputTimeline = GetParam().timeline;
  options.untilMs = 5000;
  HeadlessRun run = RunHeadless(options);
  ASSERT_EQ(seen.size(), 2u) << run.trace;  // the page began, the click wait
  ASSERT_EQ(seen[1].event, ReadingEvent::kClickWait);
  int drawing = seen[1].ms - seen[0].ms;
  if (GetParam().finished) {
    EXPECT_LT(seen[1].ms, 260) << "at once after the click";
  } else {
    EXPECT_GE(drawing, 29 * 16) << "a character a frame";
  }
  EXPECT_EQ(TimesOf(run.trace, "\"ま\"").size(), 0u) << "the click did not pass the wait";
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishTest, testing::ValuesIn(kFinishCases), CaseName());

// ---- Every mode off ---------------------------------------------------------------------

// The demo game played with autoplay: a player.txt of the first values and read marks of
// every page change nothing in the trace, and config.txt is the same.
TEST(ModesOff, AGameGoesAsBeforeWithTheirFiles) {
  namespace fs = std::filesystem;
  std::string traces[2], configs[2];
  for (int withFiles = 0; withFiles < 2; ++withFiles) {
    GameDir game;
    fs::copy(fs::path(HZ_GAME_DIR) / "data", fs::path(game.path()) / "data",
             fs::copy_options::recursive);
    if (withFiles) {
      game.Write("player.txt", PlayerFileText());
      std::string marks = "horozukimi read marks 1\r\n";
      for (int s = 1; s <= 4; ++s) marks += "data/000_000" + std::to_string(s) + ".txt 16 ffff\r\n";
      game.Write("read_marks.txt", marks);
    }
    HeadlessOptions options;
    options.autoplayMs = 300;
    options.untilMs = 30000;
    traces[withFiles] = RunHeadless(options).trace;
    configs[withFiles] = game.Read("config.txt");
  }
  EXPECT_EQ(traces[0], traces[1]);
  EXPECT_EQ(configs[0], configs[1]);
}

}  // namespace
