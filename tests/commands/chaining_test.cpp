// Script chaining: a "txt" command loads the next script, forgets the old page history and
// asks the reading loop to restart; a missing file changes nothing but the message.
#include <filesystem>
#include <string>

#include "engine/scene.h"
#include "engine/sound_channels.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

class ChainingTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    game_.WriteScript("000_0002.txt", "abc");
    WriteSound("BGM_0001.wav", MakeWav(300));
    SetDrawTarget(kBackBuffer);
    Run("[BGM_0001.wav]", 20);
    // An old script of 40 cells with two pages behind it.
    PutCells(1, std::string(40, 'z'));
    loadedScript.cellCount = 41;
    pageRecord.pageStartHistory[1] = 1;
    pageRecord.pageStartHistory[2] = 30;
    pageRecord.pageCount = 2;
    pageRecord.pageStartPos = 30;
    SetDrawTarget(scene.textLayer);
    DrawBox(100, 100, 110, 110, MakeColor(255, 255, 255), 1);
    SetDrawTarget(kBackBuffer);
  }
};

TEST_F(ChainingTest, ContinuesInTheNextScript) {
  int32_t music = channels.bgmHandle;
  std::string trace = Run("[000_0002.txt]", 30);
  EXPECT_TRUE(Contains(trace, "file-open data/000_0002.txt ok")) << trace;
  EXPECT_EQ(loadedScript.cellCount, 4);
  EXPECT_EQ(ScriptBuffer[1].bytes[0], 'a');
  EXPECT_EQ(ScriptBuffer[4].bytes[0], 'z') << "cells past the new script keep the old one";
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0002.txt");
  EXPECT_EQ(pageRecord.pageStartHistory[1], 0);
  EXPECT_EQ(pageRecord.pageStartHistory[2], 0);
  EXPECT_EQ(pageRecord.pageCount, 1);
  EXPECT_EQ(pageRecord.pageStartPos, 1);
  EXPECT_EQ(reading.restartPage, 1);
  EXPECT_EQ(Pixel(scene.textLayer, 105, 105), 0u) << "the page's text is cleared";
  EXPECT_EQ(lastFrames_, 18) << "displayScreen fades in over the old page";
  EXPECT_EQ(channels.bgmHandle, music);
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 1) << "the music goes on";
  EXPECT_FALSE(Contains(trace, "sound-")) << trace;
  EXPECT_STREQ(channels.bgmFileName.c_str(), "data/BGM_0001.wav");
}

// Scripts that cannot be read, and scripts a saved game could not name: a name with
// "..", a link that leads out of the game.
TEST_F(ChainingTest, ScriptsItCannotOrMayNotReadChangeNothingButTheMessage) {
  OutsideDir outside;
  outside.Write("000_0003.txt", Sjis("xyz"));
  game_.WriteScript("../up_02.txt", "xyz");
  std::filesystem::create_symlink(outside.Path("000_0003.txt"), "data/000_0003.txt");
  const char* const commands[] = {"[000_0009.txt]", "[../up_02.txt]", "[000_0003.txt]"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    std::string trace = Run(command, 30);
    EXPECT_TRUE(Contains(trace, "text back 0 30 default \"ファイルオープン失敗\"")) << trace;
    EXPECT_EQ(lastFrames_, 0);
    EXPECT_EQ(loadedScript.cellCount, 41);
    EXPECT_EQ(ScriptBuffer[1].bytes[0], 'z');
    EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0001.txt");
    EXPECT_EQ(pageRecord.pageStartHistory[2], 30);
    EXPECT_EQ(pageRecord.pageCount, 2);
    EXPECT_EQ(pageRecord.pageStartPos, 30);
    EXPECT_EQ(reading.restartPage, 0);
    EXPECT_EQ(Pixel(scene.textLayer, 105, 105), Grey(255));
  }
}

}  // namespace
}  // namespace commands_test
