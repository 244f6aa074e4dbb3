// Every input heard: a press and release that arrive between two pumps still reach the
// waits and the screens (the kit's latch); whole walks through the menu, the save and
// load screens, the dialog and the backlog with the keyboard alone and with a gamepad
// alone, checked by the files and the trace; the focus shown and moved by keys; and a
// mouse-only walk whose screens are pixel for pixel those of the player before keys and
// gamepads came in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/screen_keys.h"
#include "reading/waits.h"
#include "menus/dialog.h"
#include "menus/menus.h"
#include "menus/slot_screens.h"
#include "tests/menus/four_pages.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

// ---- The latch ------------------------------------------------------------------------

// A press and its release in the same millisecond: the pump that brings one brings both.
struct LatchCase {
  const char* name;
  const char* timeline;  // the screen under test opens at 1000
  bool (*heard)();       // runs the screen; true when the press was acted on
};

const LatchCase kLatchCases[] = {
    {"ClickWaitByButton", "1100 down left\n1100 up left\n",
     [] {
       ClickWait();
       return Milliseconds() < 1300;
     }},
    {"ClickWaitBySpace", "1100 keydown SPACE\n1100 keyup SPACE\n",
     [] {
       ClickWait();
       return Milliseconds() < 1300;
     }},
    {"ClickWaitByPadA", "0 padadd\n1100 paddown a\n1100 padup a\n",
     [] {
       ClickWait();
       return Milliseconds() < 1300;
     }},
    // Both changes of the page wait are counted: the press, then the release.
    {"PageWaitByButton", "1100 down left\n1100 up left\n",
     [] {
       PageWait();
       return Milliseconds() < 1300;
     }},
    {"PageWaitByReturn", "1100 keydown RETURN\n1100 keyup RETURN\n",
     [] {
       PageWait();
       return Milliseconds() < 1300;
     }},
    {"MenuEntry",
     "2000 move 55 335\n2000 down left\n2000 up left\n"
     "3000 move 400 300\n3000 down left\n3060 up left\n",
     [] {
       SystemMenu();
       return readerConfig.textSpeed == 2;
     }},
    {"Slot",
     "1500 move 400 100\n1500 down left\n1500 up left\n"
     "3000 move 300 330\n3000 down left\n3060 up left\n4500 down right\n4560 up right\n",
     [] {
       menuPictures.backup = MakeSurface(800, 600, 1);
       SaveScreen();
       DeletePicture(menuPictures.backup);
       menuPictures.backup = -1;
       return FileSize("save01.bmp") > 0;
     }},
    {"Dialog", "1500 move 300 330\n1500 down left\n1500 up left\n",
     [] { return AskConfirmation("?") == 1; }},
};

class LatchTest : public MenuTest, public testing::WithParamInterface<LatchCase> {};

TEST_P(LatchTest, APressAndReleaseWithinOnePumpIsHeard) {
  Start(GetParam().timeline);
  EXPECT_TRUE(GetParam().heard());
}

INSTANTIATE_TEST_SUITE_P(Cases, LatchTest, testing::ValuesIn(kLatchCases), CaseName());

// A quick press at every millisecond of a frame (a wait's pumps fall at different points
// of it): whoever reads the inputs first, the wait or screen meant for the press acts on
// it exactly once. Round k opens its wait at 2000 (k + 1) and presses at 100 + k ms
// into it; each wait runs twice, and the second waits for an ordinary click at 500 ms.
constexpr int kRoundMs = 2000, kFrameMs = 17;

int RoundStart(int k) { return kRoundMs * (k + 1); }

void RunToRound(int k) { Delay(RoundStart(k) - Milliseconds()); }

struct QuickInput {
  const char* name;
  const char* down;  // the press, and its release at the same millisecond
  const char* up;
};

const QuickInput kQuickInputs[] = {
    {"Button", "down left", "up left"},
    {"Space", "keydown SPACE", "keyup SPACE"},
    {"Return", "keydown RETURN", "keyup RETURN"},
    {"PadA", "paddown a", "padup a"},
};

