// The manual pages say what the programs do, from the tables the programs use: the
// player's KEYS section is the help page's lines of keys (menus/help_keys.h) in English,
// entry for entry, and the runner's page names every event of the input timeline.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "menus/help_keys.h"
#include "platform/cp932.h"
#include "platform/playback/timeline.h"

namespace {

std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(HZ_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Text for the page: a hyphen is written \- so that it stays a hyphen.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// The KEYS section the help page's table makes: a subsection for each heading, and for
// each line its keys in bold and what they do. The lines are CP932, as the page draws them.
std::string KeysSection() {
  std::string section = ".SH KEYS\n";
  for (const HelpLine& line : HelpPageLines()) {
    std::string action = Roff(kit::Cp932ToUtf8(line.manAction));
    if (line.keys == nullptr) {
      section += ".SS " + action + "\n";
    } else {
      section += ".TP\n.B " + Roff(kit::Cp932ToUtf8(line.manKeys)) + "\n" + action + "\n";
    }
  }
  return section;
}

// The section of a manual page from its heading to the next one.
std::string Section(const std::string& page, const std::string& heading) {
  size_t start = page.find(".SH " + heading + "\n");
  if (start == std::string::npos) return "";
  size_t end = page.find("\n.SH ", start);
  return page.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

TEST(ManualPagesTest, ThePlayersKeysAreTheHelpPagesTable) {
  std::string page = ReadSource("dist/man/horozukimi.6.in");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(Section(page, "KEYS"), KeysSection())
      << "dist/man/horozukimi.6.in should hold this KEYS section:\n" << KeysSection();
}

// Every event of the timeline is named in bold at the start of a line of the page.
TEST(ManualPagesTest, TheRunnersPageNamesEveryEventOfTheTimeline) {
  std::string page = ReadSource("dist/man/horozukimi-headless.1.in");
  ASSERT_FALSE(page.empty());
  std::set<std::string> bold;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".B", 0) != 0 || line.find(' ') == std::string::npos) continue;
    std::string word = line.substr(line.find(' ') + 1);
    if (!word.empty() && word[0] == '"') word.erase(0, 1);
    bold.insert(word.substr(0, word.find_first_of(" \"")));
  }
  for (int i = 0; TimelineEventName(i) != nullptr; ++i) {
    EXPECT_EQ(bold.count(TimelineEventName(i)), 1u) << TimelineEventName(i);
  }
}

}  // namespace
