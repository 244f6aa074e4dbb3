// horozukimi-tool sheet: a contact sheet of the demo game shows as many pages as an
// autoplay run of the headless runner turns, continues on a second sheet, stops at
// --until like the runner, and leaves the reader's folder as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "hztool/sheet.h"
#include "hztool/tool.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClickMs = 500;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A copy of the built demo game, the working folder for the test's lifetime.
class DemoCopy : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(game_.path() + "/data");
    fs::copy(fs::path(HZ_GAME_DIR) / "data", game_.path() + "/data", fs::copy_options::recursive);
  }
  std::string Path(const std::string& name) const { return game_.path() + "/" + name; }
  GameDir game_;
};

// The pages an autoplay run of the headless runner shows: the glyphs of a page go down
// the columns from right to left on the text layer (the first surface start-up makes), so
// a glyph right of the one before, or above it in the same column, begins a new page.
int PagesOfAutoplayRun(const std::string& folder) {
  std::string trace = folder + "/trace.txt";
  std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + HZ_HEADLESS +
                        " --game " + folder + " --autoplay " + std::to_string(kClickMs) +
                        " --until 190000 --trace " + trace;
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command;
  static const std::regex glyph(R"(^t=\d+ (text|draw) s1 (-?\d+) (-?\d+) )");
  std::istringstream lines(ReadFile(trace));
  int pages = 0, lastX = 0, lastY = 0;
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, m, glyph)) continue;
    int x = std::stoi(m[2]), y = std::stoi(m[3]);
    bool sameColumn = std::abs(x - lastX) <= 20;
    if (pages == 0 || x > lastX + 20 || (sameColumn && y < lastY - 20)) ++pages;
    lastX = x;
    lastY = y;
  }
  return pages;
}

int PictureWidth(const std::string& path) {
  StartHeadless();
  int picture = LoadPicture(path.c_str(), 0);
  int width = 0, height = 0;
  GetPictureSize(picture, &width, &height);
  EndKit();
  UseWindowDevice();
  return width;
}

TEST_F(DemoCopy, SheetShowsEveryPageTheAutoplayRunTurns) {
  std::ostringstream out, err;
  int code = ToolMain({"sheet", "--out", "sheets/demo.png"}, out, err);
  ASSERT_EQ(code, 2) << "no folder for the sheets yet";
  EXPECT_EQ(err.str(), "horozukimi-tool: cannot write sheets/demo.png\n");
  fs::create_directories(Path("sheets"));
  out.str("");
  code = ToolMain({"sheet", "--out", "sheets/demo.png"}, out, err);
  ASSERT_EQ(code, 0) << err.str();
  std::smatch m;
  std::string summary = out.str();
  ASSERT_TRUE(std::regex_match(
      summary, m,
      std::regex(R"(sheets/demo\.png, sheets/demo-2\.png: (\d+) pictures of (\d+) pages\n)")))
      << summary;
  EXPECT_EQ(std::stoi(m[2]), PagesOfAutoplayRun(game_.path()));
  EXPECT_GT(std::stoi(m[1]), 30) << "more pictures than one sheet holds";
  EXPECT_EQ(PictureWidth(Path("sheets/demo.png")), 12 + 6 * (200 + 12));
  EXPECT_TRUE(fs::exists(Path("sheets/demo-2.png")));
  EXPECT_FALSE(fs::exists(Path("sheets/demo-3.png")));
}

TEST_F(DemoCopy, UntilStopsTheRunAndTheSheetHoldsWhatCameBefore) {
  std::ostringstream out, err;
  EXPECT_EQ(ToolMain({"sheet", ".", "--until", "12000"}, out, err), 3) << err.str();
  EXPECT_TRUE(std::regex_match(
      out.str(), std::regex(R"(sheet\.png: [1-9]\d* pictures of [1-9] pages, stopped by --until at 12000 ms\n)")))
      << out.str();
  EXPECT_GT(ReadFile(Path("sheet.png")).size(), 1000u);
}

// Every file under folder, by its path there, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    files[name] = entry.is_regular_file() ? ReadFile(entry.path()) : "(not a file)";
  }
  return files;
}

// The reader's folder as the README's own path leaves it: read with the player (a quick
// save, then a quit inside the story that keeps the page), and a player still running on
// it. The sheet plays from the story's start as on a fresh folder, draws the same
// pictures, and changes no byte of the folder.
TEST_F(DemoCopy, LeavesTheReadersFolderAsItWas) {
  OutsideDir out;
  std::ostringstream fresh, err;
  ASSERT_EQ(ToolMain({"sheet", "--out", out.Path("fresh.png"), "--until", "40000"}, fresh, err), 3)
      << err.str();

  game_.Write("play.timeline", "4000 keydown F5\n4040 keyup F5\n9000 close\n");
  std::string play = "cd " + game_.path() +
                     " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HZ_HEADLESS +
                     " --game . --autoplay 700 --input play.timeline --until 20000";
  ASSERT_EQ(std::system(play.c_str()), 0) << play;
  ASSERT_FALSE(game_.Read("resume_save.txt").empty()) << "a place is kept";
  ASSERT_FALSE(game_.Read("quick_save.txt").empty());
  std::map<std::string, std::string> before = FolderBytes(game_.path());
  int running = open(game_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(running, LOCK_EX | LOCK_NB), 0) << "held as a running player holds it";

  std::ostringstream sheet;
  EXPECT_EQ(ToolMain({"sheet", "--out", out.Path("held.png"), "--until", "40000"}, sheet, err), 3)
      << err.str();
  close(running);
  EXPECT_EQ(std::regex_replace(sheet.str(), std::regex("held"), "fresh"), fresh.str());
  EXPECT_TRUE(ReadFile(out.Path("held.png")) == ReadFile(out.Path("fresh.png")))
      << "the same pages, drawn the same";
  EXPECT_TRUE(FolderBytes(game_.path()) == before) << "no file of the folder changed";
}

TEST(SheetFileName, NumbersTheSheetsAfterTheFirst) {
  EXPECT_EQ(SheetFileName("sheet.png", 1), "sheet.png");
  EXPECT_EQ(SheetFileName("sheet.png", 2), "sheet-2.png");
  EXPECT_EQ(SheetFileName("out.d/pages", 12), "out.d/pages-12");
}

}  // namespace
