// Glyph placement, one character at a time: what DrawGlyph draws where (read from the
// trace), the text-back strip pieces, the page-start record, and the reader's ways in
// while text is drawn.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/player_settings.h"
#include "reading/glyph.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/pacing.h"
#include "platform/kit.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

// Parameter cases show as their names in test listings and failures.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

// Replaces {tl}, {a} and {b} with the trace names of textLayer and the two scratch surfaces.
std::string WithSurfaces(std::string line) {
  const std::pair<const char*, int> names[] = {{"{tl}", scene.textLayer},
                                               {"{a}", resources.glyphScratchA},
                                               {"{b}", resources.glyphScratchB}};
  for (const auto& [key, handle] : names) {
    size_t at = line.find(key);
    if (at != std::string::npos) line.replace(at, std::string(key).size(), Target(handle));
  }
  return line;
}

// The draws a call made, as trace lines without their times.
template <typename Call>
std::vector<std::string> DrawsOf(Call call) {
  size_t from = HeadlessTrace().size();
  call();
  std::vector<std::string> bodies;
  for (const TraceDraw& d : TraceDraws(HeadlessTrace(), from)) bodies.push_back(d.body);
  return bodies;
}

struct GlyphCase {
  const char* name;
  const char* cell;
  std::vector<std::string> draws;  // in order, for the cell at (100, 200)
};

std::string Picture(const char* file, int x, int y) {
  std::string where = std::to_string(x) + " " + std::to_string(y) + " data/system/" + file;
  return "draw back " + where + "\ndraw {tl} " + where;
}

const GlyphCase kGlyphCases[] = {
    {"Upright", "あ", {"text {tl} 110 202 main \"あ\"", "text {b} 10 2 main \"あ\""}},
    {"Percent", "%", {"text {tl} 110 202 main \"%\"", "text {b} 10 2 main \"%\""}},
    {"Comma", "、", {"text {tl} 126 187 main \"、\"", "text {a} 26 -13 main \"、\""}},
    {"FullStop", "。", {"text {tl} 126 187 main \"。\"", "text {a} 26 -13 main \"。\""}},
    {"SmallHiragana", "ゃ", {"text {tl} 114 199 small \"ゃ\"", "text back 114 199 small \"ゃ\""}},
    {"SmallKatakana", "ヶ", {"text {tl} 114 199 small \"ヶ\"", "text back 114 199 small \"ヶ\""}},
    {"OpeningBracket", "「", {Picture("z_ch_kakko01.png", 112, 212)}},
    {"ClosingBracket", "」", {Picture("z_ch_kakko02.png", 108, 191)}},
    {"OpeningDoubleBracket", "『", {Picture("z_ch_kakko03.png", 112, 212)}},
    {"ClosingDoubleBracket", "』", {Picture("z_ch_kakko04.png", 108, 191)}},
    {"OpeningParenthesis", "（", {Picture("z_ch_kakko05.png", 110, 212)}},
    {"ClosingParenthesis", "）", {Picture("z_ch_kakko06.png", 110, 192)}},
    {"LongVowelMark", "ー", {Picture("z_ch_cho_on.png", 110, 202)}},
    {"WaveDash", "～", {Picture("z_ch_cho_nyo.png", 110, 200)}},
    {"Ellipsis", "…", {Picture("z_ch_reader.png", 110, 202)}},
    {"FirstDash", "―", {Picture("z_ch_dash.png", 109, 202)}},
    {"SecondDashOfAPair", "―", {Picture("z_ch_dash2.png", 109, 198)}},
    {"IdeographicSpace", "　", {}},
};

class GlyphTest : public ReadingTest {
 protected:
  // Starts with the cells of the glyph table as the script, one case per cell.
  void StartWithGlyphCells() {
    std::string script;
    for (const GlyphCase& c : kGlyphCases) script += c.cell;
    StartWith(script + "■", "30\r\n0\r\n");
    reading.penX = 696;  // not a page's first cell
  }
};

