// The player's own slots, played through whole runs on the headless device. The quick
// slot (F5, F9) and the resume slot (kept at a quit, offered at the next start) must each
// be a save made at the page being read, and their load a load of such a save: the same
// lines as a slot of the menus, the same restore in the trace, the same screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/menus/four_pages.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace {

// A slot's game file without its date line.
std::string WithoutDate(const std::string& game) {
  return game.empty() ? "" : game.substr(game.find('\n') + 1);
}

// The twelve lines of a saved game, without the mark of the game that the player's own
// slots add.
std::string TwelveLines(const std::string& game) {
  size_t end = 0;
  for (int i = 0; i < 12 && end != std::string::npos; ++i) end = game.find('\n', end) + 1;
  return game.substr(0, end);
}

// The file with line `line` (from 1) replaced by value, or dropped when value is null.
std::string WithLine(const std::string& file, int line, const char* value) {
  size_t at = 0;
  for (int i = 1; i < line; ++i) at = file.find('\n', at) + 1;
  size_t end = file.find('\n', at) + 1;
  return file.substr(0, at) + (value ? std::string(value) + "\r\n" : "") + file.substr(end);
}

std::string Event(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

// A click on はい of the confirmation dialog, the pointer taken away again.
std::string Yes(int ms) { return Event(ms, "move 300 330") + Click(ms) + Event(ms + 200, "move 400 300"); }
std::string No(int ms) { return Event(ms, "move 500 330") + Click(ms) + Event(ms + 200, "move 400 300"); }

class QuickSlotTest : public testing::TestWithParam<int> {};

// F5 at the page's wait, on to page 3, F9 and はい: the page comes back as a load of a save
// made there, and the quick slot holds what that save holds.
TEST_P(QuickSlotTest, F5ThenF9IsALoadOfASaveMadeAtThatPage) {
  const int page = GetParam();
  GameDir game;
  WriteFourPages(game);
  std::string t;
  for (int p = 0; p < 3; ++p) {
    if (p == page) t += Key(PageWaitAt(p) + 200, "F5");
    t += Click(LeaveAt(p));
  }
  int loadAt = PageWaitAt(3) + 300;
  t += Key(loadAt, "F9") + Yes(loadAt + 1500);
  int loadedAt = loadAt + 8000;
  t += SaveAt(loadedAt, 2);
  Played quick = PlayIn(game, t, loadedAt + kSaveMs + 1000, loadedAt - 500);
  EXPECT_EQ(CountTraceLines(quick.trace, "mark \"クイックセーブしました\""), 1);
  ExpectALoadOfASaveAt(page, quick, "クイックロードしますか？");
  EXPECT_EQ(game.Read("save_01.txt").rfind("NO DATA", 0), 0u) << "the menus' slots are not touched";
}

INSTANTIATE_TEST_SUITE_P(Pages, QuickSlotTest, testing::Values(0, 1, 2));

// F9 on a quick slot that is not there, is another game's or is not sound: it says which,
// once, asks nothing and leaves the slot as it is.
struct QuickRefusal {
  const char* name;
  int line;           // of quick_save.txt, replaced by value (0: no quick slot at all)
  const char* value;  // null: the line is dropped
  const char* says;
};

const QuickRefusal kQuickRefusals[] = {
    {"NoQuickSlot", 0, nullptr, "クイックセーブがありません"},
    {"AnotherGamesSlot", 13, "0123456789abcdef", "クイックセーブがありません"},
    {"APositionInsideThePage", 9, "33", "読み込めませんでした"},
    {"ABackgroundOutsideTheGame", 4, "outside.jpg", "読み込めませんでした"},
};

class QuickRefusalTest : public testing::TestWithParam<QuickRefusal> {};

TEST_P(QuickRefusalTest, SaysWhyOnceAndAsksNothing) {
  const QuickRefusal& c = GetParam();
  GameDir game;
  WriteFourPages(game);
  if (c.line > 0) {
    PlayIn(game, Click(LeaveAt(0)) + Key(PageWaitAt(1) + 200, "F5"), PageWaitAt(1) + 1000, 0);
    game.Write("outside.jpg", game.Read("data/bg000001.jpg"));
    game.Write("quick_save.txt", WithLine(game.Read("quick_save.txt"), c.line, c.value));
  }
  std::string before = game.Read("quick_save.txt");
  Played run = PlayIn(game, Key(PageWaitAt(0) + 200, "F9"), PageWaitAt(0) + 3000, 0);
  EXPECT_EQ(CountTraceLines(run.trace, "mark \""), 1);
  EXPECT_EQ(CountTraceLines(run.trace, std::string("mark \"") + c.says + "\""), 1);
  EXPECT_EQ(CountTraceLines(run.trace, "クイックロードしますか？"), 0);
  EXPECT_EQ(game.Read("quick_save.txt"), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickRefusalTest, testing::ValuesIn(kQuickRefusals), CaseName());

// A quick slot kept before slots were marked with their game is still offered.
TEST(QuickSlotCasesTest, ASlotWithoutAMarkIsOffered) {
  GameDir game;
  WriteFourPages(game);
  PlayIn(game, Click(LeaveAt(0)) + Key(PageWaitAt(1) + 200, "F5"), PageWaitAt(1) + 1000, 0);
  game.Write("quick_save.txt", WithLine(game.Read("quick_save.txt"), 13, nullptr));
  Played run = PlayIn(game, Key(PageWaitAt(0) + 200, "F9"), PageWaitAt(0) + 3000, 0);
  EXPECT_EQ(CountTraceLines(run.trace, "クイックロードしますか？"), 1);
  EXPECT_EQ(CountTraceLines(run.trace, "mark \""), 0);
}

// F5 pressed during the fade into page 2 acts once the fade has ended: the quick slot holds
// page 2, as a save from the menu at page 2 does.
TEST(QuickSlotCasesTest, F5DuringAFadeSavesThePageAfterIt) {
  GameDir game;
  WriteFourPages(game);
  std::string t = Click(LeaveAt(0)) + Click(LeaveAt(1)) + Key(LeaveAt(1) + 300, "F5");
  PlayIn(game, t, PageWaitAt(2) + 500, 0);
  std::string quick = game.Read("quick_save.txt");

  GameDir menu;
  WriteFourPages(menu);
  PlayIn(menu, Click(LeaveAt(0)) + Click(LeaveAt(1)) + SaveAt(PageWaitAt(2), 2),
         PageWaitAt(2) + kSaveMs + 1000, 0);
  EXPECT_FALSE(quick.empty());
  EXPECT_EQ(WithoutDate(TwelveLines(quick)), WithoutDate(menu.Read("save_02.txt")));
  EXPECT_EQ(quick.substr(TwelveLines(quick).size()).size(), 16u + 2) << "the game's mark";
  EXPECT_EQ(game.Read("quick_save_list.txt"), menu.Read("save_list_02.txt"));
}

// ---- The resume slot ------------------------------------------------------------------

// How the first run quits, the page the resume slot then holds (-1: none is kept) and when
// the close was made (0: a quit from the menu).
struct QuitCase {
  const char* name;
  std::string (*quit)();
  int page;
  int closeAt;
};

// Each quit comes after reading to page 2 (or less), at its page wait unless said.
std::string ReadTo(int page) {
  std::string t;
  for (int p = 0; p < page; ++p) t += Click(LeaveAt(p));
  return t;
}
constexpr int kAtWait = 2300 + 2500 * 2 + 300;  // PageWaitAt(2) + 300
constexpr int kInScreen = kAtWait + 2500;        // the screen opened at kAtWait is up
std::string CloseAtWait() { return ReadTo(2) + Event(kAtWait, "close"); }
std::string QuitFromMenu() {
  int at = kAtWait;
  return ReadTo(2) + Event(at, "move 10 300") + Event(at + 1500, "move 40 470") +
         Click(at + 1600) + Yes(at + 3000);
}
std::string CloseInFade() { return ReadTo(2) + Event(LeaveAt(1) + 300, "close"); }
// Each screen over the page is opened at kAtWait and the close comes while it is up; the
// keys after the close would leave it, had the close not ended the program.
std::string Leaving() { return Key(kInScreen + 1500, "ESCAPE") + Key(kInScreen + 2500, "ESCAPE"); }
std::string CloseIn(const std::string& open) {
  return ReadTo(2) + open + Event(kInScreen, "close") + Leaving();
}
std::string CloseInBacklog() { return CloseIn(Key(kAtWait, "RIGHT")); }
std::string CloseInMenu() { return CloseIn(Key(kAtWait, "ESCAPE")); }
std::string CloseInSaveScreen() {
  return CloseIn(Key(kAtWait - 2000, "ESCAPE") + Key(kAtWait - 1400, "DOWN") + Key(kAtWait - 1000, "RETURN"));
}
std::string CloseInLoadScreen() {
  return CloseIn(Key(kAtWait - 2000, "ESCAPE") + Key(kAtWait - 1000, "RETURN"));
}
std::string CloseInQuitQuestion() {
  return CloseIn(Event(kAtWait - 2000, "move 10 300") + Event(kAtWait - 500, "move 40 470") +
                 Click(kAtWait - 400) + Event(kAtWait + 200, "move 400 300"));
}
std::string CloseInHelpPage() { return CloseIn(Key(kAtWait, "F1")); }
std::string CloseInSettingsPage() { return CloseIn(Key(kAtWait, "F2")); }
std::string CloseInMenuView() {
  return CloseIn(Event(kAtWait - 2000, "move 10 300") + Event(kAtWait - 500, "move 30 220") +
                 Click(kAtWait - 400) + Event(kAtWait + 200, "move 400 300"));
}
std::string CloseOnTitle() { return Event(PageWaitAt(0) + 300, "close"); }

const QuitCase kQuitCases[] = {
    {"CloseButtonAtAWait", CloseAtWait, 2, kAtWait},
    {"QuitFromTheMenu", QuitFromMenu, 2, 0},
    {"CloseDuringAFade", CloseInFade, 1, LeaveAt(1) + 300},
    {"CloseInTheBacklog", CloseInBacklog, 2, kInScreen},
    {"CloseInTheMenu", CloseInMenu, 2, kInScreen},
    {"CloseInTheSaveScreen", CloseInSaveScreen, 2, kInScreen},
    {"CloseInTheLoadScreen", CloseInLoadScreen, 2, kInScreen},
    {"CloseInTheQuitQuestion", CloseInQuitQuestion, 2, kInScreen},
    {"CloseInTheHelpPage", CloseInHelpPage, 2, kInScreen},
    {"CloseInTheSettingsPage", CloseInSettingsPage, 2, kInScreen},
    {"CloseInTheMenusPictureView", CloseInMenuView, 2, kInScreen},
    {"CloseOnTheTitlesFirstPage", CloseOnTitle, -1, PageWaitAt(0) + 300},
};

// The virtual time of the trace's end line, or -1.
int EndMs(const std::string& trace) {
  size_t end = trace.find(" end 0 ");
  if (end == std::string::npos) return -1;
  size_t line = trace.rfind("t=", end);
  return std::stoi(trace.substr(line + 2, end - line - 2));
}

class ResumeTest : public testing::TestWithParam<QuitCase> {};

// The kept page is the page being read, as a save from the menu holds it; at the next
// start the question comes over the first frame, and はい brings the page back as
// a load of such a save.
TEST_P(ResumeTest, TheNextStartOffersThePageBeingReadAndLoadsItAsALoad) {
  const QuitCase& c = GetParam();
  GameDir game;
  WriteFourPages(game);
  Played quit = PlayIn(game, c.quit(), 60000, 0);
  int endedAt = EndMs(quit.trace);
  ASSERT_GE(endedAt, 0) << "the run ended with code 0";
  if (c.closeAt > 0) {
    EXPECT_LE(endedAt - c.closeAt, 1000) << "the close ended the program at once";
  }
  if (c.page < 0) {
    EXPECT_EQ(game.Read("resume_save.txt"), "");
    Played next = PlayIn(game, "", PageWaitAt(0) + 2000, 0);
    EXPECT_EQ(CountTraceLines(next.trace, "前回の続きから読みますか？"), 0);
    return;
  }
  int loadedAt = PageWaitAt(0) + 8000;
  Played resumed = PlayIn(game, Yes(PageWaitAt(0) + 1500) + SaveAt(loadedAt, 2),
                          loadedAt + kSaveMs + 1000, loadedAt - 500);
  EXPECT_EQ(CountTraceLines(resumed.trace, "前回の続きから読みますか？"), 1);
  ExpectALoadOfASaveAt(c.page, resumed, "前回の続きから読みますか？");
}

INSTANTIATE_TEST_SUITE_P(Quits, ResumeTest, testing::ValuesIn(kQuitCases), CaseName());

// What the next start does with a kept page: いいえ, a slot that is not sound, another
// game's and the setting off each go on with the title, and the slot is never written by
// the start. A slot of this game that is not sound is said once; another game's, or one
// whose writer is not known, is none of this game's and is passed in silence.
struct NextStartCase {
  const char* name;
  const char* player;  // player.txt
  int line;            // of resume_save.txt replaced by value (0: none)
  const char* value;   // null: the line is dropped
  bool asked;
  bool saysNotRead;
};

const NextStartCase kNextStarts[] = {
    {"No", "", 0, nullptr, true, false},
    {"SettingOff", "save_on_quit 0\n", 0, nullptr, false, false},
    {"ScriptOutsideTheGame", "", 2, "../../etc/passwd", false, true},
    {"PageStartInsideACommand", "", 9, "3", false, true},
    {"PageStartInsideThePage", "", 9, nullptr, false, true},
    {"BackgroundALinkInTheSaveFolder", "", 4, "outside.jpg", false, true},
    {"MusicOutsideTheGame", "", 3, "/dev/zero", false, true},
    {"AnotherGamesPlace", "", 13, "0123456789abcdef", false, false},
    {"APlaceKeptBeforeSlotsWereMarked", "", 13, nullptr, true, false},
};

class ResumeRefusedTest : public testing::TestWithParam<NextStartCase> {};

TEST_P(ResumeRefusedTest, TheTitleGoesOn) {
  const NextStartCase& c = GetParam();
  GameDir game;
  WriteFourPages(game);
  PlayIn(game, CloseAtWait(), 60000, 0);
  std::string kept = game.Read("resume_save.txt");
  ASSERT_FALSE(kept.empty());
  OutsideDir outside;
  outside.Write("outside.jpg", game.Read("data/bg000001.jpg"));
  std::filesystem::create_symlink(outside.Path("outside.jpg"), game.path() + "/outside.jpg");
  if (std::string(c.name) == "PageStartInsideThePage") {
    // Three characters into the kept page: its start, line 9, moved on by 3.
    size_t at = 0;
    for (int i = 0; i < 8; ++i) at = kept.find('\n', at) + 1;
    std::string moved = std::to_string(std::stoi(kept.substr(at)) + 3);
    game.Write("resume_save.txt", WithLine(kept, 9, moved.c_str()));
  } else if (c.line > 0) {
    game.Write("resume_save.txt", WithLine(kept, c.line, c.value));
  }
  game.Write("player.txt", c.player);
  std::string before = game.Read("resume_save.txt");
  Played next = PlayIn(game, No(1000) + Click(LeaveAt(0) + 1500), LeaveAt(1) + 2000, 0);
  EXPECT_EQ(CountTraceLines(next.trace, "前回の続きから読みますか？"), c.asked ? 1 : 0);
  EXPECT_EQ(CountTraceLines(next.trace, "mark \"読み込めませんでした\""), c.saysNotRead ? 1 : 0);
  EXPECT_EQ(CountTraceLines(next.trace, "sound-stop"), 0) << "nothing was restored";
  EXPECT_EQ(next.trace.find("picture-load outside.jpg"), std::string::npos);
  EXPECT_NE(next.trace.find(kPageText[1]), std::string::npos) << "the title went on";
  EXPECT_EQ(game.Read("resume_save.txt"), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeRefusedTest, testing::ValuesIn(kNextStarts), CaseName());

// Another game folder whose saves lie in the same folder (here: the kept files carried to
// it whole) is offered nothing, and nothing is said; F9 there finds no quick slot. The
// game that kept them still asks.
TEST(ResumeKeepTest, AnotherGameFolderIsOfferedNothing) {
  const char* const kKept[] = {"resume_save.txt", "resume_save_list.txt", "quick_save.txt",
                               "quick_save_list.txt"};
  std::map<std::string, std::string> kept;
  {
    GameDir game;
    WriteFourPages(game);
    PlayIn(game,
           Click(LeaveAt(0)) + Key(PageWaitAt(1) + 200, "F5") + Click(LeaveAt(1)) +
               Event(PageWaitAt(2) + 300, "close"),
           60000, 0);
    for (const char* file : kKept) kept[file] = game.Read(file);
    Played same = PlayIn(game, "", PageWaitAt(0) + 2000, 0);
    EXPECT_EQ(CountTraceLines(same.trace, "前回の続きから読みますか？"), 1) << "its own game asks";
  }
  GameDir other;
  WriteFourPages(other);
  for (const char* file : kKept) {
    ASSERT_FALSE(kept[file].empty()) << file;
    other.Write(file, kept[file]);
  }
  Played next = PlayIn(other, Key(PageWaitAt(0) + 1500, "F9"), PageWaitAt(0) + 4000, 0);
  EXPECT_EQ(CountTraceLines(next.trace, "前回の続きから読みますか？"), 0);
  EXPECT_EQ(CountTraceLines(next.trace, "クイックロードしますか？"), 0);
  EXPECT_EQ(CountTraceLines(next.trace, "mark \"読み込めませんでした\""), 0);
  EXPECT_EQ(CountTraceLines(next.trace, "mark \"クイックセーブがありません\""), 1);
}

// The question at the start is answered by nothing but the reader: a close while it is up
// ends the program at once, and the slot stays as the quit before kept it.
TEST(ResumeKeepTest, ACloseWhileTheQuestionIsUpEndsAtOnceAndKeepsTheSlot) {
  GameDir game;
  WriteFourPages(game);
  PlayIn(game, CloseAtWait(), 60000, 0);
  std::string kept = game.Read("resume_save.txt");
  ASSERT_FALSE(kept.empty());
  int closeAt = PageWaitAt(0) + 1500;
  Played next = PlayIn(game, Event(closeAt, "close"), 60000, 0);
  ASSERT_EQ(CountTraceLines(next.trace, "前回の続きから読みますか？"), 1);
  int endedAt = EndMs(next.trace);
  ASSERT_GE(endedAt, closeAt) << "the run ended with code 0 after the close";
  EXPECT_LE(endedAt - closeAt, 1000) << "the close ended the program at once";
  EXPECT_EQ(game.Read("resume_save.txt"), kept);
}

// The trace from the first line naming part to the first holding until, without the
// times.
std::string Untimed(const std::string& trace, const std::string& part, const std::string& until) {
  size_t from = trace.find(part);
  size_t to = trace.find(until, from);
  if (from == std::string::npos || to == std::string::npos) return "not found";
  from = trace.rfind('\n', from) + 1;
  std::string out;
  for (size_t at = from; at < to;) {
    size_t end = trace.find('\n', at);
    out += trace.substr(trace.find(' ', at), end - trace.find(' ', at) + 1);
    at = end + 1;
  }
  return out;
}

// The question comes over the first frame, before anything of the title; いいえ starts the
// title exactly as a start without a kept page does: the same trace from the title's first
// picture to its first page's text, but for the times.
TEST(ResumeKeepTest, TheQuestionComesAtOnceAndNoStartsTheTitleAsAFreshStart) {
  GameDir game;
  WriteFourPages(game);
  PlayIn(game, CloseAtWait(), 60000, 0);
  Played asked = PlayIn(game, No(1000), PageWaitAt(0) + 2000, 0);
  size_t question = asked.trace.find("前回の続きから読みますか？");
  ASSERT_NE(question, std::string::npos);
  EXPECT_LT(std::stoi(asked.trace.substr(asked.trace.rfind("t=", question) + 2)), 100);
  EXPECT_GT(asked.trace.find("bg000001.jpg"), question) << "before the title's picture";

  GameDir fresh;
  WriteFourPages(fresh);
  Played plain = PlayIn(fresh, "", PageWaitAt(0) + 1000, 0);
  std::string title = Untimed(plain.trace, "bg000001.jpg", kPageText[0]);
  EXPECT_EQ(title.rfind("not found", 0), std::string::npos);
  EXPECT_EQ(Untimed(asked.trace, "bg000001.jpg", kPageText[0]), title);
}

// A quit right after a chain keeps the new script's start, and はい reads it from there.
TEST(ResumeKeepTest, AQuitRightAfterAChainKeepsTheChainedScriptsStart) {
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", "たいとる" + std::string(16, '\n') + "[000_0002.txt]");
  game.WriteScript("000_0002.txt", "つづき▲■\n");
  PlayIn(game, Click(2000) + Event(2100, "close"), 60000, 0);
  std::string kept = game.Read("resume_save.txt");
  EXPECT_NE(kept.find("\r\ndata/000_0002.txt\r\n"), std::string::npos) << kept;

  Played next = PlayIn(game, Yes(1500), 8000, 0);
  size_t asked = next.trace.find("前回の続きから読みますか？");
  ASSERT_NE(asked, std::string::npos);
  EXPECT_NE(next.trace.find("text s1 750 32 main \"つ\"", asked), std::string::npos);
}

// With the setting off a quit keeps nothing.
TEST(ResumeKeepTest, SettingOffKeepsNothing) {
  GameDir game;
  WriteFourPages(game);
  game.Write("player.txt", "save_on_quit 0\n");
  PlayIn(game, CloseAtWait(), 60000, 0);
  EXPECT_EQ(game.Read("resume_save.txt"), "");
  EXPECT_EQ(game.Read("resume_save_list.txt"), "");
}

}  // namespace
