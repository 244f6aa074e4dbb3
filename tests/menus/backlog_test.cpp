// The backlog on the headless device: which page each move shows, how a page is laid out
// from the script buffer (read back from the trace of its drawing), the ways out, and that
// the reading state and the screen are left as they were.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "menus/menus.h"
#include "tests/commands/command_fixture.h"
#include "tests/reading/reading_fixture.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

// One text or picture drawn onto a surface: "あ@740,10" for text in the main font,
// "small:ぁ@746,7", "pic:z_ch_dash.png@740,12". The backlog's background picture is left
// out.
struct Drawn {
  int t;
  std::string what;
};

// What the trace shows drawn onto surfaces from byte offset from on.
std::vector<Drawn> DrawnOnSurfaces(const std::string& trace, size_t from) {
  static const std::regex text(R"re(^t=(\d+) text s\d+ (-?\d+) (-?\d+) (\w+) "(.*)"$)re");
  static const std::regex picture(R"re(^t=(\d+) draw s\d+ (-?\d+) (-?\d+) data/system/(\S+)$)re");
  std::vector<Drawn> drawn;
  std::istringstream lines(trace.substr(from));
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, text)) {
      std::string font = m[4] == "main" ? "" : m[4].str() + ":";
      drawn.push_back({std::stoi(m[1]), font + m[5].str() + "@" + m[2].str() + "," + m[3].str()});
    } else if (std::regex_match(line, m, picture) && m[4] != "his_2_back.png") {
      drawn.push_back({std::stoi(m[1]), "pic:" + m[4].str() + "@" + m[2].str() + "," + m[3].str()});
    }
  }
  return drawn;
}

// The pages laid out, each as its drawings joined by spaces. A layout draws at one moment
// of the clock; layouts lie at least eight fade frames apart.
std::vector<std::string> Layouts(const std::string& trace, size_t from) {
  std::vector<std::string> layouts;
  int last = -1000;
  for (const Drawn& d : DrawnOnSurfaces(trace, from)) {
    if (d.t - last > 50) layouts.emplace_back();
    if (!layouts.back().empty()) layouts.back() += " ";
    layouts.back() += d.what;
    last = d.t;
  }
  return layouts;
}

// The first drawing of each layout.
std::vector<std::string> FirstOfEach(const std::vector<std::string>& layouts) {
  std::vector<std::string> firsts;
  for (const std::string& l : layouts) firsts.push_back(l.substr(0, l.find('@')));
  return firsts;
}

class BacklogTest : public MenuTest {
 protected:
  // Starts with script as the loaded script, the page starts at the given cells and the
  // reading position; the backlog opens at kOpenAt.
  void Open(const std::string& script, std::vector<int32_t> pageStarts, int32_t at,
            const std::string& timeline, std::vector<std::pair<int, std::string>> shots = {}) {
    Start(timeline, script, std::move(shots));
    for (int32_t start : pageStarts) RecordPageStart(start);
    reading.readPos = at;
    record_ = pageRecord;
  }
  void Show() {
    ShowBacklog();
    layouts_ = Layouts(HeadlessTrace(), traceFrom_);
  }

  PageRecord record_;
  std::vector<std::string> layouts_;
};

// One cell a page: page k begins at cell k, so a layout's first character names its page.
const std::string kPages = "一二三四五六\n";

struct MoveCase {
  const char* name;
  int pageCount;  // page starts at cells 1 .. pageCount - 1
  const char* timeline;
  std::vector<std::string> firsts;  // the first character of each layout shown
};