TEST_F(GlyphTest, DrawsEachKindOfCharacterAtItsOffsets) {
  StartWithGlyphCells();
  for (size_t i = 0; i < std::size(kGlyphCases); ++i) {
    const GlyphCase& c = kGlyphCases[i];
    SCOPED_TRACE(c.name);
    reading.readPos = int32_t(i) + 1;
    std::vector<std::string> expected;
    for (const std::string& lines : c.draws) {
      std::istringstream split(lines);
      for (std::string line; std::getline(split, line);) expected.push_back(WithSurfaces(line));
    }
    EXPECT_EQ(DrawsOf([] { DrawGlyph(100, 200); }), expected);
  }
}

// The back-buffer copy of an ordinary glyph is cut to its 40x40 cell.
TEST_F(GlyphTest, UprightGlyphLandsInsideItsCell) {
  StartWithGlyphCells();
  ClearSurface(kBackBuffer);
  reading.readPos = 1;
  DrawGlyph(100, 200);
  EXPECT_TRUE(HasInk(kBackBuffer, 100, 200, 140, 240));
  for (int x = 90; x < 160; ++x) EXPECT_EQ(PixelAt(kBackBuffer, x, 241) & 0xFFFFFF, 0u);
}

// Script cells: 1 あ, 2 CR LF, 3 い, 4 ▲, 5 CR LF, 6 う, 7 え, 8 △, 9 お.
struct TextBackCase {
  const char* name;
  int32_t cell, y;
  const char* piece;  // drawn at (100, y), or at (100, 20) for the top piece; null: none
};

const TextBackCase kTextBackCases[] = {
    {"Row1TakesTheTopPiece", 6, 30, "text_back_top.png"},
    {"MiddleRow", 6, 58, "text_back.png"},
    {"BeforeCrLf", 1, 58, "text_back_bottom.png"},
    {"BeforeClickMarkAndCrLf", 3, 58, "text_back_bottom.png"},
    {"BeforePageMarkAndText", 7, 58, "text_back.png"},
    {"Row19AlwaysTakesTheSecondBottomPiece", 6, 534, "text_back_bottom_2.png"},
    {"Row20TakesNone", 1, 562, nullptr},
};

TEST_F(GlyphTest, TextBackPieceFollowsTheRowAndTheLineEnd) {
  StartWith("あ\nい▲\nうえ△お■");
  scene.textBackVisible = 1;
  for (const TextBackCase& c : kTextBackCases) {
    SCOPED_TRACE(c.name);
    reading.readPos = c.cell;
    std::vector<std::string> expected;
    if (c.piece != nullptr) {
      expected.push_back("draw back 100 " + std::to_string(c.y == 30 ? 20 : c.y) +
                         " data/system/" + c.piece);
    }
    EXPECT_EQ(DrawsOf([&] { DrawTextBack(100, c.y); }), expected);
    EXPECT_EQ(DrawTarget(), kBackBuffer);
  }
  scene.textBackVisible = 0;
  EXPECT_TRUE(DrawsOf([] { DrawTextBack(100, 58); }).empty());
}

// The strip over black, the placeholder piece being (0, 0, 120): the blue of a pixel for
// each opacity the reader may set. The first value (50 %) draws at opacity 128, the strip
// as it always looked.
struct OpacityCase {
  int32_t percent;
  int blue;
};

const OpacityCase kOpacityCases[] = {{0, 0}, {25, 30}, {50, 60}, {75, 90}, {100, 120}};

