// Two players on one writable folder. Two headless runners started together save into the
// same slot and change their settings at the same instants: the one that holds the folder
// keeps every file, the other keeps none and says so, and no file is lost or mixed. A
// player that finds the folder held runs no recovery there, so it can never take a file
// the holder is writing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/files/runner_files.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/player_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeldNotice = " mark \"別のプレイヤーが動いている間、セーブと設定は保存されません\"";
const std::string kHeldWarning = "saves and settings are not kept while it runs";
const std::string kSaveFailed = " slot \"保存できませんでした\"";

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---- Two players saving together --------------------------------------------------------

constexpr int kCycles = 2;  // even: each player ends on its odd cycle's choices
constexpr int kCycleMs = 10000;

// What one player does: in each cycle the system menu, a text speed, セーブ, slot 1 and
// はい, back to the menu and out of it (config.txt is written as it closes), then the
// settings page, one choice of one row, closed (player.txt). The two players choose other
// speeds and other rows, so each file tells which player wrote it.
struct Player {
  const char* name;
  const char* clock;  // the saves' date lines differ
  const char* date;   // as line 1 of save_01.txt holds it
  int speedX[2];      // the speed boxes clicked in even and odd cycles
  const char* setting;  // the setting it changes on the settings page
  int choice[2];        // the choices clicked there in even and odd cycles
  const char* config;   // config.txt after an odd cycle
  int oddValue;         // the setting's value in player.txt after an odd cycle
};

const Player kPlayers[2] = {
    {"one", "2024-01-03T09:05", "2024年 1月 3日  9時 5分", {195, 35}, "auto_ms_per_character",
     {0, 2}, "1\r\n0\r\n", 30},
    {"two", "2025-11-22T21:45", "2025年11月22日 21時45分", {163, 67}, "music_volume", {0, 1},
     "2\r\n0\r\n", 25},
};

std::string Timeline(const Player& player) {
  std::string timeline;
  for (int k = 0; k < kCycles; ++k) {
    int t = 1000 + k * kCycleMs;
    timeline += std::to_string(t) + " move 30 300\n" +
                TimelineClick(t + 1000, player.speedX[k % 2], 355) +
                TimelineClick(t + 1500, 50, 150) + TimelineClick(t + 2500, 400, 100) +
                TimelineClick(t + 3200, 300, 330) + TimelineClick(t + 4500, 400, 300, "right") +
                TimelineClick(t + 6000, 400, 300) + TimelineKey(t + 7000, "F2") +
                TimelineSettingsClick(t + 8000, player.setting, player.choice[k % 2]) +
                TimelineKey(t + 9000, "F2");
  }
  return timeline;
}

// How many lines of the trace in each cycle hold part.
std::vector<int> PerCycle(const std::string& trace, const std::string& part) {
  std::vector<int> counts(kCycles);
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    int cycle = (std::atoi(line.c_str() + 2) - 1000) / kCycleMs;
    if (line.find(part) != std::string::npos && cycle >= 0 && cycle < kCycles) ++counts[cycle];
  }
  return counts;
}

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteSystemPictures();
    // Each player its own game, so that their pages and thumbnails differ as well.
    std::string pages, others;
    for (int i = 0; i < 40; ++i) {
      pages += "あ▲";
      others += "い▲";
    }
    dir_.WriteScript("000_0001.txt", pages + "■\n");
    fs::create_directories(dir_.path() + "/two");
    fs::copy(dir_.path() + "/data", dir_.path() + "/two/data", fs::copy_options::recursive);
    dir_.Write("two/data/000_0001.txt", Sjis(others + "■\n"));
    for (const Player& player : kPlayers) {
      dir_.Write(std::string(player.name) + ".timeline", Timeline(player));
    }
  }

  // Both players started at once on the folder saves/; each one's exit code, stderr and
  // trace are left beside it.
  void RunBothAtOnce() {
    fs::remove_all(dir_.path() + "/saves");
    fs::create_directories(dir_.path() + "/saves");
    std::string both;
    for (const Player& player : kPlayers) {
      std::string name = player.name;
      std::string game = name == "one" ? "." : "two";
      both += "(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(HZ_HEADLESS) +
              " --game " + game + " --save-dir saves --input " + name + ".timeline --clock " +
              player.clock + " --until " + std::to_string(1000 + kCycles * kCycleMs) +
              " --trace " + name + ".trace 2>" + name + ".err; echo $? >" + name + ".code) & ";
    }
    std::string command = "cd " + dir_.path() + " && { " + both + "wait; }";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // The player that kept its files, and checks of what each said and did.
  int Holder() {
    bool held[2];
    for (int p = 0; p < 2; ++p) {
      std::string name = kPlayers[p].name;
      EXPECT_EQ(dir_.Read(name + ".code"), "3\n") << dir_.Read(name + ".err");
      held[p] = dir_.Read(name + ".err").find(kHeldWarning) != std::string::npos;
    }
    EXPECT_NE(held[0], held[1]) << "exactly one player finds the folder held:\n"
                                << dir_.Read("one.err") << dir_.Read("two.err");
    return held[0] ? 1 : 0;
  }

  // Every save of the holder is made and every save of the other is refused with its
  // message in the slot; the other writes nothing and says why once over the window.
  void ExpectEverySaveDoneOrRefused(int holder) {
    std::string kept = dir_.Read(std::string(kPlayers[holder].name) + ".trace");
    std::string refused = dir_.Read(std::string(kPlayers[1 - holder].name) + ".trace");
    std::vector<int> made = PerCycle(kept, " file-write save01.bmp");
    std::vector<int> failed = PerCycle(refused, kSaveFailed);
    for (int k = 0; k < kCycles; ++k) {
      EXPECT_EQ(made[k], 1) << "cycle " << k;
      EXPECT_GE(failed[k], 1) << "cycle " << k;
    }
    EXPECT_EQ(kept.find(kSaveFailed), std::string::npos);
    EXPECT_EQ(kept.find(" mark \""), std::string::npos) << "the holder is told of no failure";
    EXPECT_EQ(refused.find(" file-write "), std::string::npos);
    EXPECT_NE(refused.find(kHeldNotice), std::string::npos);
    EXPECT_EQ(refused.find(" mark \"設定を保存できませんでした\""), std::string::npos)
        << "no notice of each setting that is not kept: the start said so";
  }

  // The folder holds the holder's files, whole, and nothing else. No page's text is shown
  // to its end in the runs, so no page is read and no read_marks.txt is written.
  void ExpectTheHoldersFilesWhole(const Player& holder) {
    EXPECT_EQ(Names(dir_.path() + "/saves"),
              (std::vector<std::string>{"config.txt", "player.txt", "save01.bmp", "save_01.txt",
                                        "save_02.txt", "save_03.txt", "save_list_01.txt",
                                        "save_list_02.txt", "save_list_03.txt"}));
    EXPECT_EQ(dir_.Read("saves/config.txt"), holder.config);
    EXPECT_EQ(dir_.Read("saves/player.txt"), PlayerFileText({{holder.setting, holder.oddValue}}));
    std::string game = dir_.Read("saves/save_01.txt");
    EXPECT_EQ(game.rfind(Sjis(std::string(holder.date) + "\ndata/000_0001.txt\n"), 0), 0u) << game;
    int lines = static_cast<int>(std::count(game.begin(), game.end(), '\n'));
    EXPECT_EQ(lines, 12);
    std::string pageList = dir_.Read("saves/save_list_01.txt");
    size_t line8 = 0;
    for (int i = 0; i < 7; ++i) line8 = game.find('\n', line8) + 1;
    int listed = static_cast<int>(std::count(pageList.begin(), pageList.end(), '\n'));
    EXPECT_EQ(listed, std::atoi(game.c_str() + line8) + 1) << "the page list of the same save";
    std::string picture = dir_.Read("saves/save01.bmp");
    EXPECT_EQ(picture.size(), 54u + 800 * 600 * 3);
    EXPECT_EQ(picture.substr(0, 2), "BM");
  }

  GameDir dir_;
};

