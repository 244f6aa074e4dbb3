// The demo game as the build makes it: its scripts show every feature of the script
// language, and the headless runner's autoplay plays it from the title to the ending
// without a missing file, within a bound of virtual time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace fs = std::filesystem;

namespace {

// Autoplay clicks every kClickMs; the story must reach its ending before kBoundMs and the
// run goes on waiting at the ending until kUntilMs.
constexpr int kClickMs = 500;
constexpr int kBoundMs = 180000;
constexpr int kUntilMs = kBoundMs + 10000;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(fs::path(HZ_GAME_DIR) / "data"))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A script cut into cells as the engine's loader cuts it.
std::vector<std::string> Cells(const std::string& sjis) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < sjis.size();) {
    unsigned char b = sjis[i];
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) || b == 0x0D;
    size_t n = lead ? 2 : 1;
    cells.push_back(sjis.substr(i, n));
    i += n;
  }
  return cells;
}

// One "text" line of the trace: a string drawn with a font at (x, y) at time t.
struct DrawnText {
  int t, x, y;
  std::string font, text;
};

std::vector<DrawnText> TextLines(const std::string& trace) {
  static const std::regex pattern(R"re(^t=(\d+) text \S+ (-?\d+) (-?\d+) (\w+) "(.*)"$)re");
  std::vector<DrawnText> lines;
  std::istringstream in(trace);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, pattern))
      lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4], m[5]});
  return lines;
}

// The words before ■ in the last script, as drawn in text: without markers, commands and
// the characters the engine draws as pictures.
std::string EndingText() {
  std::string source = ReadFile(fs::path(HZ_SOURCE_DIR) / "demo/story" / ScriptNames().back());
  size_t end = source.find("■");
  size_t start = source.rfind('\n', end) + 1;
  std::string line = std::regex_replace(source.substr(start, end - start),
                                        std::regex(R"(\[[^\]]*\])"), "");
  for (const char* picture : {"―", "…", "「", "」", "『", "』", "（", "）", "ー", "～",
                              "▲", "△", "●", "★", "　"})
    line = std::regex_replace(line, std::regex(picture), "");
  return line;
}

struct Play {
  int code = -1;
  std::string trace;
};

// Plays a copy of the built game, so config and saves stay out of the build.
Play PlayDemo() {
  fs::path folder = fs::temp_directory_path() / ("hz-demo-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(HZ_GAME_DIR) / "data", folder / "data", fs::copy_options::recursive);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string command = std::string(HZ_HEADLESS) + " --game " + folder.string() + " --autoplay " +
                        std::to_string(kClickMs) + " --until " + std::to_string(kUntilMs) +
                        " --trace " + (folder / "trace.txt").string();
  int status = std::system(command.c_str());
  Play play{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder / "trace.txt")};
  fs::remove_all(folder);
  return play;
}

// One play serves every check: it is the longest run of the suite.
TEST(DemoPlay, AutoplayReachesTheEndingWithEveryFileFound) {
  Play play = PlayDemo();
  ASSERT_EQ(play.code, 3) << "the run should still be waiting at the ending when --until stops it";
  std::vector<DrawnText> texts = TextLines(play.trace);

  // Every script is opened; no picture or sound fails; no missing-file message is drawn.
  for (const std::string& name : ScriptNames())
    EXPECT_TRUE(std::regex_search(play.trace, std::regex("file-open (\\./)?data/" + name + " ok")))
        << name << " was never opened";
  EXPECT_FALSE(std::regex_search(play.trace, std::regex("(picture|sound)-load \\S+ fail")));
  for (const DrawnText& line : texts) {
    EXPECT_EQ(line.text.find("ファイルがありません"), std::string::npos) << "t=" << line.t << " " << line.text;
    EXPECT_EQ(line.text.find("ファイルオープン失敗"), std::string::npos) << "t=" << line.t << " " << line.text;
  }

  // The ending's words are the last characters laid on the page (the text layer copy, at
  // x >= 80; the scratch copies sit at the surface's corner), before the bound.
  std::vector<DrawnText> glyphs;
  for (const DrawnText& line : texts)
    if ((line.font == "main" || line.font == "small") && line.x >= 80) glyphs.push_back(line);
  std::string ending = EndingText(), last;
  ASSERT_FALSE(ending.empty());
  int count = 0;  // characters of the ending: UTF-8 bytes that begin a character
  for (unsigned char b : ending) count += (b & 0xC0) != 0x80;
  ASSERT_GE(int(glyphs.size()), count);
  for (size_t i = glyphs.size() - count; i < glyphs.size(); ++i) last += glyphs[i].text;
  EXPECT_EQ(last, ending);
  EXPECT_LT(glyphs.back().t, kBoundMs) << "the ending came too late";

  // Somewhere a column of 19 characters hangs its closing mark on row 20: 、 and 。 are
  // drawn 13 pixels above y = 562, 」 and 』 9 pixels above.
  bool hanging = false;
  for (const DrawnText& line : texts)
    hanging |= line.y == 549 && line.x >= 80 && (line.text == "。" || line.text == "、");
  hanging |= std::regex_search(play.trace, std::regex(R"(draw \S+ \d+ 553 data/system/z_ch_kakko0[24]\.png)"));
  EXPECT_TRUE(hanging);
}

