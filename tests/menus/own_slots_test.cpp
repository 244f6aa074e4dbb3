// The player's own slots, played through whole runs on the headless device. The quick
// slot (F5, F9) and the resume slot (kept at a quit, offered at the next start) must each
// be a save made at the page being read, and their load a load of such a save: the same
// lines as a slot of the menus, the same restore in the trace, the same screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/menus/four_pages.h"
#include "tests/menus/menu_fixture.h"

namespace {

// A slot's game file without its date line.
std::string WithoutDate(const std::string& game) {
  return game.empty() ? "" : game.substr(game.find('\n') + 1);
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

TEST(QuickSlotCasesTest, F9WithoutAQuickSlotSaysSoAndAsksNothing) {
  GameDir game;
  WriteFourPages(game);
  Played run = PlayIn(game, Key(PageWaitAt(0) + 200, "F9"), PageWaitAt(0) + 3000, 0);
  EXPECT_EQ(CountTraceLines(run.trace, "mark \"クイックセーブがありません\""), 1);
  EXPECT_EQ(CountTraceLines(run.trace, "クイックロードしますか？"), 0);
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
  EXPECT_EQ(WithoutDate(quick), WithoutDate(menu.Read("save_02.txt")));
  EXPECT_EQ(game.Read("quick_save_list.txt"), menu.Read("save_list_02.txt"));
}

// ---- The resume slot ------------------------------------------------------------------

// How the first run quits, and the page the resume slot then holds (-1: none is kept).
struct QuitCase {
  const char* name;
  std::string (*quit)();
  int page;
};

// Each quit comes after reading to page 2 (or less), at its page wait unless said.
std::string ReadTo(int page) {
  std::string t;
  for (int p = 0; p < page; ++p) t += Click(LeaveAt(p));
  return t;
}
std::string CloseAtWait() { return ReadTo(2) + Event(PageWaitAt(2) + 300, "close"); }
std::string QuitFromMenu() {
  int at = PageWaitAt(2) + 300;
  return ReadTo(2) + Event(at, "move 10 300") + Event(at + 1500, "move 40 470") +
         Click(at + 1600) + Yes(at + 3000);
}
std::string CloseInFade() { return ReadTo(2) + Event(LeaveAt(1) + 300, "close"); }
// The backlog leaves the close button to the wait it was opened from.
std::string CloseInBacklog() {
  return ReadTo(2) + Key(PageWaitAt(2) + 300, "RIGHT") + Event(PageWaitAt(2) + 1500, "close") +
         Key(PageWaitAt(2) + 2500, "ESCAPE");
}
std::string CloseOnTitle() { return Event(PageWaitAt(0) + 300, "close"); }

const QuitCase kQuitCases[] = {
    {"CloseButtonAtAWait", CloseAtWait, 2},
    {"QuitFromTheMenu", QuitFromMenu, 2},
    {"CloseDuringAFade", CloseInFade, 1},
    {"CloseInTheBacklog", CloseInBacklog, 2},
    {"CloseOnTheTitlesFirstPage", CloseOnTitle, -1},
};

class ResumeTest : public testing::TestWithParam<QuitCase> {};

// The kept page is the page being read, as a save from the menu holds it; at the next
// start the question comes over the first frame, and はい brings the page back as
// a load of such a save.
TEST_P(ResumeTest, TheNextStartOffersThePageBeingReadAndLoadsItAsALoad) {
  const QuitCase& c = GetParam();
  GameDir game;
  WriteFourPages(game);
  PlayIn(game, c.quit(), 60000, 0);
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

INSTANTIATE_TEST_SUITE_P(Quits, ResumeTest, testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the next start does with a kept page: いいえ, a slot that is not sound, and the
// setting off each go on with the title, and the slot is never written by the start.
struct NextStartCase {
  const char* name;
  const char* player;       // player.txt
  const char* damage;       // written over resume_save.txt when not null
  bool asked;
};

const NextStartCase kNextStarts[] = {
    {"No", "", nullptr, true},
    {"SettingOff", "save_on_quit 0\n", nullptr, false},
    {"ScriptOutsideTheGame", "", "date\r\n../../etc/passwd\r\n", false},
    {"PageStartOffTheScript", "", nullptr, false},
};

class ResumeRefusedTest : public testing::TestWithParam<NextStartCase> {};

TEST_P(ResumeRefusedTest, TheTitleGoesOn) {
  const NextStartCase& c = GetParam();
  GameDir game;
  WriteFourPages(game);
  PlayIn(game, CloseAtWait(), 60000, 0);
  std::string kept = game.Read("resume_save.txt");
  ASSERT_FALSE(kept.empty());
  if (c.damage != nullptr) game.Write("resume_save.txt", c.damage);
  if (std::string(c.name) == "PageStartOffTheScript") {
    // Line 9, the page start, moved into the middle of a command.
    std::string lines = kept;
    size_t at = 0;
    for (int i = 0; i < 8; ++i) at = lines.find('\n', at) + 1;
    lines.replace(at, lines.find('\r', at) - at, "3");
    game.Write("resume_save.txt", lines);
  }
  game.Write("player.txt", c.player);
  std::string before = game.Read("resume_save.txt");
  Played next = PlayIn(game, No(1000) + Click(LeaveAt(0) + 1500), LeaveAt(1) + 2000, 0);
  EXPECT_EQ(CountTraceLines(next.trace, "前回の続きから読みますか？"), c.asked ? 1 : 0);
  EXPECT_EQ(CountTraceLines(next.trace, "sound-stop"), 0) << "nothing was restored";
  EXPECT_NE(next.trace.find(kPageText[1]), std::string::npos) << "the title went on";
  EXPECT_EQ(game.Read("resume_save.txt"), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeRefusedTest, testing::ValuesIn(kNextStarts),
                         [](const auto& info) { return std::string(info.param.name); });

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