const MoveCase kMoveCases[] = {
    {"FirstPageBackKeepsItLeftCloses", 2,
     "1500 keydown RIGHT\n1520 keyup RIGHT\n2000 keydown LEFT\n", {"一", "一"}},
    {"WheelAwayBackTowardsForwardAndOut", 4, "1500 wheel 1\n1800 wheel -1\n2100 wheel -1\n",
     {"三", "二", "三"}},
    {"FiveBackFromPage3ThenFiveForward", 4,
     "1500 move 470 580\n1500 down left\n1520 up left\n1800 move 240 580\n1800 down left\n"
     "1820 up left\n2100 keydown ESCAPE\n",
     {"三", "一", "三"}},
    {"ButtonsStopAtTheCurrentPageAndAtPage1", 4,
     "1500 move 300 580\n1500 down left\n1520 up left\n1800 move 400 570\n1800 down left\n"
     "2200 up left\n2600 keydown DOWN\n",
     {"三", "三", "二", "一", "一"}},
    {"ShouldersPageLikeTheArrowKeys", 4,
     "0 padadd\n1500 paddown rightshoulder\n1520 padup rightshoulder\n"
     "1800 paddown leftshoulder\n1820 padup leftshoulder\n"
     "2100 paddown leftshoulder\n2120 padup leftshoulder\n",
     {"三", "二", "三"}},
    // Opened by the wheel: the first move only shows the focus, on one page back.
    {"TheDpadMovesTheFocusAndAPressesIt", 4,
     "0 padadd\n1500 paddown dpright\n1520 padup dpright\n1800 paddown dpright\n"
     "1820 padup dpright\n2100 paddown a\n2120 padup a\n2400 paddown b\n",
     {"三", "一"}},
    {"NoPageRecordedLaysOutFromCell0", 1,
     "1500 keydown RIGHT\n1520 keyup RIGHT\n2000 wheel -1\n", {"", ""}},
};

