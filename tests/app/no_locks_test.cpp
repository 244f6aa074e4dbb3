// A writable folder whose file system cannot lock it (flock fails with ENOLCK or EINVAL,
// as on a network folder without a lock service; a preloaded shim makes it so): nothing
// could keep two players from writing the same files, so each player started there plays
// on, keeps nothing and says so, and no file of the folder changes, leftovers of a crash
// included. The next run that can hold the folder removes those leftovers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/player_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kNotice =
    " mark \"保存先のフォルダーをロックできないため、セーブと設定は保存されません\"";

std::map<std::string, std::string> FolderBytes(const GameDir& dir, const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path() + "/" + folder)) {
    std::string name = entry.path().filename().string();
    files[name] = dir.Read(folder + "/" + name);
  }
  return files;
}

// A settings page change, a text speed and a save from the menu, the page turned, and
// the close button inside the story (which keeps the page being read).
std::string Timeline() {
  return TimelineKey(1500, "F2") + TimelineSettingsClick(2500, "click_finishes_page", 1) +
         TimelineKey(3500, "F2") +
         "5000 move 30 300\n" + TimelineClick(6000, 35, 355) + TimelineClick(6500, 50, 150) +
         TimelineClick(7500, 400, 100) + TimelineClick(8200, 300, 330) +
         TimelineClick(9500, 400, 300, "right") + TimelineClick(11000, 400, 300) +
         TimelineClick(12500, 400, 300) + "14000 close\n";
}

// The runner on the folder saves/, its trace, stderr and exit code beside the game.
std::string Runner(const std::string& name, const std::string& preload, int untilMs) {
  return "(" + preload + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HZ_HEADLESS +
         " --game . --save-dir saves --input timeline.txt --until " + std::to_string(untilMs) +
         " --trace " + name + ".trace 2>" + name + ".err; echo $? >" + name + ".code) & ";
}

TEST(NoLocksTest, TwoPlayersKeepNothingAndSaySoAndTheNextHolderCleansUp) {
  for (const char* error : {"ENOLCK", "EINVAL"}) {
    SCOPED_TRACE(error);
    GameDir dir;
    dir.WriteSystemPictures();
    std::string pages;
    for (int i = 0; i < 6; ++i) pages += "あ" + std::string(16, '\n');
    dir.WriteScript("000_0001.txt", pages + "■\n");
    dir.Write("timeline.txt", Timeline());
    fs::create_directories(dir.path() + "/saves");
    // What killed writes left: temporaries of a save and of the settings.
    dir.Write("saves/save_01.txt.hz0123456789abcdef.tmp", "2024");
    dir.Write("saves/player.txt.hzfedcba9876543210.tmp", "music_volume 0\r\n");
    dir.Write("saves/config.txt", "3\r\n0\r\n");
    std::map<std::string, std::string> before = FolderBytes(dir, "saves");

    std::string preload = std::string("HZ_FLOCK_ERRNO=") + error + " LD_PRELOAD=" +
                          HZ_FLOCK_FAILS +
                          " ASAN_OPTIONS=verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS} ";
    std::string both = "cd " + dir.path() + " && { " + Runner("one", preload, 16000) +
                       Runner("two", preload, 16000) + "wait; }";
    ASSERT_EQ(std::system(both.c_str()), 0);
    for (const char* player : {"one", "two"}) {
      SCOPED_TRACE(player);
      std::string name = player;
      std::string trace = dir.Read(name + ".trace");
      EXPECT_EQ(dir.Read(name + ".code"), "0\n") << dir.Read(name + ".err");
      EXPECT_NE(dir.Read(name + ".err").find("cannot lock " + dir.path() + "/saves"),
                std::string::npos)
          << dir.Read(name + ".err");
      EXPECT_NE(trace.find(kNotice), std::string::npos) << "said over the window";
      EXPECT_NE(trace.find(" slot \"保存できませんでした\""), std::string::npos) << "the save";
      EXPECT_EQ(trace.find(" file-write "), std::string::npos) << "no writer";
    }
    EXPECT_TRUE(FolderBytes(dir, "saves") == before) << "no file changed, none added";

    // A run that holds the folder removes what the crash left, and keeps its files.
    ASSERT_EQ(std::system(("cd " + dir.path() + " && { " + Runner("three", "", 3000) + "wait; }")
                              .c_str()),
              0);
    EXPECT_EQ(dir.Read("three.code"), "3\n") << dir.Read("three.err");
    std::map<std::string, std::string> after = FolderBytes(dir, "saves");
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const auto& file) {
      return file.first.find(".tmp") != std::string::npos;
    })) << "leftovers removed";
    EXPECT_EQ(after["config.txt"], "3\r\n0\r\n");
  }
}

}  // namespace
