// The page's text to the clipboard: the reading loop plays a small script on the headless
// device, Ctrl+C (or copy_each_page) copies, and the runner's clipboard file holds every
// copy. Each case is a script, the reader's input and the copies expected, in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

std::string At(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }

// Ctrl held, C pressed cAfter ms later and released, Ctrl released.
std::string CtrlC(int ms, int cAfter = 30) {
  return At(ms, "keydown LCTRL") + At(ms + cAfter, "keydown C") +
         At(ms + cAfter + 30, "keyup C") + At(ms + cAfter + 60, "keyup LCTRL");
}
std::string Key(int ms, const std::string& key) {
  return At(ms, "keydown " + key) + At(ms + 30, "keyup " + key);
}
std::string Click(int ms) { return At(ms, "down left") + At(ms + 30, "up left"); }

// The copies in the clipboard file, in order.
std::vector<std::string> Copies(const std::string& file) {
  std::vector<std::string> copies;
  size_t start = 0;
  for (size_t end; (end = file.find(kClipboardCopyEnd, start)) != std::string::npos;) {
    copies.push_back(file.substr(start, end - start));
    start = end + sizeof kClipboardCopyEnd - 1;
  }
  EXPECT_EQ(start, file.size()) << "the file ends with a whole copy";
  return copies;
}

// Sixteen columns of あ: a whole page, ended by its last CR LF.
const std::string kFullPage = Repeat("あ\n", 16);
const std::string kFullPageText = Repeat("あ\n", 15) + "あ";

struct CopyCase {
  const char* name;
  std::string script;
  std::string timeline;
  std::vector<std::string> copies;
  std::string playerFile = "";  // player.txt, when not empty
  std::string chained = "";     // data/000_0002.txt, when not empty
};

