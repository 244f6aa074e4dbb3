// Start-up and the ways the program ends, run on the headless device.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/config.h"
#include "reading/glyph.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "reading/startup.h"
#include "platform/kit.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StartUp, PreparesResourcesAndLoadsTheStartScript) {
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", "あい\n");
  ASSERT_EQ(StartHeadless(), 0);

  EXPECT_EQ(game.Read("config.txt"), "1\r\n0\r\n") << "a missing config is created";
  EXPECT_EQ(readerConfig.textSpeed, 1);
  EXPECT_EQ(loadedScript.cellCount, 4);
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0001.txt");

  uint32_t pixel = 0;
  GetPixel(scene.frameScreen, 5, 5, &pixel);
  EXPECT_EQ(pixel, 0xFFC8B428u) << "frameScreen holds the frame";
  GetPixel(scene.frameScreen, 400, 300, &pixel);
  EXPECT_EQ(pixel, 0u) << "and nothing inside it";
  GetPixel(kFrontBuffer, 0, 30, &pixel);
  EXPECT_EQ(pixel, 0xFF000000u) << "the status lines are cleared away";
  for (int font : {resources.mainFont, resources.smallKanaFont, resources.rubyFont,
                   resources.deleteLabelFont, resources.slotInfoFont})
    EXPECT_GE(font, 0);
  for (int picture : resources.glyphPictures) EXPECT_GE(picture, 1);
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
  EXPECT_TRUE(Contains(run.trace, "text front 0 20 default \"ファイルサイズ4\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, "text front 0 30 default \"ファイルオープン成功\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, "end 0 frames=")) << run.trace;
}

TEST(StartUp, MissingStartScriptWaitsForInputAndEndsWithOne) {
  GameDir game;
  HeadlessOptions options;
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
  options.untilMs = 2000;
  HeadlessRun run = RunHeadless(options);
  EXPECT_EQ(run.code, 3);
}

// A picture of one colour under data/, without an alpha channel (like a JPEG).
void WritePicture(const GameDir& game, const std::string& name, int r, int g, int b) {
  int picture = MakeSurface(800, 600, 0);
  SetDrawTarget(picture);
  DrawBox(0, 0, 800, 600, MakeColor(r, g, b), 1);
  SavePicturePng(picture, (game.path() + "/data/" + name).c_str());
  DeletePicture(picture);
}

// A run of the program leaves every flag, setting and position changed and a chain half
// done; a second RunGame in the same process must still play exactly like a fresh run:
// the same trace, the same frames, the same pixels.
TEST(StartUp, SecondRunInTheSameProcessPlaysLikeTheFirst) {
  using commands_test::ColourNear, commands_test::Pixel, commands_test::Rgb;
  GameDir game;
  game.WriteSystemPictures();
  game.Write("config.txt", "1\r\n0\r\n");
  // Each run ends with the close button; kept for the next start, its page would be offered.
  game.Write("player.txt", "save_on_quit 0\r\n");
  game.Write("data/BGM_0001.wav", commands_test::MakeWav(400));
  WritePicture(game, "bg000001.jpg", 40, 120, 200);
  // The first page shows the first values; then every scene flag turns and the story
  // chains to a page with the strip.
  game.WriteScript("000_0001.txt", "[bg000001.jpg][BGM_0001.wav]あい▲\n"
                                   "[frame_of.com][bright_u.com][tback_on.com]う[000_0002.txt]");
  game.WriteScript("000_0002.txt", "えお▲か■");
  auto options = [&](const std::string& shot) {
    HeadlessOptions o;
    o.autoplayMs = 700;
    o.inputTimeline = "3000 close\n";
    o.shots = {{2700, game.path() + "/" + shot}};  // the last page, before its page end
    return o;
  };

  HeadlessRun fresh = RunHeadless(options("fresh.png"));
  ASSERT_EQ(fresh.code, 0) << fresh.trace;
  // The first values show: no strip before "う", the scene dimmed under the frame.
  std::string beforeStrip = fresh.trace.substr(0, fresh.trace.find("main \"う\""));
  EXPECT_FALSE(std::regex_search(beforeStrip, std::regex("draw .* data/system/text_back")));
  int shot = LoadPicture((game.path() + "/fresh.png").c_str(), 0);
  EXPECT_TRUE(ColourNear(Pixel(shot, 400, 300), Rgb(24, 71, 118))) << "dimmed to 150";
  EXPECT_EQ(Pixel(shot, 5, 5), Rgb(200, 180, 40)) << "framed";
  EXPECT_TRUE(ColourNear(Pixel(shot, 741, 21), Rgb(12, 35, 124))) << "the strip at opacity 128";
  DeletePicture(shot);
  size_t chain = fresh.trace.find("file-open data/000_0002.txt ok");
  ASSERT_NE(chain, std::string::npos) << fresh.trace;
  int chainMs = std::stoi(fresh.trace.substr(fresh.trace.rfind("t=", chain) + 2));

  // Stopped inside the chain's fade: the new script is loaded, the restart not yet taken.
  HeadlessOptions spoiling = options("spoiled.png");
  spoiling.untilMs = chainMs + 100;
  ASSERT_EQ(RunHeadless(spoiling).code, 3);
  ASSERT_EQ(reading.restartPage, 1);
  ASSERT_EQ(scene.frameVisible, 0);
  ASSERT_EQ(scene.dimScene, 0);
  ASSERT_EQ(scene.textBackVisible, 1);
  ASSERT_NE(channels.bgmHandle, 0);
  // What the system menu would leave besides.
  readerConfig.textSpeed = 8;
  readerConfig.autoAdvance = 1;
  reading.pendingLoadSlot = 2;
  glyphState.charCounter = 5;
  glyphState.rubyPending = 1;

  HeadlessRun again = RunHeadless(options("again.png"));
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.frames, fresh.frames);
  EXPECT_EQ(again.trace, fresh.trace);
  EXPECT_EQ(game.Read("again.png"), game.Read("fresh.png"));
}

}  // namespace
