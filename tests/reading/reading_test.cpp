// The reading loop on the headless device: where every character lands on the page, what
// the markers and page ends do, pacing per page, the end of the text and the close button.
#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "reading/glyph.h"
#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "platform/kit.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

// Parameter cases show as their names in test listings and failures.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

const std::string kNineteen = Repeat("あ", 19);  // rows 1 to 19 of a column

// A character as the reader sees it: its page (counted among pages that show text), its
// column from the right and its row from the top, all from 1.
struct Placed {
  std::string what;
  int page, column, row;
};

// The pictures of vertical forms that the layout cases use, and their offsets in the cell.
struct PictureForm {
  const char* path;
  const char* what;
  int dx, dy;
};
const PictureForm kForms[] = {{"data/system/z_ch_kakko01.png", "「", 12, 12},
                              {"data/system/z_ch_kakko02.png", "」", 8, -9}};

// The characters drawn on textLayer, traced back to their cells. A page begins wherever
// a character lands to the right of, or above, the one before.
std::vector<Placed> PlacedGlyphs(const std::string& trace) {
  std::vector<Placed> placed;
  int page = 0, lastX = -1, lastY = 0;
  for (const TraceDraw& draw : TraceDraws(trace)) {
    std::istringstream fields(draw.body);
    std::string kind, target, font;
    int x = 0, y = 0;
    fields >> kind >> target >> x >> y >> font;
    if (target != Target(scene.textLayer)) continue;
    std::string what;
    if (kind == "text") {
      size_t open = draw.body.find('"');
      what = draw.body.substr(open + 1, draw.body.size() - open - 2);
      bool raised = what == "、" || what == "。";
      x -= font == "small" ? 14 : raised ? 26 : 10;
      y -= font == "small" ? -1 : raised ? -13 : 2;
    } else {
      for (const PictureForm& form : kForms) {
        if (font == form.path) what = form.what, x -= form.dx, y -= form.dy;
      }
    }
    if (x > lastX || (x == lastX && y <= lastY)) ++page;
    lastX = x, lastY = y;
    placed.push_back({what, page, (740 - x) / 44 + 1, (y - 30) / 28 + 1});
  }
  return placed;
}

struct LayoutCase {
  const char* name;
  std::string script;
  std::vector<Placed> probes;  // the first drawing of each probe's character
  int32_t pageCount;           // pages recorded in pageStartHistory, plus 1
};

const LayoutCase kLayoutCases[] = {
    {"TwentiethCharacterStartsTheNextColumn", kNineteen + "い■", {{"い", 1, 2, 1}}, 2},
    {"ClosingBracketHangsOnRow20", kNineteen + "」い■", {{"」", 1, 1, 20}, {"い", 1, 2, 1}}, 2},
    {"FullStopHangsOnRow20", kNineteen + "。い■", {{"。", 1, 1, 20}, {"い", 1, 2, 1}}, 2},
    {"OpeningBracketMovesOn", kNineteen + "「い■", {{"「", 1, 2, 1}, {"い", 1, 2, 2}}, 2},
    {"CrLfOnRow1LeavesAnEmptyColumn", "う\n\nい■", {{"う", 1, 1, 1}, {"い", 1, 3, 1}}, 2},
    {"CrLfOnRow20EndsOnlyItsColumn", kNineteen + "\nい■", {{"い", 1, 2, 1}}, 2},
    {"TwoCrLfAfterAPageEnd", Repeat("あ\n", 15) + Repeat("い", 19) + "。\n\nう■",
     {{"。", 1, 16, 20}, {"う", 2, 2, 1}}, 2},
    {"RubyOnRow20MovesWithItsBase", kNineteen + "{かな}漢■", {{"漢", 1, 2, 1}}, 2},
    {"PageStartingWithAnEmptyColumnRecordsNothing", "\nい■", {{"い", 1, 2, 1}}, 1},
    {"MarkersTakeNoRoom", "い▲ろ△は●に★ほ■",
     {{"ろ", 1, 1, 2}, {"は", 1, 1, 3}, {"に", 1, 1, 4}, {"ほ", 1, 1, 5}}, 2},
    {"FullPageGoesOnAtTheTopRight", Repeat(kNineteen, 16) + "い■", {{"い", 2, 1, 1}}, 3},
};