TEST_F(SharedFolderTest, TwoPlayersSavingTogetherLoseAndMixNothing) {
  for (int trial = 0; trial < 2; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    RunBothAtOnce();
    int holder = Holder();
    ExpectEverySaveDoneOrRefused(holder);
    ExpectTheHoldersFilesWhole(kPlayers[holder]);
  }
}

// ---- No recovery on a held folder --------------------------------------------------------

// The first player (the test) is in the middle of a save: its slot's commit record and
// temporary files stand in the folder, and a temporary config.txt it has just created and
// not yet locked. A second player starts and lists the slots (the two moments the
// recovery runs): it touches none of them. Once the first has let go, the same run
// finishes the commit, as a crashed first player's would be.
TEST(NoRecoveryOnAHeldFolderTest, ASecondPlayerLeavesTheHoldersFilesAlone) {
  GameDir dir;
  dir.WriteSystemPictures();
  dir.WriteScript("000_0001.txt", "あい▲う■\n");
  const std::string listing = "1000 move 30 300\n" + TimelineClick(2500, 50, 150) +
                              TimelineClick(4000, 400, 300, "right") + TimelineClick(5500, 400, 300) +
                              "7000 close\n";
  dir.Write("out/input.txt", listing);
  const std::vector<std::pair<std::string, std::string>> midSave = {
      {"save01.bmp", "old"}, {"save_list_01.txt", "old"}, {"save_01.txt", "old"},
      {"save01.bmp.hz00000000000000a1.tmp", "new"},
      {"save_list_01.txt.hz00000000000000a2.tmp", "new"},
      {"save_01.txt.hz00000000000000a3.tmp", "new"},
      {"save_01.commit",
       "save01.bmp.hz00000000000000a1.tmp\tsave01.bmp\n"
       "save_list_01.txt.hz00000000000000a2.tmp\tsave_list_01.txt\n"
       "save_01.txt.hz00000000000000a3.tmp\tsave_01.txt\n"},
      {"config.txt.hz00000000000000b1.tmp", "8\r\n"},
  };
  for (const auto& [name, bytes] : midSave) dir.Write(name, bytes);
  ASSERT_TRUE(ChangeFolder("out"));
  int first = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);

  std::ostringstream out, err;
  testing::internal::CaptureStderr();  // the slots it cannot repair are named there
  EXPECT_EQ(RunnerMain({"--game", "..", "--input", "input.txt", "--trace", "trace.txt"}, out, err),
            0);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(err.str().find(kHeldWarning), std::string::npos) << err.str();
  EXPECT_NE(dir.Read("out/trace.txt").find(" slot \"NO DATA\""), std::string::npos)
      << "the slots were listed";
  for (const auto& [name, bytes] : midSave) EXPECT_EQ(dir.Read(name), bytes) << name;

  close(first);
  std::ostringstream out2, err2;
  EXPECT_EQ(RunnerMain({"--game", "..", "--input", "input.txt"}, out2, err2), 0) << err2.str();
  EXPECT_EQ(dir.Read("save_01.txt"), "new");
  EXPECT_EQ(dir.Read("save01.bmp"), "new");
  EXPECT_FALSE(fs::exists(dir.path() + "/save_01.commit"));
  EXPECT_FALSE(fs::exists(dir.path() + "/config.txt.hz00000000000000b1.tmp"));
}

}  // namespace
