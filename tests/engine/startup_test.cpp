// Start-up and the ways the program ends, run on the headless device.
#include <gtest/gtest.h>

#include <string>

#include "engine/config.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/startup.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace {

// These tests cover start-up in two ways. One starts the kit, inspects the engine's globals and
// pixels while it is up, and then ends it. The others play a whole run from a timed input script
// or a time limit and judge it by its exit code, and mostly by its trace: 0 after a close, 1 after
// a missing script, 3 when the limit stops it.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StartUp, PreparesResourcesAndLoadsTheStartScript) {
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", "あい\n");
  ASSERT_EQ(StartHeadless(), 0);

  EXPECT_EQ(game.Read("config.txt"), "1\r\n0\r\n") << "a missing config is created";
  EXPECT_EQ(textSpeed, 1);
  // Three cells, two characters and the line end, plus one because cells count from 1.
  EXPECT_EQ(cellCount, 4);
  EXPECT_STREQ(scriptFileName.c_str(), "data/000_0001.txt");

  uint32_t pixel = 0;
  // (5, 5) lies in the frame's 20-pixel border and (400, 300) inside it, where even alpha must be
  // 0.
  GetPixel(frameScreen, 5, 5, &pixel);
  EXPECT_EQ(pixel, 0xFFC8B428u) << "frameScreen holds the frame";
  GetPixel(frameScreen, 400, 300, &pixel);
  EXPECT_EQ(pixel, 0u) << "and nothing inside it";
  GetPixel(kFrontBuffer, 0, 30, &pixel);
  EXPECT_EQ(pixel, 0xFF000000u) << "the status lines are cleared away";
  for (int font : {mainFont, smallKanaFont, rubyFont, deleteLabelFont, slotInfoFont}) EXPECT_GE(font, 0);
  for (int picture : glyphPictures) EXPECT_GE(picture, 1);
  EndKit();
}

TEST(StartUp, StatusLinesAndCloseEndTheRunWithZero) {
  GameDir game;
  game.WriteScript("000_0001.txt", "あ\n");
  HeadlessOptions options;
  options.inputTimeline = "100 close\n";
  HeadlessRun run = RunHeadless(options);
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(Contains(run.trace, "file-open ./data/000_0001.txt ok")) << run.trace;
  // The size is in bytes: two for the character and two for the CR LF line end.
  EXPECT_TRUE(Contains(run.trace, "text front 0 20 default \"ファイルサイズ4\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, "text front 0 30 default \"ファイルオープン成功\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, "end 0 frames=")) << run.trace;
}

TEST(StartUp, MissingStartScriptWaitsForInputAndEndsWithOne) {
  GameDir game;
  HeadlessOptions options;
  // A click 500 ms in releases the wait after the failed load; if it did not, the limit below
  // would end the run with 3 instead of 1.
  options.inputTimeline = "500 down left\n530 up left\n";
  options.untilMs = 10000;
  testing::internal::CaptureStderr();
  HeadlessRun run = RunHeadless(options);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Contains(err, "000_0001.txt")) << err;
  EXPECT_TRUE(Contains(run.trace, "text front 0 20 default \"ファイルサイズ-1\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, "text front 0 30 default \"ファイルオープン失敗\"")) << run.trace;
}

TEST(StartUp, UntilStopsAStartUpThatWaitsForever) {
  GameDir game;
  HeadlessOptions options;
  // With no script and no input nothing else ends the wait.
  options.untilMs = 2000;
  HeadlessRun run = RunHeadless(options);
  EXPECT_EQ(run.code, 3);
}

}  // namespace
