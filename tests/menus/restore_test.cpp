// Restoring a saved game: a game saved on the third page of the second script comes back
// through the reading loop with its page record, scene and music; slot files without
// music and with huge page counts restore safely; a slot that is not sound (names outside
// the game are among the load screen's hostile slots) changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/sound_channels.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "tests/commands/command_fixture.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

using commands_test::ColourNear;
using commands_test::MakeWav;
using commands_test::Pixel;
using commands_test::Rgb;

std::string Repeat(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// A page of one character and sixteen column ends.
std::string Page(const std::string& character) { return character + Repeat("\n", 16); }

// Script 2's pages begin at cells 29 (か), 46 (き) and 77 (く).
const std::string kScript1 = Page("あ") + "[000_0002.txt]";
const std::string kScript2 = "[BGM_0001.wav][bg000012.jpg]" + Page("か") + "き[frame_of.com]" +
                             Repeat("\n", 16) + Page("く") + "け■";
const uint32_t kBackground = Rgb(200, 100, 40);

class RestoreTest : public ReadingTest {
 protected:
  void WriteGame() {
    game_.WriteScript("000_0002.txt", kScript2);
    game_.Write("data/BGM_0001.wav", MakeWav(2000));
    int32_t picture = MakeSurface(800, 600, 0);
    SetDrawTarget(picture);
    DrawBox(0, 0, 800, 600, kBackground, 1);
    SavePicturePng(picture, (game_.path() + "/data/bg000012.jpg").c_str());
    DeletePicture(picture);
  }

  // Starts afresh from script 1 with a restore of slot pending, and reads until stopAt.
  void RestoreThroughTheLoop(int32_t slot, int stopAt) {
    EndKit();
    options_ = StopAt(stopAt);
    ASSERT_EQ(StartHeadless(options_), 0);
    traceFrom_ = HeadlessTrace().size();
    reading.pendingLoadSlot = slot;
    Read();
  }

  // Starts afresh and restores slot directly, outside the reading loop.
  void RestoreDirectly(int32_t slot) {
    EndKit();
    options_ = StopAt(60000);
    ASSERT_EQ(StartHeadless(options_), 0);
    traceFrom_ = HeadlessTrace().size();
    RestoreSavedGame(slot);
  }

  std::string TraceSinceRestore() const { return HeadlessTrace().substr(traceFrom_); }

  size_t traceFrom_ = 0;
};

TEST_F(RestoreTest, GameSavedOnTheThirdPageOfTheSecondScriptComesBack) {
  WriteGame();
  options_ = StopAt(9000, "1000 down left\n1060 up left\n4000 down left\n4060 up left\n"
                          "7000 down left\n7060 up left\n");
  StartWith(kScript1);
  Read();
  ASSERT_TRUE(stopped_);
  ASSERT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0002.txt");
  ASSERT_EQ(pageRecord.pageStartPos, 77) << "on the third page";
  ASSERT_EQ(scene.frameVisible, 0);
  ASSERT_EQ(scene.dimScene, 1);
  const PageRecord saved = pageRecord;
  int32_t thumbnail = MakeSurface(800, 600, 1);
  ASSERT_TRUE(WriteOccupiedSlot(1, CaptureSavedGame({2024, 1, 3, 9, 5, 0}), thumbnail));

  RestoreThroughTheLoop(1, 4000);

  ASSERT_TRUE(stopped_);
  std::string trace = TraceSinceRestore();
  EXPECT_NE(trace.find("text s"), std::string::npos) << "the first character is drawn";
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0002.txt");
  EXPECT_EQ(reading.pendingLoadSlot, 0);
  EXPECT_EQ(pageRecord.pageCount, saved.pageCount);
  EXPECT_EQ(pageRecord.pageStartPos, 77);
  for (int32_t i = 1; i <= saved.pageCount + 1; ++i) {
    EXPECT_EQ(pageRecord.pageStartHistory[i], saved.pageStartHistory[i]) << "entry " << i;
  }
  // The backlog reaches the script's first page (entry 2, cell 29) and nothing before it.
  EXPECT_EQ(pageRecord.pageStartHistory[2], 29);
  EXPECT_EQ(pageRecord.pageStartHistory[1], 0);
  // The page begins anew at its first character, in the top right cell.
  EXPECT_NE(trace.find(" 750 32 main \"く\""), std::string::npos) << trace;
  EXPECT_EQ(trace.find("\"き\""), std::string::npos) << "nothing of the pages before";
  // Frame off, scene dimmed: the background at brightness 150, nothing of the frame.
  EXPECT_TRUE(ColourNear(Pixel(scene.displayScreen, 5, 5),
                         Rgb(200 * 150 / 255, 100 * 150 / 255, 40 * 150 / 255)));
  EXPECT_TRUE(ColourNear(Pixel(scene.sceneScreen, 5, 5), kBackground));
  // The music from its beginning, rising to 251 and no further.
  EXPECT_NE(trace.find("sound-play data/BGM_0001.wav 3"), std::string::npos) << trace;
  EXPECT_NE(trace.find("sound-volume data/BGM_0001.wav 251\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("sound-volume data/BGM_0001.wav 255"), std::string::npos) << trace;
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 1);
}

// The whole way: the reader saves on page 1 through the system menu, reads on to page 2,
// and loads the slot through the menu; page 1 is read again from its first character.
TEST_F(RestoreTest, SaveAndLoadThroughTheSystemMenu) {
  WriteGame();
  options_ = StopAt(16000,
                    "1500 move 30 300\n2500 move 50 150\n2500 down left\n2560 up left\n"
                    "3500 move 400 100\n3500 down left\n3560 up left\n"
                    "4200 move 300 330\n4200 down left\n4260 up left\n"
                    "5500 down right\n5560 up right\n"
                    "7000 move 400 300\n7000 down left\n7060 up left\n"
                    "8000 move 30 300\n9000 move 50 110\n9000 down left\n9060 up left\n"
                    "10000 move 400 100\n10000 down left\n10060 up left\n"
                    "10700 move 300 330\n10700 down left\n10760 up left\n");
  StartWith("[BGM_0001.wav]" + Page("か") + Page("き") + "く■");
  Read();

  ASSERT_TRUE(stopped_);
  size_t saved = trace_.find("file-write save_01.txt");
  size_t secondPage = trace_.find(" main \"き\"");
  size_t loaded = trace_.find("file-open save_01.txt ok", secondPage);
  ASSERT_NE(saved, std::string::npos) << trace_;
  ASSERT_NE(secondPage, std::string::npos) << trace_;
  ASSERT_NE(loaded, std::string::npos) << trace_;
  EXPECT_LT(saved, secondPage);
  EXPECT_NE(trace_.find(" main \"か\"", loaded), std::string::npos) << "page 1 again";
  EXPECT_EQ(trace_.find(" main \"く\""), std::string::npos);
  EXPECT_EQ(pageRecord.pageCount, 2);
  EXPECT_EQ(pageRecord.pageStartPos, 15);
  EXPECT_EQ(reading.pendingLoadSlot, 0);
}

// A slot that is not sound is refused on the load screen: "読み込めませんでした" in its
// place, no fade to black, and once the reader leaves the menu the story goes on from the
// page it was on.
TEST_F(RestoreTest, RefusedLoadThroughTheSystemMenuGoesOnWhereItWas) {
  WriteGame();
  options_ = StopAt(9000,
                    "1500 move 30 300\n2500 move 50 110\n2500 down left\n2560 up left\n"
                    "3500 move 400 100\n3500 down left\n3560 up left\n"
                    "4200 move 300 330\n4200 down left\n4260 up left\n"
                    "5500 down right\n5560 up right\n"
                    "7000 move 400 300\n7000 down left\n7060 up left\n");
  // Cell 5 lies inside the music command.
  game_.Write("save_01.txt", Sjis("2024年 1月 3日  9時 5分\ndata/000_0001.txt\n \n \n \n \n \n"
                                  "1\n5\n1\n0\n0\n"));
  game_.Write("save_list_01.txt", "5\r\n0\r\n");
  StartWith("[BGM_0001.wav]" + Page("か") + Page("き") + "く■");
  Read();

  ASSERT_TRUE(stopped_);
  size_t refused = trace_.find(" 265 134 slot \"読み込めませんでした\"");
  ASSERT_NE(refused, std::string::npos) << trace_;
  EXPECT_NE(trace_.find(" main \"き\"", refused), std::string::npos) << "the story goes on";
  EXPECT_EQ(trace_.find("sound-stop"), std::string::npos);
  EXPECT_EQ(trace_.find(" main \"か\"", refused), std::string::npos) << "no page read again";
  EXPECT_EQ(pageRecord.pageCount, 3);
  EXPECT_EQ(reading.pendingLoadSlot, 0);
}

// Hand-written slot files: what each restores into.
struct RestoreCase {
  const char* name;
  std::string game;  // save_01.txt, UTF-8 with LF for CR LF
  std::string pageList;
  int32_t readPos;
  int32_t pageCount;
  const char* background;
  const char* music;
};

const RestoreCase kRestoreCases[] = {
    {"SavedBeforeAnyMusic", "d\ndata/000_0002.txt\n \n \n \n \n \n1\n29\n1\n1\n0\n", "29\n0\n",
     29, 1, " ", " "},
    {"SavedAfterTheMusicStopped", "d\ndata/000_0002.txt\n\n \n \n \n \n1\n29\n1\n1\n0\n",
     "29\n0\n", 29, 1, " ", ""},
    {"PageCountBeyondTheHistory", "d\ndata/000_0002.txt\n \n \n \n \n \n99999999999\n77\n1\n1\n0\n",
     "29\n46\n77\n0\n", 77, 4, " ", " "},
    {"ListOfOneLineForThreePages", "d\ndata/000_0002.txt\n \n \n \n \n \n3\n77\n1\n1\n0\n",
     "1\n", 77, 1, " ", " "},
};

class RestoreCaseTest : public RestoreTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreCaseTest, RestoresWithinTheGameAndTheArrays) {
  const RestoreCase& c = GetParam();
  WriteGame();
  StartWith("あ■");
  game_.Write("save_01.txt", Sjis(c.game));
  game_.Write("save_list_01.txt", Sjis(c.pageList));

  RestoreDirectly(1);

  std::string trace = TraceSinceRestore();
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0002.txt");
  EXPECT_EQ(reading.readPos, c.readPos);
  EXPECT_EQ(pageRecord.pageCount, c.pageCount);
  for (int32_t i = 2; i <= pageRecord.pageCount; ++i) {
    EXPECT_GE(pageRecord.pageStartHistory[i], 1);
    EXPECT_LT(pageRecord.pageStartHistory[i], loadedScript.cellCount);
  }
  EXPECT_STREQ(scene.backgroundFileName.c_str(), c.background);
  EXPECT_STREQ(channels.bgmFileName.c_str(), c.music);
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 0) << "silence";
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreCaseTest, testing::ValuesIn(kRestoreCases), CaseName());

