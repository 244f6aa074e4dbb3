// The settings page driven by keys and the mouse on the headless device: F2 opens it from
// a wait, its choices change the reader's settings, closing writes them to player.txt
// with the lines it did not know, and config.txt is never touched.
#include <gtest/gtest.h>

#include <string>

#include "engine/pacing.h"
#include "engine/player_settings.h"
#include "engine/screen_keys.h"
#include "reading/startup.h"
#include "reading/waits.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/player_file.h"

namespace {

class SettingsPageTest : public testing::Test {
 protected:
  void Start(const std::string& timeline) {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", "あ■\n");
    game_.Write("config.txt", "8\r\n1\r\n");
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = 30000;
    ASSERT_EQ(StartHeadless(options), 0);
    Delay(1000 - Milliseconds());
  }
  void TearDown() override { EndKit(); }

  GameDir game_;
};

// A key pressed at t for 30 ms, as a timeline.
std::string Press(int t, const char* key) {
  return std::to_string(t) + " keydown " + key + "\n" + std::to_string(t + 30) + " keyup " +
         key + "\n";
}

// F2 in a page wait opens the page; Down three times reaches the music level, Left twice
// takes it from 100 to 50, Escape closes; a click then ends the wait.
TEST_F(SettingsPageTest, KeysChangeASettingAndClosingWritesIt) {
  Start(Press(1100, "F2") + Press(1600, "DOWN") + Press(1700, "DOWN") + Press(1800, "DOWN") +
        Press(1900, "LEFT") + Press(2000, "LEFT") + Press(2100, "ESCAPE") +
        "4000 down left\n4030 up left\n");
  game_.Write("player.txt", "# kept\r\nmusic_volume 7x\r\n");
  ReadPlayerSettings();
  PageWait();
  EXPECT_EQ(Milliseconds(), 4030) << "the page's keys did not pass the wait";
  EXPECT_EQ(playerSettings.musicVolume, 50);
  EXPECT_EQ(game_.Read("player.txt"), PlayerFileText({{"music_volume", 50}}) + "# kept\r\n");
  EXPECT_EQ(game_.Read("config.txt"), "8\r\n1\r\n");
}

// A click on a choice picks it; a click outside the panel closes the page.
TEST_F(SettingsPageTest, TheMouseTooAndNothingWrittenWithoutAChange) {
  PagePoint choice = SettingsChoicePoint("click_finishes_page", 1);
  Start("1100 move " + std::to_string(choice.x) + " " + std::to_string(choice.y) +
        "\n1200 down left\n1230 up left\n1400 move 750 50\n1500 down left\n1530 up left\n");
  SettingsPage();
  EXPECT_EQ(playerSettings.clickFinishesPage, 1);
  EXPECT_NE(game_.Read("player.txt").find("click_finishes_page 1\r\n"), std::string::npos);

  Start("1500 keydown ESCAPE\n1530 keyup ESCAPE\n");
  game_.Write("player.txt", "");
  SettingsPage();
  EXPECT_EQ(game_.Read("player.txt"), "") << "closed without a change";
}

// Opened by a key, the page shows its focus at once on the first row's value. Down, then
// Right chooses 速い; Right again stays at the row's end; Up twice reaches 閉じる (the
// rows wrap round), where Return closes. Keys pressed while the page fades in (before
// 1150) are not taken.
TEST_F(SettingsPageTest, TheFocusChoosesAsItMovesAndReturnClosesOnTheCloseButton) {
  Start(Press(1500, "DOWN") + Press(1600, "RIGHT") + Press(1700, "RIGHT") +
        Press(1800, "UP") + Press(1900, "UP") + Press(2000, "RETURN"));
  OpenNextScreenByKeys();
  SettingsPage();
  EXPECT_EQ(playerSettings.autoMsPerCharacter, 30);
  EXPECT_EQ(playerSettings.clickFinishesPage, 0) << "passing over a row chooses nothing";
  EXPECT_LT(Milliseconds(), 2300);
}

// A value of the file that is no choice shows the nearest choice (the first of two as
// near), where the focus then stands: Left chooses the one before it, or the first again.
// 0 is nearest to 速い.
TEST_F(SettingsPageTest, AValueBetweenOrBeyondTheChoicesShowsTheNearest) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 60}, {45, 120}, {100, 120}, {1000, 120}};
  for (const auto& [value, afterLeft] : cases) {
    SCOPED_TRACE(value);
    Start(Press(1500, "DOWN") + Press(1600, "LEFT") + Press(1700, "ESCAPE"));
    playerSettings.autoMsPerCharacter = value;
    OpenNextScreenByKeys();
    SettingsPage();
    EXPECT_EQ(playerSettings.autoMsPerCharacter, afterLeft);
    EndKit();
  }
}

// The help page's button, or F2 there, opens the settings page once the help page is gone.
TEST_F(SettingsPageTest, TheHelpPageOpensIt) {
  for (const char* ask : {"1500 move 680 565\n1600 down left\n1630 up left\n",
                          "1600 keydown F2\n1630 keyup F2\n"}) {
    Start(std::string(ask) + Press(2500, "ESCAPE"));
    ShowHelpPage();
    std::string trace = HeadlessTrace();
    EXPECT_NE(trace.find("settings \"設定\""), std::string::npos) << ask;
    EXPECT_LT(Milliseconds(), 3000);
  }
}

}  // namespace