// In every round: the quick press, then an ordinary click.
std::string QuickRounds(const QuickInput& input) {
  std::string timeline = "0 padadd\n";
  for (int k = 0; k < kFrameMs; ++k) {
    std::string at = std::to_string(RoundStart(k) + 100 + k);
    std::string click = std::to_string(RoundStart(k) + 500);
    timeline += at + " " + input.down + "\n" + at + " " + input.up + "\n";
    timeline += click + " down left\n" + std::to_string(RoundStart(k) + 560) + " up left\n";
  }
  return timeline;
}

struct QuickWait {
  const char* name;
  void (*wait)();
};

const QuickWait kQuickWaits[] = {{"ClickWait", ClickWait}, {"PageWait", PageWait}};

class QuickPressTest : public MenuTest {};

TEST_F(QuickPressTest, EveryWaitHearsAQuickPressAtEveryMillisecondOfAFrameOnce) {
  for (const QuickWait& wait : kQuickWaits) {
    for (const QuickInput& input : kQuickInputs) {
      Start(QuickRounds(input));
      for (int k = 0; k < kFrameMs; ++k) {
        SCOPED_TRACE(std::string(wait.name) + " " + input.name + " at +" + std::to_string(k));
        RunToRound(k);
        wait.wait();
        EXPECT_LT(Milliseconds(), RoundStart(k) + 300) << "the quick press passes the wait";
        wait.wait();
        EXPECT_GE(Milliseconds(), RoundStart(k) + 500) << "and only that wait";
      }
      EndKit();
    }
  }
}

// A quick click on a screen's button once the screen has opened (openMs into the round),
// at every millisecond of a frame; then, with thenClick, an ordinary click at (400, 300).
std::string QuickClicks(int x, int y, int openMs, bool thenClick = false) {
  std::string timeline;
  for (int k = 0; k < kFrameMs; ++k) {
    int t = RoundStart(k) + openMs;
    std::string at = std::to_string(t + k);
    timeline += at + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    timeline += at + " down left\n" + at + " up left\n";
    timeline += std::to_string(t + 200) + " move 400 300\n";
    if (!thenClick) continue;
    timeline += std::to_string(t + 300) + " down left\n";
    timeline += std::to_string(t + 360) + " up left\n";
  }
  return timeline;
}

TEST_F(QuickPressTest, TheScreensHearAQuickClickAtEveryMillisecondOfAFrame) {
  Start(QuickClicks(300, 330, 300));
  for (int k = 0; k < kFrameMs; ++k) {
    RunToRound(k);
    EXPECT_EQ(AskConfirmation("?"), 1) << "the dialog's はい at +" << k;
  }
  EndKit();
  Start(QuickClicks(576, 580, 300));
  for (int k = 0; k < kFrameMs; ++k) {
    RunToRound(k);
    ShowBacklog();
    EXPECT_LT(Milliseconds(), RoundStart(k + 1)) << "the backlog's 閉じる at +" << k;
  }
  EndKit();
  // The menu's speed box sets the speed; a click outside the strip closes the menu.
  Start(QuickClicks(55, 335, 700, true));
  for (int k = 0; k < kFrameMs; ++k) {
    RunToRound(k);
    readerConfig.textSpeed = 4;
    SystemMenu();
    EXPECT_EQ(readerConfig.textSpeed, 2) << "the menu's speed box at +" << k;
  }
}

// A quick press on each screen, from the moment the screen is asked for on: while it fades
// in and once it is open, at every millisecond of a frame (round j presses 1 + 18 j ms
// after the screen was asked for, 18 being one ms more than a frame), held 0 to 3 ms so
// that the press and its release come in one millisecond, in one pump or in two. Each round gives the screen
// a way out 1.6 s in, should the press be lost.
constexpr int kSweepRoundMs = 2400, kSweepRounds = 23, kSweepStepMs = 18, kWayOutMs = 1600;

int SweepStart(int j) { return kSweepRoundMs * (j + 1); }

