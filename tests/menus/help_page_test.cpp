// The help page's layout: the lines of the table of keys are drawn, each on a row of its
// own, none reaching the footer, however many keys the reader's column holds.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "menus/menus.h"
#include "tests/menus/menu_fixture.h"

namespace {

struct DrawnLine {
  int x, y;
  std::string text;
};

// The texts the page drew in its font of lines, from a trace.
std::vector<DrawnLine> HelpTexts(const std::string& trace) {
  std::vector<DrawnLine> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(" help \"");
    if (at == std::string::npos || line.find(" text ") == std::string::npos) continue;
    std::istringstream fields(line.substr(line.find(" text ") + 6));
    std::string target;
    DrawnLine drawn{};
    fields >> target >> drawn.x >> drawn.y;
    drawn.text = line.substr(at + 7, line.size() - at - 8);
    lines.push_back(drawn);
  }
  return lines;
}

TEST_F(MenuTest, TheHelpPageGivesEveryLineARowAboveTheFooter) {
  Start("1500 down left\n1560 up left\n");
  ShowHelpPage();
  std::vector<DrawnLine> texts = HelpTexts(TraceSinceStart());
  const int footerY = 560, lineHeight = 26;
  std::set<std::pair<int, int>> rows;  // a row: a column's left edge and a y
  std::set<std::string> drawn;
  for (const DrawnLine& t : texts) {
    drawn.insert(t.text);
    if (t.y == footerY) continue;
    EXPECT_LE(t.y + lineHeight, footerY) << t.text;
    bool actionColumn = t.x == 30 + 12 || t.x == 415 + 12 || t.x == 30 || t.x == 415;
    if (actionColumn) {
      EXPECT_TRUE(rows.insert({t.x < 415 ? 0 : 1, t.y}).second) << t.text;
    }
  }
  // The lines of the table live in headers of CP932 text for the engine; the trace says
  // them in UTF-8. The reader's first and last keys, and the first of the screens'.
  for (const char* text : {"進む", "左クリック Enter Space Ctrl ←", "画面を保存", "F12",
                           "メニューと画面", "声の再生"}) {
    EXPECT_TRUE(drawn.count(text)) << text;
  }
  EXPECT_GE(rows.size(), 30u);
}

}  // namespace