TEST_F(GlyphTest, TextBackTakesTheOpacitySetAtThePagesBeginning) {
  StartWith("うえ■");
  ASSERT_EQ(playerSettings.textBackOpacity, 50);
  TakeTextBackOpacity();
  EXPECT_EQ(glyphState.textBackAlpha, 128);
  scene.textBackVisible = 1;
  reading.readPos = 1;
  for (const OpacityCase& c : kOpacityCases) {
    SCOPED_TRACE(c.percent);
    playerSettings.textBackOpacity = c.percent;
    TakeTextBackOpacity();
    ClearSurface(kBackBuffer);
    DrawTextBack(100, 58);
    uint32_t pixel = PixelAt(kBackBuffer, 110, 70);
    EXPECT_NEAR(int(pixel & 0xFF), c.blue, 1);
    EXPECT_EQ(pixel & 0xFFFF00, 0u);
  }
  playerSettings.textBackOpacity = 0;  // set while a page is read: not before the next
  ClearSurface(kBackBuffer);
  DrawTextBack(100, 58);
  EXPECT_NEAR(int(PixelAt(kBackBuffer, 110, 70) & 0xFF), 120, 1);
}

TEST_F(GlyphTest, FirstCellOfAPageRecordsThePageStart) {
  StartWith("あいう■", "30\r\n0\r\n");
  scene.backgroundFileName.Set("data/bg000012.jpg");
  reading.readPos = 2;
  reading.penX = 740, reading.penY = 30;
  DrawGlyph(reading.penX, reading.penY);
  EXPECT_EQ(pageRecord.pageCount, 2);
  EXPECT_EQ(pageRecord.pageStartHistory[2], 2);
  EXPECT_EQ(pageRecord.pageStartPos, 2);
  EXPECT_STREQ(pageRecord.pageBackgroundFileName.c_str(), "data/bg000012.jpg");

  reading.readPos = 3;
  reading.penY = 58;
  DrawGlyph(reading.penX, reading.penY);
  EXPECT_EQ(pageRecord.pageCount, 2) << "only the first cell records";
  EXPECT_EQ(pageRecord.pageStartPos, 2);
}

// A history that is full keeps the page's start in pageStartPos and writes nothing past
// its end (a restored game may bring any count).
TEST_F(GlyphTest, FullPageHistoryIsNeverOverrun) {
  StartWith("あ■", "30\r\n0\r\n");
  pageRecord.pageCount = kPageStartHistorySize - 1;
  reading.penX = 740, reading.penY = 30;
  DrawGlyph(reading.penX, reading.penY);
  EXPECT_EQ(pageRecord.pageStartPos, 1);
}

// The right button or Up while text is drawn hides it until any input, but only while
// the text is paced; at text speed 30 nothing is looked at.
struct WayInCase {
  const char* name;
  const char* config;
  const char* press;
  bool hides;
};

const WayInCase kWayInCases[] = {
    {"RightButtonHides", "1\r\n0\r\n", "900 down right\n1500 up right\n", true},
    {"UpHides", "8\r\n0\r\n", "900 keydown UP\n1500 keyup UP\n", true},
    {"BothButtonsDoNotHide", "1\r\n0\r\n", "900 down right\n900 down left\n1500 up right\n", false},
    {"NotLookedAtAtSpeed30", "30\r\n0\r\n", "900 down right\n1500 up right\n", false},
};

class WayInTest : public ReadingTest, public testing::WithParamInterface<WayInCase> {};

TEST_P(WayInTest, HidesTheTextOnlyWhilePaced) {
  const WayInCase& c = GetParam();
  options_ = StopAt(20000, std::string(c.press) + "2000 keydown SPACE\n2050 keyup SPACE\n");
  StartWith("あ■", c.config);
  Delay(1000 - Milliseconds());
  reading.penX = 696;
  DrawGlyph(reading.penX, reading.penY);
  if (c.hides) {
    // Until the key at 2000, then the screen fades back in over 33 presents.
    EXPECT_NEAR(Milliseconds(), 2000 + Frames(33), kClockSlackMs);
  } else {
    EXPECT_NEAR(Milliseconds(), 1000 + Frames(1), kClockSlackMs) << "only the paced flip";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WayInTest, testing::ValuesIn(kWayInCases), CaseName());

}  // namespace