class LayoutTest : public ReadingTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesEachCharacterInItsCell) {
  const LayoutCase& c = GetParam();
  options_ = StopAt(4000);
  options_.autoplayMs = 100;
  StartWith(c.script, "30\r\n0\r\n");
  Read();
  std::vector<Placed> placed = PlacedGlyphs(trace_);
  for (const Placed& probe : c.probes) {
    auto found = std::find_if(placed.begin(), placed.end(),
                              [&](const Placed& p) { return p.what == probe.what; });
    ASSERT_NE(found, placed.end()) << probe.what << " was never drawn";
    EXPECT_EQ(found->page, probe.page) << probe.what;
    EXPECT_EQ(found->column, probe.column) << probe.what;
    EXPECT_EQ(found->row, probe.row) << probe.what;
  }
  EXPECT_EQ(pageRecord.pageCount, c.pageCount);
  EXPECT_EQ(pageRecord.pageStartHistory[2], c.pageCount >= 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, testing::ValuesIn(kLayoutCases), CaseName());

// After a page of 16 empty columns (cells 1 to 17), a mark at cell 18; one click.
struct PageEndMarkCase {
  const char* name;
  const char* mark;
  int32_t penX;     // where the pen is while the loop waits again
  bool pageShown;   // the finished page's text is still on textLayer
};

const PageEndMarkCase kPageEndMarks[] = {
    {"ClickMarkIsASecondPageWait", "▲", 36, true},
    {"PageMarkWaitsOnTheNewPage", "△", 740, false},
};

class PageEndMarkTest : public ReadingTest, public testing::WithParamInterface<PageEndMarkCase> {};

TEST_P(PageEndMarkTest, WaitsAgainBeforeTheNextCharacter) {
  const PageEndMarkCase& c = GetParam();
  options_ = StopAt(2000, "1000 down left\n1030 up left\n");
  StartWith("あ" + Repeat("\n", 16) + c.mark + "い■");
  Read();
  EXPECT_TRUE(stopped_);
  EXPECT_EQ(reading.readPos, 18) << "the mark is taken only when its wait ends";
  EXPECT_EQ(reading.penX, c.penX);
  EXPECT_EQ(HasInk(scene.textLayer, 745, 30, 780, 70), c.pageShown);
  EXPECT_EQ(trace_.find("\"い\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageEndMarkTest, testing::ValuesIn(kPageEndMarks), CaseName());

// The chain's own fade replaces the page end's: the new script's first character follows
// the click after one fade of 18 presents, not two.
TEST_F(ReadingTest, ChainingRightAfterAPageEndRestartsAtCell1WithoutTheFade) {
  options_ = StopAt(3000, "1000 down left\n1030 up left\n");
  game_.WriteScript("00000002.txt", "い■");
  StartWith("あ" + Repeat("\n", 16) + "[00000002.txt]う■");
  Read();
  std::vector<TraceDraw> draws = TraceDraws(trace_);
  auto first = std::find_if(draws.begin(), draws.end(), [](const TraceDraw& d) {
    return d.body == "text " + Target(scene.textLayer) + " 750 32 main \"い\"";
  });
  ASSERT_NE(first, draws.end()) << trace_;
  EXPECT_NEAR(first->t, 1030 + Frames(18), kClockSlackMs);
  EXPECT_EQ(trace_.find("\"う\""), std::string::npos);
  EXPECT_EQ(pageRecord.pageCount, 2);
  EXPECT_EQ(pageRecord.pageStartHistory[2], 1);
}

TEST_F(ReadingTest, StarPausesHalfASecond) {
  options_ = StopAt(3000);
  StartWith("あ★い■", "30\r\n0\r\n");
  Read();
  std::vector<TraceDraw> draws = TraceDraws(trace_);
  int a = -1, i = -1;
  for (const TraceDraw& d : draws) {
    if (d.body.find("\"あ\"") != std::string::npos && a < 0) a = d.t;
    if (d.body.find("\"い\"") != std::string::npos && i < 0) i = d.t;
  }
  EXPECT_EQ(i - a, 500);
}

// Start-up leaves the front buffer as draw target; the first draw elsewhere presents once.
constexpr int kLeavingTheFrontBuffer = 1;

// Presents from the start of the loop to the page wait of a full page (16 columns of 19):
// one flip per textSpeed characters after the first, and the page wait's own flip.
struct PacingCase {
  const char* name;
  const char* config;
  const char* timeline;
  int presents;
};

const PacingCase kPacingCases[] = {
    {"Speed1", "1\r\n0\r\n", "", 303 + 1},
    {"Speed4", "4\r\n0\r\n", "", 75 + 1},
    {"Speed30", "30\r\n0\r\n", "", 0 + 1},
    {"Speed1WithShiftHeld", "1\r\n0\r\n", "0 keydown LSHIFT\n", 0 + 1},
};

class PacingTest : public ReadingTest, public testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, FlipsEveryTextSpeedCharacters) {
  const PacingCase& c = GetParam();
  options_ = StopAt(8000, c.timeline);
  StartWith(Repeat(kNineteen, 16) + "■", c.config);
  Read();
  EXPECT_EQ(reading.penX, 36) << "the loop waits at the page end";
  EXPECT_EQ(HeadlessFrames() - startFrames_ - kLeavingTheFrontBuffer, c.presents);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacingTest, testing::ValuesIn(kPacingCases), CaseName());

// Two clicks: three page waits (the text's page and two empty ones) and two fades; the
// loop never draws what lies at or past the end of the loaded cells.
struct EndCase {
  const char* name;
  std::string script;
  std::string reloaded;  // a shorter script loaded over the first, or empty
};

const EndCase kEndCases[] = {
    {"BlackSquare", "かき■", ""},
    {"EndOfTheLoadedCells", "かき", ""},
    {"EndBeforeTheTailOfALongerScript", "かきくけこ■", "かき"},
};

class EndOfTextTest : public ReadingTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndOfTextTest, GivesEmptyPagesThatEachWait) {
  const EndCase& c = GetParam();
  options_ = StopAt(2900, "1000 down left\n1030 up left\n2000 down left\n2030 up left\n");
  StartWith(c.script);
  if (!c.reloaded.empty()) {
    game_.WriteScript("short.txt", c.reloaded);
    ASSERT_TRUE(LoadScript("data/short.txt", false));
  }
  Read();
  std::vector<std::string> drawn;
  for (const Placed& p : PlacedGlyphs(trace_)) drawn.push_back(p.what);
  EXPECT_EQ(drawn, (std::vector<std::string>{"か", "き"}));
  EXPECT_EQ(HeadlessFrames() - startFrames_ - kLeavingTheFrontBuffer, 1 + 3 + 2 * 18);
  EXPECT_EQ(pageRecord.pageCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfTextTest, testing::ValuesIn(kEndCases), CaseName());

TEST_F(ReadingTest, CloseButtonEndsTheProgramAtTheNextCell) {
  options_ = StopAt(20000, "1000 close\n");
  StartWith(Repeat("あ", 300) + "■");
  Read();
  EXPECT_EQ(endCode_, 0);
  std::vector<TraceDraw> draws = TraceDraws(trace_);
  ASSERT_FALSE(draws.empty());
  EXPECT_GT(draws.back().t, 1000 - Frames(1)) << "the last glyph is the one before the close";
  EXPECT_LE(draws.back().t, 1000);
}

}  // namespace