// The title reached again from the ending (the menu's タイトルへ, はい) looks as the title of a
// fresh start, pixel for pixel, once it waits: the title script sets its own scene with
// its commands, whatever scene the ending left.
TEST(DemoPlay, TheTitleFromTheEndingLooksAsAtAFreshStart) {
  auto titleShot = [](const std::string& timeline, int shotMs) {
    GameDir game;
    fs::copy(fs::path(HZ_GAME_DIR) / "data", fs::path(game.path()) / "data",
             fs::copy_options::recursive);
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = shotMs + 100;
    options.shots = {{shotMs, game.path() + "/title.png"}};
    RunHeadless(options);
    return game.Read("title.png");
  };
  std::string toTheEnd;
  for (int t = 1000; t < kBoundMs; t += kClickMs) toTheEnd += TimelineClick(t, 400, 300);
  int atTitle = kBoundMs + 3000;
  toTheEnd += std::to_string(kBoundMs) + " move 30 430\n" + TimelineClick(kBoundMs + 700, 30, 430) +
              std::to_string(kBoundMs + 800) + " move 400 300\n" +
              TimelineClick(atTitle, 300, 330);
  std::string fresh = titleShot("", 9000);
  ASSERT_FALSE(fresh.empty());
  EXPECT_TRUE(titleShot(toTheEnd, atTitle + 12000) == fresh);
}

TEST(DemoScripts, UseEveryCommandMarkerAndRubyForm) {
  std::set<std::string> allKinds, allEffects;
  for (int32_t i = 0; CommandKindName(i) != nullptr; ++i) allKinds.insert(CommandKindName(i));
  for (int32_t i = 0; NamedEffectName(i) != nullptr; ++i) allEffects.insert(NamedEffectName(i));
  const std::vector<std::string> pictureChars = {"「", "」", "『", "』", "（", "）", "ー", "～", "―", "…"};
  std::set<std::string> kinds, effects, music, voices, seen;
  bool twoCellReading = false, emphasis = false, turnedRuby = false, smallKana = false;
  std::set<std::string> pictureSet;
  for (const std::string& p : pictureChars) pictureSet.insert(Sjis(p, false));
  for (const std::string& name : ScriptNames()) {
    std::vector<std::string> cells = Cells(ReadFile(fs::path(HZ_GAME_DIR) / "data" / name));
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == "[" && i + 13 < cells.size()) {
        std::string command;
        for (size_t k = 1; k <= 12; ++k) command += cells[i + k];
        std::string base = command.substr(0, 8), kind = command.substr(9, 3);
        kinds.insert(kind);
        bool sound = kind[0] == 'w' || kind[0] == 'm';
        if (kind == "com") effects.insert(base);
        if (sound) (base.compare(0, 4, "BGM_") == 0 ? music : voices).insert(kind);
        i += 13;
      } else if (cells[i] == "{" && i + 2 < cells.size()) {
        twoCellReading |= cells[i + 1] != "*" && cells[i + 2] != "*";
        emphasis |= cells[i + 1] == "*";
        turnedRuby |= pictureSet.count(cells[i + 1]) || pictureSet.count(cells[i + 2]);
        i += 3;
      } else {
        seen.insert(cells[i]);
        smallKana |= cells[i] == Sjis("ゃ", false) || cells[i] == Sjis("っ", false);
      }
    }
  }
  EXPECT_EQ(kinds, allKinds);
  EXPECT_EQ(effects, allEffects);
  EXPECT_EQ(music, (std::set<std::string>{"wav", "wa2", "mp3", "mp2"}));
  EXPECT_EQ(voices, (std::set<std::string>{"wav", "wa2", "wa3", "wa4", "mp3", "mp4"}));
  for (const char* marker : {"▲", "△", "●", "★", "■"})
    EXPECT_TRUE(seen.count(Sjis(marker, false))) << marker;
  for (const std::string& p : pictureChars) EXPECT_TRUE(seen.count(Sjis(p, false))) << p;
  EXPECT_TRUE(twoCellReading);
  EXPECT_TRUE(emphasis);
  EXPECT_TRUE(turnedRuby);
  EXPECT_TRUE(smallKana);
}

}  // namespace
