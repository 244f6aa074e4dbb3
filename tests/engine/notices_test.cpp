// The notices over the window at a size read at a glance: the text's ink as tall as a
// line of the story's own text nearly, on a plate that lies above the first row of text
// (y 30), and the longest notice within the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/notices.h"
#include "engine/pacing.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

struct Extent {
  int top = 600, bottom = -1, left = 800, right = -1;
  void Take(int x, int y) {
    top = std::min(top, y), bottom = std::max(bottom, y);
    left = std::min(left, x), right = std::max(right, x);
  }
};

const char* const kNotices[] = {
    "クイックセーブしました",
    "未読のため停止",
    "保存先のフォルダーに書き込めないため、セーブと設定は保存されません",  // the longest
};

TEST(NoticesTest, AreReadableAndClearOfTheText) {
  for (const char* utf8 : kNotices) {
    SCOPED_TRACE(utf8);
    GameDir game;
    game.WriteSystemPictures();
    game.WriteScript("000_0001.txt", "あ■\n");
    std::string shot = game.path() + "/notice.png";
    HeadlessOptions options;
    options.shots = {{1200, shot}};
    ASSERT_EQ(StartHeadless(options), 0);
    SetDrawTarget(kBackBuffer);
    SetBlendMode(kBlendAlpha, 255);
    DrawBox(0, 0, 800, 600, MakeColor(128, 128, 128), 1);
    Delay(1000 - Milliseconds());
    ShowNotice(Sjis(utf8).c_str());
    Delay(500);
    EndKit();
    int picture = LoadPicture(shot.c_str(), 0);
    ASSERT_NE(picture, -1);
    Extent ink, plate;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        uint32_t argb = 0;
        GetPixel(picture, x, y, &argb);
        if ((argb & 0xFFFFFF) == 0xFFFFFF) ink.Take(x, y);
        if ((argb & 0xFF) < 100) plate.Take(x, y);  // the dark plate and the text's edge
      }
    }
    DeletePicture(picture);
    EXPECT_GE(ink.bottom - ink.top + 1, 18) << "the characters' height";
    EXPECT_LT(plate.bottom, 30) << "above the first row of text";
    EXPECT_GT(ink.left, 0) << "the whole text within the window";
    EXPECT_LT(ink.right, 799);
  }
}

}  // namespace
