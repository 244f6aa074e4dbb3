// Where pages begin: the walk that checks a saved game's page (PageStarts) must find
// exactly the page starts that the reading loop records when it reads the same script
// from its start, through full columns, line ends, punctuation hanging on row 20, ruby
// moved to the next column, and the cells between two pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/page_starts.h"
#include "engine/script.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

struct ScriptCase {
  const char* name;
  std::string script;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

std::string FullPage(const std::string& character) { return Repeat(character, 20 * 16); }

const ScriptCase kScripts[] = {
    {"FullColumns", FullPage("あ") + FullPage("い") + "うえ■"},
    {"LineEnds", Repeat("あい\n", 16) + Repeat("う\n", 17) + "え■"},
    {"LineEndAfterAFullColumn", Repeat(Repeat("あ", 20) + "\n", 9) + "い■"},
    {"EmptyFirstColumn", Repeat("あ\n", 16) + "\n\nい" + Repeat("\n", 15) + "う■"},
    {"PunctuationOnRow20", Repeat(Repeat("あ", 19) + "、い", 20) + "■"},
    {"RubyOnRow20", Repeat(Repeat("あ", 19) + "{かな}字", 20) + "■"},
    {"RubyAtThePageTop", Repeat("あ\n", 16) + "{かな}字い■"},
    {"CellsBetweenPages",
     FullPage("あ") + "[bg000012.jpg]▲●★\nい" + Repeat("\n", 16) + "[bg000012.jpg]\n\nう■"},
    {"MarksInsideAPage", Repeat("あ▲い△●★\n", 20) + "■"},
    {"TextAfterTheEndMark", Repeat("あ\n", 16) + "い■" + FullPage("う")},
};

class PageStartsTest : public ReadingTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(PageStartsTest, AreThePagesTheReadingLoopBegins) {
  options_ = StopAt(400000);
  options_.autoplayMs = 300;
  StartWith(GetParam().script);
  Read();
  ASSERT_TRUE(stopped_);
  std::set<int32_t> recorded = {1};
  for (int32_t i = 2; i <= pageRecord.pageCount; ++i) {
    recorded.insert(pageRecord.pageStartHistory[i]);
  }
  ASSERT_GE(recorded.size(), 2u) << "the script has pages after its first";

  ScriptCells cells;
  ASSERT_TRUE(ReadScriptCells("data/000_0001.txt", &cells));
  std::vector<bool> starts = PageStarts(cells);
  std::set<int32_t> walked;
  for (size_t i = 0; i < starts.size(); ++i) {
    if (starts[i]) walked.insert(static_cast<int32_t>(i));
  }
  EXPECT_EQ(walked, recorded);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PageStartsTest, testing::ValuesIn(kScripts), CaseName());

}  // namespace