const CopyCase kCopyCases[] = {
    // Ruby as the plain-text way writes it; the script's own characters where the page
    // shows the pictures of vertical forms; no command, no marker.
    {"RubyVerticalFormsSmallKanaAndCommands",
     "{かん}漢{じ*}字の「ちょっと」……――ー～[bgm_stop.com]●★です。△■",
     CtrlC(3000),
     {"漢字《かんじ》の「ちょっと」……――ー～です。"}},
    {"TheBarMarksWhereRubyBeginsWhenTheBracketsCannotTell",
     "東京{と*}都、{*あ}は{**}強い{み*}美{づき}月△■",
     CtrlC(2000),
     {"東京｜都《と》、｜は《あ》強い美月《みづき》"}},
    // A column ends at a line end of the script or when full: 。 hangs on row 20, any
    // other character goes to the next column, and so does a ruby on row 20.
    {"OneLinePerColumnAsTheyAreLaidOut",
     Repeat("あ", 19) + "。い\n\nう\n" + Repeat("か", 20) + "\n" + Repeat("さ", 19) +
         "{かん}漢△■",
     CtrlC(2000),
     {Repeat("あ", 19) + "。\nい\n\nう\n" + Repeat("か", 19) + "\nか\n" + Repeat("さ", 19) +
      "\n漢《かん》"}},
    // A page wait in the middle of the page: the text so far; at the next, all of it.
    {"PartwayThroughThePage", "あいう△\nえお△■", CtrlC(2000) + Click(3000) + CtrlC(4000),
     {"あいう", "あいう\nえお"}},
    // Ctrl advances the click wait at once, so the copy is of the page as it then stands.
    // In the page wait the Ctrl of Ctrl+C does not turn the page: the second copy is of
    // the same text, and only a click goes on.
    {"TheCtrlOfACopyDoesNotPassThePageWait", "あ▲い△う△■",
     CtrlC(2000, 200) + CtrlC(3000) + Click(4000) + CtrlC(5000),
     {"あい", "あい", "あいう"}},
    // A Ctrl let go and pressed again while nothing looked (★'s pause) advances again:
    // past ▲ at once, so the copy made with the other Ctrl is of the page up to △.
    {"ACtrlPressedAgainAdvancesAgain", "あ△★い▲う△■",
     At(2000, "keydown LCTRL") + Key(2030, "C") + Click(2200) + At(2400, "keyup LCTRL") +
         At(2500, "keydown LCTRL") + At(3000, "keydown RCTRL") + Key(3030, "C") +
         At(3100, "keyup RCTRL") + At(3500, "keyup LCTRL"),
     {"あ", "あいう"}},
    // Ctrl alone still passes it; C alone copies nothing.
    {"CtrlAloneStillPassesAndCAloneCopiesNothing", "あ△い△う■",
     Key(2000, "LCTRL") + Key(3000, "C") + CtrlC(4000) + Key(5000, "RCTRL") + CtrlC(6000),
     {"あい", "あいう"}},
    // At a page's end the page shown is the finished one; on the next only its own text.
    {"AtThePageEndAndOnTheNextPage", kFullPage + "い△■", CtrlC(2000) + Click(3000) + CtrlC(4000),
     {kFullPageText, "い"}},
    {"APageThatBeginsWithAnEmptyColumn", kFullPage + "\n\nい△■",
     Click(2000) + CtrlC(3000), {"\nい"}},
    {"AWaitOnANewPageBeforeItsFirstCharacter", kFullPage + "△い△■",
     CtrlC(2000) + Click(3000) + CtrlC(4000) + Click(5000) + CtrlC(6000),
     {kFullPageText, "い"}},
    {"ARubyBeforeThePagesFirstCharacter", kFullPage + "{かん}漢{じ*}字△■",
     Click(2000) + CtrlC(3000), {"漢字《かんじ》"}},
    // After the end of the text the pages are empty: nothing to copy.
    {"NothingAfterTheEndOfTheText", "あ■", CtrlC(2000) + Click(3000) + CtrlC(4000), {"あ"}},
    // copy_each_page: each page once its text is complete; never at a ▲ or △ with text
    // after it, never the empty pages after the end of the text.
    {"EachPageOnceAtItsEnd", kFullPage + "い▲う△え■",
     Click(2000) + Click(3000) + Click(4000) + Click(5000) + Click(6000),
     {kFullPageText, "いうえ"}, "copy_each_page 1\r\n"},
    // Pages that never reach a page end: a last wait and a chain (the title's way), and an
    // effect with no wait before it, then a chain.
    {"APageEndedByItsLastWaitAndAChain", "あ\nい△[000_0002.txt]", Click(2000) + Click(4000),
     {"あ\nい", "う"}, "copy_each_page 1\r\n", "う▲■"},
    {"APageEndedByAClickWaitAndAChain", "あ▲[000_0002.txt]", Click(2000) + Click(4000),
     {"あ", "う"}, "copy_each_page 1\r\n", "う▲■"},
    {"APageWithNoWaitBeforeAnEffect", "あ[curtain1.com][000_0002.txt]", Click(4000),
     {"あ", "う"}, "copy_each_page 1\r\n", "う▲■"},
    {"EachPageAndCtrlCToo", "い△■", CtrlC(2000) + Click(3000), {"い", "い"},
     "copy_each_page 1\r\n"},
    // Pages that skip passes are not copied; skip ends with the text, whose page is.
    {"NotThePagesThatSkipPasses", kFullPage + Repeat("い\n", 16) + "う■", Key(1500, "S"),
     {kFullPageText, "う"}, "copy_each_page 1\r\nskip_unread 1\r\n"},
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class PageCopyTest : public ReadingTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(PageCopyTest, CopiesThePageAsShown) {
  const CopyCase& c = GetParam();
  options_ = StopAt(9000, c.timeline);
  options_.clipboardPath = game_.path() + "/clipboard.txt";
  if (!c.playerFile.empty()) game_.Write("player.txt", c.playerFile);
  if (!c.chained.empty()) game_.WriteScript("000_0002.txt", c.chained);
  StartWith(c.script, "30\r\n0\r\n");
  Read();
  EXPECT_EQ(Copies(game_.Read("clipboard.txt")), c.copies);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCopyTest, testing::ValuesIn(kCopyCases), CaseName());

// A lead byte followed by a control byte (a broken character, 82 1B) draws nothing, and
// neither half reaches the clipboard, whose reader would take the ESC as a command.
TEST_F(ReadingTest, ABrokenCharacterOfAControlByteIsNotCopied) {
  options_ = StopAt(9000, CtrlC(3000));
  options_.clipboardPath = game_.path() + "/clipboard.txt";
  game_.WriteSystemPictures();
  for (const char* control : {"\x1B", "\x07", "\x7F"}) {
    SCOPED_TRACE(int(control[0]));
    game_.Write("data/000_0001.txt", Sjis("あ") + "\x82" + control + Sjis("い△■\n"));
    ASSERT_EQ(StartHeadless(options_), 0);
    Read();
    EXPECT_EQ(Copies(game_.Read("clipboard.txt")), std::vector<std::string>{"あい"});
    EndKit();
    std::remove((game_.path() + "/clipboard.txt").c_str());
  }
}

// While text is drawn at a paced speed, Ctrl+C copies what is drawn so far: a part of the
// page, ending with the character drawn last; the page wait copies the whole.
TEST_F(ReadingTest, CopiesWhileTextIsDrawn) {
  std::string page = Repeat("あいうえおかきくけこ", 6);
  options_ = StopAt(9000, At(200, "keydown LCTRL") + At(700, "keydown C") + At(730, "keyup C") +
                              At(760, "keyup LCTRL") + CtrlC(4000));
  options_.clipboardPath = game_.path() + "/clipboard.txt";
  StartWith(page + "△■", "1\r\n0\r\n");
  Read();
  std::vector<std::string> copies = Copies(game_.Read("clipboard.txt"));
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_GT(copies[0].size(), 0u);
  EXPECT_LT(copies[0].size(), copies[1].size());
  EXPECT_EQ(copies[1].substr(0, copies[0].size()), copies[0]);
  std::string columns;  // 19 characters a column: row 20 takes only closing punctuation
  for (size_t at = 0; at < page.size(); at += 19 * 3) {
    columns += (at > 0 ? "\n" : "") + page.substr(at, 19 * 3);
  }
  EXPECT_EQ(copies[1], columns);
}

}  // namespace