struct ScreenSweep {
  const char* name;
  const char* press;   // the input, "keydown X", "down left", ... at the pointer (x, y)
  int x, y;
  const char* wayOut;  // the input that leaves the screen if the press was lost
  bool (*open)();      // runs the screen; true when the press did what it asks
};

std::string Release(const std::string& press) {
  if (press.rfind("keydown", 0) == 0) return "keyup" + press.substr(7);
  if (press.rfind("paddown", 0) == 0) return "padup" + press.substr(7);
  return "up" + press.substr(4);
}

std::string SweepTimeline(const ScreenSweep& c) {
  std::string timeline = "0 padadd\n";
  auto at = [](int ms) { return std::to_string(ms) + " "; };
  for (int j = 0; j < kSweepRounds; ++j) {
    int t = SweepStart(j) + 1 + kSweepStepMs * j;
    timeline += at(t) + "move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    timeline += at(t) + c.press + "\n" + at(t + j % 4) + Release(c.press) + "\n";
    int out = SweepStart(j) + kWayOutMs;
    timeline += at(out) + "move 400 300\n" + at(out) + c.wayOut + "\n";
    timeline += at(out + 40) + Release(c.wayOut) + "\n";
  }
  return timeline;
}

// A screen that was left by its way out, not by the press, has not heard it.
bool LeftBeforeWayOut() { return Milliseconds() % kSweepRoundMs < kWayOutMs; }

bool WithMenuBackup(bool (*screen)()) {
  menuPictures.backup = MakeSurface(800, 600, 1);
  bool heard = screen() && LeftBeforeWayOut();
  DeletePicture(menuPictures.backup);
  menuPictures.backup = -1;
  return heard;
}

// The screen, left by the press.
template <void (*Screen)()>
bool Closes() {
  Screen();
  return LeftBeforeWayOut();
}

const ScreenSweep kScreenSweeps[] = {
    {"MenuEscape", "keydown ESCAPE", 400, 300, "down left", Closes<SystemMenu>},
    {"MenuClick", "down left", 55, 335, "down left",
     [] {
       readerConfig.textSpeed = 4;
       SystemMenu();
       return readerConfig.textSpeed == 2;
     }},
    {"QuestionClick", "down left", 300, 330, "keydown ESCAPE",
     [] { return AskConfirmation("?") == 1; }},
    {"QuestionEscape", "keydown ESCAPE", 400, 300, "paddown b",
     [] { return AskConfirmation("?") == 0 && LeftBeforeWayOut(); }},
    {"SaveScreenReturnButton", "down left", 600, 550, "keydown ESCAPE",
     [] { return WithMenuBackup([] { return !SaveScreen(); }); }},
    {"SaveScreenEscape", "keydown ESCAPE", 400, 300, "down right",
     [] { return WithMenuBackup(SaveScreen); }},
    {"LoadScreenRightButton", "down right", 400, 300, "keydown ESCAPE",
     [] { return WithMenuBackup([] { return !LoadScreen(); }); }},
    {"HelpSpace", "keydown SPACE", 400, 300, "down left", Closes<ShowHelpPage>},
    {"SettingsEscape", "keydown ESCAPE", 400, 300, "down right", Closes<SettingsPage>},
    {"SettingsPadB", "paddown b", 400, 300, "down right", Closes<SettingsPage>},
    {"BacklogEscape", "keydown ESCAPE", 400, 300, "down right", Closes<ShowBacklog>},
};

class ScreenSweepTest : public MenuTest, public testing::WithParamInterface<ScreenSweep> {};

