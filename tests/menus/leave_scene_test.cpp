// Leaving the scene: both sounds falling together and the fade of the screen to black.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/sound_channels.h"
#include "menus/leave_scene.h"
#include "tests/commands/command_fixture.h"
#include "tests/menus/menu_fixture.h"

namespace {

TEST_F(MenuTest, BothSoundsFallTogetherAndKeepPlaying) {
  Start("");
  game_.Write("data/BGM_0001.wav", commands_test::MakeWav(3000));
  game_.Write("data/voice.wav", commands_test::MakeWav(3000));
  channels.bgmHandle = LoadSound("data/BGM_0001.wav", 3, -1);
  channels.voiceHandle = LoadSound("data/voice.wav", 3, -1);
  PlaySound(channels.bgmHandle, kPlayLoop, 1);
  PlaySound(channels.voiceHandle, kPlayBackground, 1);
  int t0 = Milliseconds();

  LowerBothSounds();

  EXPECT_GE(Milliseconds() - t0, 520);
  EXPECT_LE(Milliseconds() - t0, 540);
  std::string trace = TraceSinceStart();
  EXPECT_EQ(CountTraceLines(trace, "sound-volume data/BGM_0001.wav "), 52) << trace;
  EXPECT_EQ(CountTraceLines(trace, "sound-volume data/BGM_0001.wav 0\n"), 1);
  // The voice's last volume is still held back by the trace, which keeps only the last of
  // a run.
  EXPECT_EQ(CountTraceLines(trace, "sound-volume data/voice.wav "), 51);
  EXPECT_EQ(CountTraceLines(trace, "sound-stop"), 0);
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 1);
  EXPECT_EQ(IsSoundPlaying(channels.voiceHandle), 1);
}

TEST_F(MenuTest, FadeToBlackDarkensEvenlyAndClearsTheTextAndTheScene) {
  std::string shot = game_.path() + "/half.png";
  Start("", "あ■\n", {{kOpenAt + 13 * 17, shot}});
  FillBox(scene.displayScreen, 0, 0, 800, 600, 10, 200, 10);
  FillBox(scene.textLayer, 100, 100, 140, 140, 255, 255, 255);

  FadeToBlack();

  EXPECT_EQ(FlipsSinceStart(), 1 + 26) << "leaving the front buffer, then 26 frames";
  EXPECT_EQ(DrawTarget(), scene.textLayer);
  for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}}) {
    uint32_t screen = 0, display = 1, text = 1;
    GetPixel(kBackBuffer, x, y, &screen);
    GetPixel(scene.displayScreen, x, y, &display);
    GetPixel(scene.textLayer, x, y, &text);
    EXPECT_EQ(screen, 0xFF000000u);
    EXPECT_EQ(display, 0u);
    EXPECT_EQ(text, 0u);
  }
  // Halfway the bright box is about half as bright, the black corner still black.
  int half = LoadPicture(shot.c_str(), 0);
  uint32_t box = 0, corner = 0;
  GetPixel(half, 400, 300, &box);
  GetPixel(half, 5, 5, &corner);
  int red = (box >> 16) & 0xFF;
  EXPECT_GT(red, 250 * 40 / 100);
  EXPECT_LT(red, 250 * 60 / 100);
  EXPECT_EQ(corner, 0xFF000000u);
}

}  // namespace
