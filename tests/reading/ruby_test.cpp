// Ruby: what PrepareRuby renders into rubySurface for each kind of ruby character, and
// where the reading loop puts the ruby beside its base character.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "reading/glyph.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "reading/ruby.h"
#include "engine/scene.h"
#include "platform/kit.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

// Parameter cases show as their names in test listings and failures.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

struct RubyCase {
  const char* name;
  const char* cells;               // the two ruby cells
  std::vector<std::string> draws;  // {r}: rubySurface, {a}: glyphScratchA
};

const RubyCase kRubyCases[] = {
    {"Reading", "かな", {"text {r} 0 0 ruby \"か\"", "text {r} 0 13 ruby \"な\""}},
    {"EmphasisMarkOnly", "**", {"text {r} 1 -3 main \"、\""}},
    {"EmphasisMarkThenKana", "*あ", {"text {r} 1 -3 main \"、\"", "text {r} 0 13 ruby \"あ\""}},
    {"SmallKanaFirst", "ゃし", {"text {r} 3 -2 ruby \"ゃ\"", "text {r} 0 13 ruby \"し\""}},
    {"SmallKanaSecond", "しャ", {"text {r} 0 0 ruby \"し\"", "text {r} 3 12 ruby \"ャ\""}},
    {"Comma", "あ、", {"text {r} 0 0 ruby \"あ\"", "text {r} 3 13 ruby \"、\""}},
    {"TurnedLongVowelMarks", "ーー", {"text {a} 0 0 ruby \"ー\"", "text {a} 0 0 ruby \"ー\""}},
    {"TurnedDashThenKana", "―か", {"text {a} 0 0 ruby \"―\"", "text {r} 0 13 ruby \"か\""}},
};

std::string WithSurfaces(std::string line) {
  for (const auto& [key, handle] : {std::pair<const char*, int>{"{r}", resources.rubySurface},
                                    std::pair<const char*, int>{"{a}", resources.glyphScratchA}}) {
    size_t at = line.find(key);
    if (at != std::string::npos) line.replace(at, 3, Target(handle));
  }
  return line;
}

using RubyTest = ReadingTest;

TEST_F(RubyTest, RendersEachKindOfRubyCharacter) {
  std::string script;
  for (const RubyCase& c : kRubyCases) script += c.cells;
  StartWith(script + "■");
  for (size_t i = 0; i < std::size(kRubyCases); ++i) {
    const RubyCase& c = kRubyCases[i];
    SCOPED_TRACE(c.name);
    reading.readPos = int32_t(2 * i + 1);
    glyphState.rubyPending = 0;
    size_t from = HeadlessTrace().size();
    PrepareRuby();
    std::vector<std::string> drawn, expected;
    for (const TraceDraw& d : TraceDraws(HeadlessTrace(), from)) drawn.push_back(d.body);
    for (const std::string& line : c.draws) expected.push_back(WithSurfaces(line));
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(glyphState.rubyPending, 1);
    EXPECT_EQ(DrawTarget(), resources.rubySurface);
    EXPECT_EQ(reading.readPos, int32_t(2 * i + 1));
  }
}

// The ink of rubySurface: its bounding box, and whether every inked pixel is grey.
struct Ink {
  int x1 = 50, y1 = 50, x2 = -1, y2 = -1;
  bool grey = true;
};

Ink InkOf(int surface) {
  Ink ink;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      uint32_t p = PixelAt(surface, x, y);
      if ((p >> 24) == 0) continue;
      ink.x1 = std::min(ink.x1, x), ink.y1 = std::min(ink.y1, y);
      ink.x2 = std::max(ink.x2, x), ink.y2 = std::max(ink.y2, y);
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r != g || g != b) ink.grey = false;
    }
  }
  return ink;
}

// Two long vowel marks turned a quarter: two short vertical strokes stacked at the left
// edge, where upright they would be two horizontal ones.
TEST_F(RubyTest, PictureCharactersAreTurnedIntoTheLeftStrip) {
  StartWith("ーー■");
  reading.readPos = 1;
  PrepareRuby();
  Ink ink = InkOf(resources.rubySurface);
  ASSERT_GE(ink.x2, 0) << "nothing was drawn";
  EXPECT_LE(ink.x2, 15);
  EXPECT_LE(ink.x2 - ink.x1, 6) << "turned strokes are narrow";
  EXPECT_GE(ink.y2 - ink.y1, 18) << "and reach down through both places";
}

// Every inked pixel is grey (white text, black edge) and the strokes are near full white.
TEST_F(RubyTest, RubyIsWhite) {
  StartWith("かな■");
  reading.readPos = 1;
  PrepareRuby();
  EXPECT_TRUE(InkOf(resources.rubySurface).grey);
  uint32_t brightest = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 16; ++x)
      brightest = std::max(brightest, PixelAt(resources.rubySurface, x, y));
  }
  EXPECT_GE(brightest, 0xFFF0F0F0u) << std::hex << brightest;
}

std::string Nineteen() {
  std::string text;
  for (int i = 0; i < 19; ++i) text += "あ";
  return text;
}

// Where the ruby of a group lands on textLayer: beside its base character's cell, at
// (x + 36, y + 1), and never again beside the character after it.
struct PlacementCase {
  const char* name;
  std::string script;
  int baseX, baseY;
};

const PlacementCase kPlacements[] = {
    {"BesideItsBase", "{かな}漢い■", 740, 30},
    {"CommandBetweenGroupAndBase", "あ{かな}[abcdefgh.zzz]漢い■", 740, 58},
    {"CrLfBeforeTheBaseMovesItToTheNextColumn", "{かな}\n漢い■", 696, 30},
    {"GroupOnRow20MovesToTheNextColumn", Nineteen() + "{かな}漢い■", 696, 30},
};

class RubyPlacementTest : public ReadingTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(RubyPlacementTest, RubyStandsBesideTheNextDrawnCharacter) {
  const PlacementCase& c = GetParam();
  options_ = StopAt(3000);
  StartWith(c.script, "30\r\n0\r\n");
  Read();
  int x = c.baseX + 36, y = c.baseY + 1;
  EXPECT_TRUE(HasInk(scene.textLayer, x + 2, y + 2, x + 14, y + 26));
  EXPECT_FALSE(HasInk(scene.textLayer, x + 2, y + 28 + 3, x + 14, y + 28 + 26));
  EXPECT_EQ(glyphState.rubyPending, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RubyPlacementTest, testing::ValuesIn(kPlacements), CaseName());

}  // namespace