class BacklogMoveTest : public BacklogTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(BacklogMoveTest, EachMoveLaysAPageOutAgain) {
  const MoveCase& c = GetParam();
  std::vector<int32_t> starts;
  for (int32_t cell = 1; cell < c.pageCount; ++cell) starts.push_back(cell);
  Open(kPages, starts, c.pageCount == 1 ? 2 : c.pageCount - 1, c.timeline);
  Show();
  EXPECT_EQ(FirstOfEach(layouts_), c.firsts);
  if (c.pageCount == 1) {
    // Cell 0 draws nothing in the first row; cell 1 comes in the second.
    for (const std::string& l : layouts_) EXPECT_EQ(l, "@740,10 一@740,38 二@740,66");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BacklogMoveTest, testing::ValuesIn(kMoveCases), CaseName());

TEST_F(BacklogTest, HoldingRightPagesBackOncePerPass) {
  Open(kPages, {1, 2, 3, 4, 5}, 5, "1500 keydown RIGHT\n2300 keyup RIGHT\n2600 keydown ESCAPE\n");
  Show();
  std::vector<std::string> firsts = FirstOfEach(layouts_);
  ASSERT_GE(firsts.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(firsts.begin(), firsts.begin() + 5),
            (std::vector<std::string>{"五", "四", "三", "二", "一"}));
  std::vector<Drawn> drawn = DrawnOnSurfaces(HeadlessTrace(), traceFrom_);
  std::vector<int> times;
  for (const Drawn& d : drawn) {
    if (times.empty() || d.t - times.back() > 50) times.push_back(d.t);
  }
  // A pass: 7 + 1 fade frames of the new page, then the pass's own flip.
  for (size_t i = 2; i < times.size() && times[i] < 2300; ++i) {
    EXPECT_GE(times[i] - times[i - 1], 9 * 16) << i;
    EXPECT_LT(times[i] - times[i - 1], 10 * 16) << i;
  }
}

// A quick Right, from the moment the backlog is asked for on (while its first page fades
// in, and at every millisecond of a frame once it is open; held 1 to 3 ms, so that the
// press and its release come in one pump or in two): one page back, once. Round j opens
// the backlog at 2000 (j + 1) and presses 1 + 18 j ms later; Escape leaves it 1 s in.
TEST_F(BacklogTest, AQuickRightPagesBackOnceWheneverItComes) {
  constexpr int kRounds = 25, kRoundMs = 2000;
  std::string timeline;
  for (int j = 0; j < kRounds; ++j) {
    int t = kRoundMs * (j + 1);
    timeline += std::to_string(t + 1 + 18 * j) + " keydown RIGHT\n" +
                std::to_string(t + 2 + 18 * j + j % 3) + " keyup RIGHT\n";
    timeline += std::to_string(t + 1000) + " keydown ESCAPE\n" + std::to_string(t + 1040) +
                " keyup ESCAPE\n";
  }
  Open(kPages, {1, 2, 3, 4, 5}, 5, timeline);
  for (int j = 0; j < kRounds; ++j) {
    Delay(kRoundMs * (j + 1) - Milliseconds());
    size_t from = HeadlessTrace().size();
    ShowBacklog();
    EXPECT_EQ(FirstOfEach(Layouts(HeadlessTrace(), from)), (std::vector<std::string>{"五", "四"}))
        << "Right " << 1 + 18 * j << " ms after the backlog was asked for";
  }
}

struct CloseCase {
  const char* name;
  const char* input;  // at 1500
};

const CloseCase kCloseCases[] = {
    {"RightButtonAlone", "1500 down right\n"},
    {"Up", "1500 keydown UP\n"},
    {"Down", "1500 keydown DOWN\n"},
    {"Escape", "1500 keydown ESCAPE\n"},
    {"CloseButton", "1500 move 532 595\n1500 down left\n"},
    {"ForwardFromTheCurrentPage", "1500 keydown LEFT\n"},
};

class BacklogCloseTest : public BacklogTest, public testing::WithParamInterface<CloseCase> {};

// Leaving fades the old screen back over 40 + 1 frames; the reading state is untouched.
TEST_P(BacklogCloseTest, LeavesTheScreenAndTheReadingAsTheyWere) {
  Open(kPages, {1, 2, 3}, 3, GetParam().input);
  std::vector<uint32_t> before = ScreenPixels();
  Show();
  EXPECT_GE(Milliseconds(), 1500 + 41 * 16);
  EXPECT_LE(Milliseconds(), 1500 + 43 * 17);
  EXPECT_TRUE(ScreenPixels() == before);
  EXPECT_EQ(reading.readPos, 3);
  EXPECT_EQ(pageRecord.pageCount, record_.pageCount);
  for (int entry = 1; entry < 6; ++entry) {
    EXPECT_EQ(pageRecord.pageStartHistory[entry], record_.pageStartHistory[entry]) << entry;
  }
  EXPECT_EQ(layouts_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BacklogCloseTest, testing::ValuesIn(kCloseCases), CaseName());

// ---- Layout ---------------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  const char* script;
  int32_t readPos;
  const char* layout;
};

std::string Column19() { return "一二三四五六七八九十一二三四五六七八九"; }

const LayoutCase kLayoutCases[] = {
    {"CommandMidLineTakesNoRoomCrLfEndsTheColumn", "あ[bg000012.jpg]い\nう■", 18,
     "あ@740,10 い@740,38 う@696,10"},
    {"WaitsAndPausesAreSkipped", "あ▲い△う●え★お■", 9,
     "あ@740,10 い@740,38 う@740,66 え@740,94 お@740,122"},
    {"TheCharacterAfterTheReadingPositionOnItsRow", "あい▲う\nえ■", 3,
     "あ@740,10 い@740,38 う@740,66"},
    {"RubyIsNeverDrawn", "{かん}漢字■", 6, "漢@740,10 字@740,38"},
    {"OnlyTheLoadedCellsAreRead", "あい", 40, "あ@740,10 い@740,38"},
};

class BacklogLayoutTest : public BacklogTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(BacklogLayoutTest, APageIsLaidOutFromTheScript) {
  const LayoutCase& c = GetParam();
  Open(c.script, {1}, c.readPos, "1500 keydown ESCAPE\n");
  Show();
  ASSERT_EQ(layouts_.size(), 1u);
  EXPECT_EQ(layouts_[0], c.layout);
}

INSTANTIATE_TEST_SUITE_P(Cases, BacklogLayoutTest, testing::ValuesIn(kLayoutCases), CaseName());

// A column holds 19 characters and, on row 542, only closing punctuation.
TEST_F(BacklogTest, OnlyClosingPunctuationTakesTheLastRow) {
  Open(Column19() + "。" + Column19() + "あ\n■", {1}, 41, "1500 keydown ESCAPE\n");
  Show();
  ASSERT_EQ(layouts_.size(), 1u);
  const std::string& l = layouts_[0];
  EXPECT_NE(l.find("九@740,514 。@755,527 一@696,10"), std::string::npos) << l;
  EXPECT_NE(l.find("九@696,514 あ@652,10"), std::string::npos) << l;
}

// The offsets of the vertical forms, small kana and 、。 in the backlog's cells.
TEST_F(BacklogTest, EachKindOfCharacterSitsAtItsOffset) {
  Open("――…「」『』（）ー～ぁヵ、。■あ", {1}, 17, "1500 keydown ESCAPE\n");
  Show();
  ASSERT_EQ(layouts_.size(), 1u);
  EXPECT_EQ(layouts_[0],
            "pic:z_ch_dash.png@740,12 pic:z_ch_dash2.png@740,38 pic:z_ch_reader.png@740,68 "
            "pic:z_ch_kakko01.png@740,106 pic:z_ch_kakko02.png@740,117 "
            "pic:z_ch_kakko03.png@740,162 pic:z_ch_kakko04.png@740,170 "
            "pic:z_ch_kakko05.png@741,216 pic:z_ch_kakko06.png@741,227 "
            "pic:z_ch_cho_on.png@740,262 pic:z_ch_cho_nyo.png@740,290 small:ぁ@746,315 "
            "small:ヵ@746,343 、@755,359 。@755,387 ■@740,430 あ@740,458");
}

// The background: the screen at brightness 100, blurred, with his_2_back.png over it.
TEST_F(BacklogTest, ThePageLiesOnTheDarkenedBlurredScreen) {
  std::string shot = game_.path() + "/backlog.png";
  Open(kPages, {1}, 1, "1500 keydown ESCAPE\n", {{1400, shot}});
  // The placeholder backlog picture covers the screen; a clear one with a band shows the rest.
  int band = MakeSurface(800, 600, 1);
  FillBox(band, 0, 556, 800, 600, 70, 20, 70);
  DeletePicture(resources.backlogBackPicture);
  resources.backlogBackPicture = band;
  Show();
  int open = LoadPicture(shot.c_str(), 0);
  EXPECT_EQ(PixelAt(open, 400, 300), commands_test::Rgb(98, 94, 78)) << "the bright box, darkened";
  int edge = (PixelAt(open, 300, 300) >> 16) & 0xFF;
  EXPECT_GT(edge, 20);
  EXPECT_LT(edge, 90) << "the box's edge is blurred";
  EXPECT_EQ(PixelAt(open, 400, 580), commands_test::Rgb(70, 20, 70));
  EXPECT_TRUE(HasInk(open, 740, 10, 768, 38) && PixelAt(open, 600, 100) != 0);
}

// Turning the wheel while the backlog fades out does not reach the wait that opened it.
TEST_F(BacklogTest, TheWheelTurnedOnTheWayOutIsDiscarded) {
  Open(kPages, {1}, 1, "1500 keydown ESCAPE\n1700 wheel -2\n");
  Show();
  EXPECT_EQ(WheelNotches(0), 0);
}

// A close request ends the program while a page is laid out, and so does a gone window.
TEST_F(BacklogTest, TheCloseButtonEndsTheProgramDuringTheLayout) {
  Open(kPages, {1}, 1, "1001 close\n");  // after the fixture's start, which a close would end
  EXPECT_THROW(ShowBacklog(), ProgramEnd);
}

TEST_F(BacklogTest, AGoneWindowEndsTheProgram) {
  Open(kPages, {1}, 1, "");
  EndKit();
  EXPECT_THROW(ShowBacklog(), ProgramEnd);
}

// Through the reading loop: the Right key at a click wait opens the backlog on the current
// page; the page shows the character after the ▲ on its row.
TEST_F(ReadingTest, TheRightKeyInAClickWaitShowsTheCurrentPage) {
  options_ = StopAt(6000, "2000 keydown RIGHT\n2030 keyup RIGHT\n3000 keydown ESCAPE\n"
                          "3030 keyup ESCAPE\n");
  StartWith("一二▲三\n四■\n", "30\r\n0\r\n");
  Read();
  size_t opened = trace_.find("his_2_back.png\n");
  ASSERT_NE(opened, std::string::npos);
  std::vector<std::string> layouts = Layouts(trace_, opened);
  ASSERT_FALSE(layouts.empty());
  EXPECT_EQ(layouts[0], "一@740,10 二@740,38 三@740,66");
  EXPECT_EQ(pageRecord.pageCount, 2);
  EXPECT_EQ(pageRecord.pageStartHistory[2], 1);
}

}  // namespace
