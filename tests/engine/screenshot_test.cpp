// F12's screenshots, played on the headless device: the file holds the screen as the game
// shows it, never the notice that says it was saved (in a wait, after a fade, on every
// screen over the story), under a name of the local date and time, and a second one in the same second
// takes "_2".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

namespace fs = std::filesystem;

const char kClock[] = "2024-01-03T09:05";

// The names in the game folder's screenshots/, sorted.
std::vector<std::string> Screenshots(const GameDir& game) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(game.path() + "/screenshots", error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every pixel of a PNG file; empty when it cannot be read.
std::vector<uint32_t> Pixels(const std::string& png) {
  std::vector<uint32_t> pixels;
  int picture = LoadPicture(png.c_str(), 0);
  if (picture == -1) return pixels;
  pixels.resize(800 * 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) GetPixel(picture, x, y, &pixels[y * 800 + x]);
  }
  DeletePicture(picture);
  return pixels;
}

HeadlessRun Play(const GameDir& game, const char* script, const std::string& timeline,
                 int untilMs, std::vector<std::pair<int, std::string>> shots = {}) {
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", script);
  HeadlessOptions options;
  options.inputTimeline = timeline;
  options.untilMs = untilMs;
  options.clock = kClock;
  options.shots = std::move(shots);
  return RunHeadless(options);
}

struct ScreenshotCase {
  const char* name;
  const char* script;
  std::string timeline;  // without F12
  int f12Ms;
  int sameScreenMs;  // the screen of the run without F12 that the screenshot must be
};

const ScreenshotCase kScreenshotCases[] = {
    {"InAWait", "あ▲い■\n", "", 1500, 1600},
    {"PressedDuringAFade", "[black_02.com]あ▲\n■\n", "", 200, 3000},
    {"WithTheMenuOpen", "あ▲い■\n", TimelineKey(1200, "ESCAPE"), 2500, 2600},
    {"WithTheBacklogOpen", "あ▲い■\n", TimelineKey(1200, "RIGHT"), 2500, 2600},
    {"OnTheSaveScreen", "あ▲い■\n",
     TimelineKey(1000, "ESCAPE") + TimelineKey(2500, "DOWN") + TimelineKey(3000, "RETURN"), 4500,
     4600},
    {"WithAQuestionOpen", "あ▲い■\n",
     TimelineKey(1000, "ESCAPE") + TimelineKey(2500, "UP") + TimelineKey(3000, "RETURN"), 4500,
     4600},
};

TEST(ScreenshotTest, ThePictureIsTheScreenWithoutTheNotice) {
  for (const ScreenshotCase& c : kScreenshotCases) {
    SCOPED_TRACE(c.name);
    GameDir game;
    HeadlessRun run = Play(game, c.script, c.timeline + TimelineKey(c.f12Ms, "F12"),
                           c.sameScreenMs + 500);
    EXPECT_NE(run.trace.find("mark \"スクリーンショットを保存しました\""), std::string::npos);
    std::vector<std::string> names = Screenshots(game);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("screenshot_20240103_0905", 0), 0u) << names[0];

    GameDir reference;
    std::string shot = reference.path() + "/screen.png";
    Play(reference, c.script, c.timeline, c.sameScreenMs + 500, {{c.sameScreenMs, shot}});
    std::vector<uint32_t> screen = Pixels(shot);
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(Pixels(game.path() + "/screenshots/" + names[0]) == screen);
  }
}

TEST(ScreenshotTest, NamesFollowTheClockAndASecondInTheSameSecondTakesTwo) {
  GameDir game;
  Play(game, "あ▲い■\n",
       TimelineKey(1500, "F12") + TimelineKey(1700, "F12") + TimelineKey(2600, "F12"), 3000);
  EXPECT_EQ(Screenshots(game),
            (std::vector<std::string>{"screenshot_20240103_090501.png",
                                      "screenshot_20240103_090501_2.png",
                                      "screenshot_20240103_090502.png"}));
}

}  // namespace
