// The script loader: how bytes become cells, the buffer's bounds, and the status lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

// Each test writes raw bytes to a file, loads it over whatever the buffer already holds, then
// checks the cells left behind. Cells are numbered from 1 and cellCount is one past the last, so
// an n-cell script gives n + 1. The buffer and its count are global, so the order of loads within
// a test matters.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start-up loads this script and waits for input when it is missing, so it is written before
    // the kit starts.
    game.WriteScript("000_0001.txt", "あ\n");
    ASSERT_EQ(StartHeadless(), 0);
  }
  void TearDown() override { EndKit(); }

  // The cells from 1 to cellCount - 1 as strings of their non-zero bytes.
  static std::vector<std::string> LoadedCells() {
    std::vector<std::string> cells;
    for (int i = 1; i < loadedScript.cellCount; ++i) cells.push_back(ScriptBuffer[i].text());
    return cells;
  }

  GameDir game;
};

TEST_F(LoaderTest, CutsBytesIntoCells) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> cells;
  };
  // In the last row 0x9F, 0xE0 and 0xFC each take the 0x40 after them, while 0xA0 and 0xFD stand
  // alone: eight bytes, five cells.
  const Case cases[] = {
      {"one-byte characters", "abc", {"a", "b", "c"}},
      {"CR LF is one cell", "\x82\xA0\r\n", {"\x82\xA0", "\r\n"}},
      {"a lone LF is one cell", "a\nb", {"a", "\n", "b"}},
      {"CR takes any next byte", "\rAB", {"\rA", "B"}},
      {"half-width katakana are one byte", "\xB1\xDF", {"\xB1", "\xDF"}},
      {"a lead byte at the end reads 0xFF", "A\x82", {"A", "\x82\xFF"}},
      {"lead byte ranges", "\x9F\x40\xE0\x40\xFC\x40\xA0\xFD",
       {"\x9F\x40", "\xE0\x40", "\xFC\x40", "\xA0", "\xFD"}},
  };
  for (const Case& c : cases) {
    game.Write("data/case.txt", c.bytes);
    ASSERT_TRUE(LoadScript("data/case.txt", false)) << c.what;
    EXPECT_EQ(LoadedCells(), c.cells) << c.what;
    EXPECT_EQ(loadedScript.cellCount, static_cast<int>(c.cells.size()) + 1) << c.what;
    // The third byte must stay zero so that a two-byte cell still ends as a C string.
    for (int i = 1; i < loadedScript.cellCount; ++i)
      EXPECT_EQ(ScriptBuffer[i].bytes[2], 0) << c.what;
  }
}

TEST_F(LoaderTest, ShorterScriptLeavesTheLongerTailAndCompleteCells) {
  game.Write("data/long.txt", "\x82\xA0\x82\xA2xyz");
  game.Write("data/short.txt", "ab");
  ASSERT_TRUE(LoadScript("data/long.txt", false));
  ASSERT_TRUE(LoadScript("data/short.txt", false));
  EXPECT_EQ(loadedScript.cellCount, 3);
  EXPECT_STREQ(ScriptBuffer[1].text(), "a");
  EXPECT_STREQ(ScriptBuffer[2].text(), "b");  // byte 1 cleared over the old second byte
  // The long script filled cells 1 to 5 and the short one rewrote only 1 and 2, so cellCount, not
  // the contents, marks the end.
  EXPECT_STREQ(ScriptBuffer[3].text(), "x");
  EXPECT_EQ(ScriptBuffer[0].bytes[0], 0);
}

TEST_F(LoaderTest, MissingFileTouchesNothing) {
  game.Write("data/old.txt", "old");
  ASSERT_TRUE(LoadScript("data/old.txt", false));
  EXPECT_FALSE(LoadScript("data/none.txt", false));
  EXPECT_EQ(LoadedCells(), (std::vector<std::string>{"o", "l", "d"}));
}

TEST_F(LoaderTest, LongFileIsCutAtTheLastCell) {
  std::string bytes(kScriptCells + 10, 'a');
  // Byte kScriptCells - 1 lands in cell kScriptCells, the last one; the ten bytes after it are
  // dropped.
  bytes[kScriptCells - 1] = 'z';
  game.Write("data/big.txt", bytes);
  ScriptBuffer[0] = CharCell{};
  ASSERT_TRUE(LoadScript("data/big.txt", false));
  EXPECT_EQ(loadedScript.cellCount, kScriptCells + 1);
  EXPECT_STREQ(ScriptBuffer[kScriptCells].text(), "z");
  EXPECT_EQ(ScriptBuffer[0].bytes[0], 0);
}

}  // namespace