TEST_P(ScreenSweepTest, HearsAQuickPressWhileItFadesInAndOnceOpen) {
  const ScreenSweep& c = GetParam();
  Start(SweepTimeline(c));
  for (int j = 0; j < kSweepRounds; ++j) {
    Delay(SweepStart(j) - Milliseconds());
    EXPECT_TRUE(c.open()) << c.name << ": the press " << 1 + kSweepStepMs * j
                          << " ms after the screen was asked for";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSweepTest, testing::ValuesIn(kScreenSweeps), CaseName());

// ---- Walks with the keyboard alone and with a gamepad alone -------------------------------

// What the reader does at each step, and the key or gamepad button that does it.
struct Step {
  int ms;
  const char* key;
  const char* button;
};

// From the click wait of the first page: the menu; down to セーブ; slot 1; いいえ (where the
// question starts), then left to はい; back to the menu; up to ロード; slot 1, left, はい; the
// backlog after the restore, and out of it; the menu again, up (round) to 終了, left, はい.
const Step kWalk[] = {
    {1000, "ESCAPE", "start"},  {2000, "DOWN", "dpdown"},   {2500, "RETURN", "a"},
    {4000, "RETURN", "a"},      {5500, "RIGHT", "dpright"}, {6000, "SPACE", "a"},
    {7500, "NUMPADENTER", "a"}, {8700, "LEFT", "dpleft"},   {9000, "RETURN", "a"},
    {11000, "ESCAPE", "b"},     {12000, "UP", "dpup"},      {12500, "RETURN", "a"},
    {14000, "RETURN", "a"},     {15200, "LEFT", "dpleft"},  {15500, "RETURN", "a"},
    {20000, "RIGHT", "x"},      {22000, "ESCAPE", "b"},     {24000, "ESCAPE", "start"},
    {25500, "UP", "dpup"},      {26000, "RETURN", "a"},     {27200, "LEFT", "dpleft"},
    {27500, "RETURN", "a"},
};

std::string WalkTimeline(bool gamepad) {
  std::string timeline = gamepad ? "0 padadd\n" : "";
  for (const Step& step : kWalk) {
    std::string down = gamepad ? " paddown " : " keydown ";
    std::string up = gamepad ? " padup " : " keyup ";
    const char* name = gamepad ? step.button : step.key;
    timeline += std::to_string(step.ms) + down + name + "\n";
    timeline += std::to_string(step.ms + 60) + up + name + "\n";
  }
  return timeline;
}

const char kWalkScript[] = "あいう▲えお△\nかきく▲\nけこ■\n";

// The lines of the trace that show each step, in the order they must come.
const char* const kWalkTrace[] = {
    "\"データ1に保存しますか？\"",   // slot 1: asked, answered いいえ
    "\"データ1に保存しますか？\"",   // asked again, はい
    "file-write save01.bmp",
    "file-write save_01.txt",
    "\"データ1を読み込みますか？\"",
    "file-open save_01.txt ok",     // the restore
    "data/system/his_2_back.png",   // the backlog
    "\"　　終了しますか？\"",
    "end 0 ",
};

class WalkTest : public testing::TestWithParam<bool> {};

TEST_P(WalkTest, SavesLoadsBrowsesAndQuitsWithoutTheMouse) {
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", kWalkScript);
  HeadlessOptions options;
  options.inputTimeline = WalkTimeline(GetParam());
  options.untilMs = 40000;
  options.clock = "2024-01-03T09:05";
  HeadlessRun run = RunHeadless(options);
  EXPECT_EQ(run.code, 0);
  size_t at = 0;
  for (const char* line : kWalkTrace) {
    at = run.trace.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line;
  }
  EXPECT_EQ(CountTraceLines(run.trace, "保存しますか"), 2) << "one いいえ, one はい";
  EXPECT_EQ(CountTraceLines(run.trace, "file-write save01.bmp"), 1);
  EXPECT_EQ(game.Read("save_01.txt").substr(0, 10), Sjis("2024年 1月", false));
}

INSTANTIATE_TEST_SUITE_P(Input, WalkTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gamepad" : "Keyboard"; });

// Every question guards a step that cannot be undone: a reader who presses Return once too
// often, right after the question, answers いいえ and nothing happens.
struct RefusedCase {
  const char* name;
  std::vector<const char*> keys;  // from the click wait of the first page, 1.5 s apart
  const char* question;
  const char* notAfter;  // a trace line that doing the step would write after the question
};                       // (a Delete is seen in the slot's file, which stays)

const RefusedCase kRefusedCases[] = {
    {"Quit", {"ESCAPE", "UP", "RETURN", "RETURN"}, "終了しますか", "end 0 "},
    {"Title", {"ESCAPE", "UP", "UP", "RETURN", "RETURN"}, "タイトルに戻りますか",
     "file-open data/000_0001.txt"},
    {"Save", {"ESCAPE", "DOWN", "RETURN", "RETURN", "RETURN"}, "データ1に保存しますか",
     "file-write save01.bmp"},
    {"Load", {"ESCAPE", "RETURN", "RETURN", "RETURN"}, "データ1を読み込みますか",
     "file-open save_01.txt"},
    {"DeleteOnTheLoadScreen", {"ESCAPE", "RETURN", "RIGHT", "RETURN", "RETURN"},
     "データ1を消去しますか", nullptr},
    {"DeleteOnTheSaveScreen", {"ESCAPE", "DOWN", "RETURN", "RIGHT", "RETURN", "RETURN"},
     "セーブ1を消去しますか", nullptr},
};

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, ReturnRightAfterTheQuestionAnswersNo) {
  const RefusedCase& c = GetParam();
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", kWalkScript);
  const std::string slot = Sjis("d\ndata/000_0001.txt\n \n \n \n \n \n1\n1\n1\n1\n0\n");
  game.Write("save_01.txt", slot);
  game.Write("save_list_01.txt", "1\r\n0\r\n");
  std::string timeline;
  int t = 1000;
  for (const char* key : c.keys) {
    timeline += std::to_string(t) + " keydown " + key + "\n";
    timeline += std::to_string(t + 60) + " keyup " + key + "\n";
    t += 1500;
  }
  HeadlessOptions options;
  options.inputTimeline = timeline;
  options.untilMs = t + 2000;
  HeadlessRun run = RunHeadless(options);
  EXPECT_EQ(run.code, 3) << "still reading";
  size_t asked = run.trace.find(c.question);
  ASSERT_NE(asked, std::string::npos) << run.trace;
  if (c.notAfter) {
    EXPECT_EQ(run.trace.find(c.notAfter, asked), std::string::npos);
  }
  EXPECT_EQ(game.Read("save_01.txt"), slot);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTest, testing::ValuesIn(kRefusedCases), CaseName());

// ---- The focus ------------------------------------------------------------------------

// Keys pressed one after another from t, 300 ms apart, each held 60 ms.
std::string Keys(int t, const std::vector<const char*>& names) {
  std::string timeline;
  for (const char* name : names) {
    timeline += std::to_string(t) + " keydown " + name + "\n";
    timeline += std::to_string(t + 60) + " keyup " + name + "\n";
    t += 300;
  }
  return timeline;
}

struct MenuKeysCase {
  const char* name;
  bool openedByKeys;
  std::vector<const char*> keys;  // from 2000 on, then Escape closes the menu
  const char* config;             // config.txt after closing; it held 4 and 0
};

const MenuKeysCase kMenuKeysCases[] = {
    {"DownToTheClickWaitRowAtItsSetting", true, {"DOWN", "DOWN", "DOWN", "DOWN", "RIGHT", "SPACE"},
     "4\r\n1\r\n"},
    {"DownToTheSpeedRowAtItsSetting", true,
     {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT", "RETURN"}, "8\r\n0\r\n"},
    {"LeftStopsAtTheStartOfARow", true,
     {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "LEFT", "LEFT", "LEFT", "LEFT", "LEFT", "RETURN"},
     "1\r\n0\r\n"},
    {"UpGoesRoundFromTheTop", true, {"UP", "UP", "UP", "LEFT", "RETURN"}, "3\r\n0\r\n"},
    {"OpenedByTheMouseTheFirstKeyOnlyShowsTheFocus", false,
     {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT", "RETURN"}, "4\r\n1\r\n"},
};

class MenuKeysTest : public MenuTest, public testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuKeysTest, TheFocusGoesOverTheEntriesInReadingOrder) {
  const MenuKeysCase& c = GetParam();
  game_.Write("config.txt", "4\r\n0\r\n");
  std::vector<const char*> keys = c.keys;
  keys.push_back("ESCAPE");
  Start(Keys(2000, keys));
  OpenNextScreenByKeys(c.openedByKeys);
  SystemMenu();
  EXPECT_EQ(game_.Read("config.txt"), c.config);
  EXPECT_LT(Milliseconds(), 2000 + 300 * static_cast<int>(keys.size()) + 600) << "closed by Escape";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuKeysTest, testing::ValuesIn(kMenuKeysCases), CaseName());

// F1 at a click wait shows the help page; a click takes it away and does nothing more; the
// next click passes the wait.
TEST_F(MenuTest, F1ShowsTheHelpPageUntilAnyInput) {
  Start("1100 keydown F1\n1160 keyup F1\n1600 down left\n1660 up left\n"
        "2500 down left\n2560 up left\n");
  ClickWait();
  EXPECT_GE(Milliseconds(), 2500);
  EXPECT_LT(Milliseconds(), 2700);
  std::string trace = TraceSinceStart();
  EXPECT_NE(trace.find("\"キーとボタン\""), std::string::npos);
  EXPECT_NE(trace.find("\"左クリック Enter Space Ctrl ←\""), std::string::npos);
}

bool FramedAt(const std::string& png, int x, int y) {
  int picture = LoadPicture(png.c_str(), 0);
  uint32_t argb = 0;
  GetPixel(picture, x, y, &argb);
  DeletePicture(picture);
  return argb == 0xFFFFE9A8u;  // the dialog's gold
}

// Opened by a key, the dialog frames いいえ; Left moves the frame to はい; moving the mouse
// takes it away; Escape answers いいえ; the screen comes back without a trace of it.
TEST_F(MenuTest, TheFocusFrameLiesOverTheScreenOnly) {
  std::string at = game_.path() + "/";
  Start("1500 keydown LEFT\n1560 keyup LEFT\n2000 move 10 10\n"
        "2500 keydown ESCAPE\n2560 keyup ESCAPE\n",
        "あ■\n", {{1400, at + "no.png"}, {1900, at + "yes.png"}, {2400, at + "moved.png"}});
  SetDrawTarget(kBackBuffer);
  std::vector<uint32_t> before = ScreenPixels();
  OpenNextScreenByKeys();
  EXPECT_EQ(AskConfirmation("?"), 0);
  EXPECT_TRUE(ScreenPixels() == before);
  EndKit();
  const int yesX = 208, noX = 408, frameY = 313;  // two pixels out from the areas' corners
  EXPECT_TRUE(FramedAt(at + "yes.png", yesX, frameY));
  EXPECT_FALSE(FramedAt(at + "yes.png", noX, frameY));
  EXPECT_FALSE(FramedAt(at + "no.png", yesX, frameY));
  EXPECT_TRUE(FramedAt(at + "no.png", noX, frameY));
  EXPECT_FALSE(FramedAt(at + "moved.png", yesX, frameY));
  EXPECT_FALSE(FramedAt(at + "moved.png", noX, frameY));
}

// Questions that no click opened frame いいえ at once: one Return answers it (the first key
// never only shows the frame).
struct KeyQuestionCase {
  const char* name;
  std::string (*before)(const GameDir& game);  // a first run where one is needed
  std::string (*asks)();  // the question is open by kQuestionOpen
};

constexpr int kQuestionOpen = 8000;

const KeyQuestionCase kKeyQuestions[] = {
    {"F9", nullptr,
     [] { return Key(PageWaitAt(0) + 200, "F5") + Key(PageWaitAt(0) + 1000, "F9"); }},
    {"BackspaceInTheBacklog", nullptr,
     [] {
       int t = PageWaitAt(1) + 300;
       return Click(LeaveAt(0)) + Key(t, "RIGHT") + Key(t + 800, "RIGHT") +
              Key(t + 1500, "BACKSPACE");
     }},
    {"TheResumeQuestion",
     [](const GameDir& game) {
       PlayIn(game, Click(LeaveAt(0)) + std::to_string(PageWaitAt(1) + 300) + " close\n", 60000, 0);
       return std::string();
     },
     [] { return std::string(); }},
};

TEST(KeyQuestionTest, FramesNoAtOnceAndOneReturnAnswersIt) {
  const int noX = 408, frameY = 313;
  for (const KeyQuestionCase& c : kKeyQuestions) {
    SCOPED_TRACE(c.name);
    GameDir game;
    WriteFourPages(game);
    if (c.before != nullptr) c.before(game);
    std::string at = game.path() + "/";
    HeadlessOptions options;
    options.inputTimeline = c.asks() + Key(kQuestionOpen + 500, "RETURN");
    options.untilMs = kQuestionOpen + 3000;
    options.shots = {{kQuestionOpen, at + "open.png"}, {kQuestionOpen + 2000, at + "answered.png"}};
    HeadlessRun run = RunHeadless(options);
    EXPECT_TRUE(FramedAt(at + "open.png", noX, frameY)) << run.trace;
    EXPECT_FALSE(FramedAt(at + "answered.png", noX, frameY));
    EXPECT_EQ(CountTraceLines(run.trace, "sound-stop"), 0) << "nothing was loaded";
  }
}

// ---- A mouse-only walk looks as it always did ---------------------------------------------

std::string Click(int t, int x, int y, const char* button = "left") {
  std::string at = std::to_string(t), up = std::to_string(t + 60);
  return at + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" + at + " down " +
         button + "\n" + up + " up " + button + "\n";
}

// The menu from the left edge; セーブ, slot 1, はい; out with the right button; the backlog by
// the wheel and out; the menu again, ロード, slot 1, いいえ, out.
std::string MouseWalk() {
  return "1000 move 30 300\n" + Click(2500, 50, 150) + Click(4000, 400, 100) +
         Click(5500, 300, 330) + Click(7500, 300, 330, "right") + "9000 wheel 1\n" +
         Click(10500, 400, 300, "right") + "12000 move 30 300\n" + Click(13000, 50, 110) +
         Click(14500, 400, 100) + Click(16000, 450, 330) + Click(17000, 450, 330, "right");
}

// A screen of the walk and the digest of its screenshot (the PNG writer is deterministic:
// the same pixels give the same bytes), as the player drew it before keys and gamepads came
// in.
struct Shot {
  int ms;
  const char* screen;
  uint64_t digest;
};

// The trace of the walk before keys and gamepads came in, but for the backlog's button
// このページへ戻る: one line of text more, and the clock 1 ms later after it (its drawing is
// work, so the pump after it does not idle).
constexpr uint64_t kMouseWalkTrace = 0x334d727964037caull;

const Shot kMouseShots[] = {
    {2000, "menu", 0x92d6714f551a8cdeull},
    {3500, "save", 0x7a877166f6d78e2full},
    {5000, "dialog", 0x1ed3e17f347160ebull},
    {7000, "saved", 0x3746231cb2f5d026ull},
    {10000, "backlog", 0xb37f47debdc472e7ull},  // with the button このページへ戻る
    {14000, "load", 0x501985ed624436caull},
    {15500, "load-dialog", 0x5dc52487be4fdcf1ull},
};

// FNV-1a over the bytes of a text or a file.
uint64_t Digest(const std::string& bytes) {
  uint64_t digest = 14695981039346656037ull;
  for (unsigned char c : bytes) digest = (digest ^ c) * 1099511628211ull;
  return digest;
}

TEST(MouseWalkTest, TheScreensArePixelForPixelThoseOfBefore) {
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", kWalkScript);
  HeadlessOptions options;
  options.inputTimeline = MouseWalk();
  options.untilMs = 19000;
  options.clock = "2024-01-03T09:05";
  for (const Shot& shot : kMouseShots) {
    options.shots.push_back({shot.ms, game.path() + "/" + shot.screen + ".png"});
  }
  HeadlessRun run = RunHeadless(options);
  EXPECT_EQ(Digest(run.trace), kMouseWalkTrace) << "the same trace, and as many frames";
  for (const Shot& shot : kMouseShots) {
    EXPECT_EQ(Digest(game.Read(std::string(shot.screen) + ".png")), shot.digest) << shot.screen;
  }
}

}  // namespace
