// The configuration file: what each file reads as, and the bytes written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/config.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

// Checks how the reader's settings travel between config.txt and the global readerConfig. Each
// test starts headless in its own GameDir with no config.txt, because the fixture removes the one
// it wrote for the start. A test then prepares the file, the fields or both, calls the engine and
// compares memory with the bytes on disk. readerConfig outlives a single test, so checks for
// defaults mostly set other values first.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.WriteScript("000_0001.txt", "あ\n");
    game.Write("config.txt", "1\r\n0\r\n");
    ASSERT_EQ(StartHeadless(), 0);
    std::filesystem::remove("config.txt");
  }
  // Runs before the game member is destroyed, so the kit ends first.
  void TearDown() override { EndKit(); }

  GameDir game;
};

TEST_F(ConfigTest, MissingFileIsCreatedWithDefaults) {
  readerConfig.textSpeed = 8;
  readerConfig.autoAdvance = 1;
  ReadConfig();
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_EQ(readerConfig.autoAdvance, 0);
  EXPECT_EQ(game.Read("config.txt"), "\x31\x0D\x0A\x30\x0D\x0A");
}

TEST_F(ConfigTest, ReadsLikeDecimalConversion) {
  struct Case {
    const char* bytes;
    int speed, advance;
  };
  // A number ends at its first non-digit, so "4 fast" gives 4, and text without digits gives 0. An
  // empty file also gives 0 and 0, not the defaults 1 and 0 of a missing one.
  const Case cases[] = {
      {"8\r\n1\r\n", 8, 1},
      {"30\r\n0\r\n", 30, 0},
      {"4 fast\r\n1x\r\n", 4, 1},
      {"  +2\r\n\t-1\r\n", 2, -1},
      {"none\r\n\r\n", 0, 0},
      {"8\n1\n", 8, 8},  // LF only: one line, the second read fails and repeats it
      {"5\r\n", 5, 5},   // no second line
      {"", 0, 0},
      {"99999999999\r\n0\r\n", 2147483647, 0},
  };
  for (const Case& c : cases) {
    game.Write("config.txt", c.bytes);
    ReadConfig();
    EXPECT_EQ(readerConfig.textSpeed, c.speed) << c.bytes;
    EXPECT_EQ(readerConfig.autoAdvance, c.advance) << c.bytes;
  }
}

TEST_F(ConfigTest, WriteConfigKeepsChoicesOnlyWhileTheFileExists) {
  game.Write("config.txt", "1\r\n0\r\n");
  readerConfig.textSpeed = 4;
  readerConfig.autoAdvance = 1;
  WriteConfig();
  EXPECT_EQ(game.Read("config.txt"), "4\r\n1\r\n");

  std::filesystem::remove("config.txt");
  // With the file gone this 8 is dropped: WriteConfig puts the defaults into both the new file and
  // readerConfig.
  readerConfig.textSpeed = 8;
  WriteConfig();
  EXPECT_EQ(game.Read("config.txt"), "1\r\n0\r\n");
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_EQ(readerConfig.autoAdvance, 0);
}

TEST_F(ConfigTest, RereadTakesOnlyTheSpeed) {
  game.Write("config.txt", "3\r\n1\r\n");
  // Differs from the file's 1, so reading the second line too would show.
  readerConfig.autoAdvance = 0;
  RereadTextSpeed();
  EXPECT_EQ(readerConfig.textSpeed, 3);
  EXPECT_EQ(readerConfig.autoAdvance, 0);

  std::filesystem::remove("config.txt");
  readerConfig.textSpeed = 8;
  readerConfig.autoAdvance = 1;
  RereadTextSpeed();
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_EQ(readerConfig.autoAdvance, 1);
  // The recreated file holds the speed line alone.
  EXPECT_EQ(game.Read("config.txt"), "1\r\n");
}

TEST_F(ConfigTest, UncreatableFileIsNotWritten) {
  std::filesystem::create_directory("config.txt");  // nothing can replace a folder
  ReadConfig();
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_EQ(readerConfig.autoAdvance, 0);
  WriteConfig();
  EXPECT_TRUE(std::filesystem::is_directory("config.txt"));
  int files = 0;
  // The iterator does not descend, so the script in its subfolder is not counted.
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 0) << "no stray temporary file is left";
}

}  // namespace