// A slot that is not sound (every kind is in the load screen's table of hostile slots)
// is refused by the restore too, before anything changes: no sound falls, nothing fades,
// the script and the page record stay.
TEST_F(RestoreTest, AnUnsoundSlotChangesNothing) {
  WriteGame();
  StartWith("あ■");
  game_.Write("save_01.txt", Sjis("d\ndata/000_0002.txt\n \n \n \n \n \n1\n5\n1\n1\n0\n"));
  game_.Write("save_list_01.txt", "5\r\n0\r\n");
  EndKit();
  ASSERT_EQ(StartHeadless(options_), 0);
  traceFrom_ = HeadlessTrace().size();
  int frames = HeadlessFrames();
  const int32_t cells = loadedScript.cellCount;

  RestoreSavedGame(1);

  EXPECT_EQ(HeadlessFrames(), frames);
  EXPECT_EQ(TraceSinceRestore().find("sound-"), std::string::npos);
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0001.txt");
  EXPECT_EQ(loadedScript.cellCount, cells);
  EXPECT_EQ(reading.readPos, 1);
  EXPECT_EQ(pageRecord.pageCount, 1);
}

// The restore in its order: the slot, its script and its page list are read and checked
// first, then the sounds fall and stop before the screen goes black, and the scene fades
// in last.
TEST_F(RestoreTest, StepsComeInTheirOrder) {
  WriteGame();
  StartWith("あ■");
  game_.Write("save_01.txt", Sjis("d\ndata/000_0002.txt\ndata/BGM_0001.wav\ndata/bg000012.jpg\n"
                                  " \n \n \n1\n29\n1\n0\n0\n"));
  game_.Write("save_list_01.txt", "29\r\n0\r\n");
  EndKit();
  ASSERT_EQ(StartHeadless(options_), 0);
  channels.bgmHandle = LoadSound("data/BGM_0001.wav", 3, -1);
  PlaySound(channels.bgmHandle, kPlayLoop, 1);
  traceFrom_ = HeadlessTrace().size();
  int frames = HeadlessFrames();
  int t0 = Milliseconds();

  RestoreSavedGame(1);

  std::string trace = TraceSinceRestore();
  std::vector<size_t> order = {
      trace.find("file-open save_01.txt ok"), trace.find("file-open data/000_0002.txt ok"),
      trace.find("file-open save_list_01.txt ok"), trace.find("sound-volume data/BGM_0001.wav 0"),
      trace.find("sound-stop data/BGM_0001.wav"), trace.find("picture-load data/bg000012.jpg ok"),
      trace.find("sound-play data/BGM_0001.wav 3"),
  };
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_NE(order[i], std::string::npos) << i << "\n" << trace;
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << i;
    }
  }
  // Leaving the front buffer and 26 frames to black, one present after the script, 18 of
  // the scene's fade.
  EXPECT_EQ(HeadlessFrames() - frames, 1 + 26 + 1 + 18);
  // 52 volume steps down and 26 up, 10 ms each, beside the frames; an idle pump (1 ms)
  // after each of the 26 frames to black.
  EXPECT_NEAR(Milliseconds() - t0, Frames(1 + 26 + 1 + 18) + 520 + 260 + 26, kClockSlackMs);
  EXPECT_EQ(DrawTarget(), kBackBuffer);
  EXPECT_TRUE(ColourNear(Pixel(kBackBuffer, 400, 300), kBackground)) << "not dimmed";
}

}  // namespace
