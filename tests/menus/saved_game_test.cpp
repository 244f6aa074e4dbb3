// Saved-game files: the three files of a slot byte for byte, the free slot, the slot test
// with its repairs, and reading the lines back with their limits and decimal conversion.
// Saves cut short are save_faults_test.cpp's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "engine/whole_number.h"
#include "menus/saved_game.h"
#include "tests/menus/menu_fixture.h"

namespace {

// The tests here share one headless start from SetUp, while game_ reads and writes the slot files
// by their bare names. A test that runs several cases in a loop therefore has to reset the state
// and files of the case before.
class SavedGameTest : public MenuTest {
 protected:
  void SetUp() override { Start(""); }

  // A game on page pageStarts.size() of script, its history holding pageStarts.
  void SetGame(const char* script, const std::vector<int32_t>& pageStarts) {
    // The script name is set before the page record is started and filled. The last start given
    // becomes the current page: {1, 300, 650} is saved as page count 3 and position 650.
    loadedScript.scriptFileName.Set(script);
    // Starts the history afresh, so that a second call in one test does not keep the pages of the
    // first.
    StartPageRecord();
    for (int32_t start : pageStarts) RecordPageStart(start);
  }

  // An 800x600 picture with a few colours to find again in the thumbnail.
  int32_t Picture() {
    int32_t picture = MakeSurface(800, 600, 1);
    FillBox(picture, 0, 0, 800, 600, 10, 20, 30);
    // The two opposite corners get colours of their own, each with three different channel values,
    // so rows in the wrong order or swapped channels show in the file.
    FillBox(picture, 0, 0, 1, 1, 200, 100, 50);
    FillBox(picture, 799, 599, 800, 600, 1, 2, 3);
    return picture;
  }
};

// One save and the text it must give. The game text is compared through Sjis, while the page list
// is compared as it stands and so spells out its CR LF. The frame, dim and textBack values become
// the last three lines of the game file, in that order.
struct OccupiedCase {
  const char* name;
  DateTime now;
  std::vector<int32_t> pageStarts;
  const char* music;
  int32_t frame, dim, textBack;
  std::string game;  // UTF-8, LF for CR LF
  std::string pageList;
};

TEST_F(SavedGameTest, OccupiedSlotFilesAreWrittenByteForByte) {
  const OccupiedCase cases[] = {
      {"third page, 9:05 on 3 January", {2024, 1, 3, 9, 5, 41}, {1, 300, 650},
       "data/BGM_0001.mp3", 0, 1, 1,
       "2024年 1月 3日  9時 5分\ndata/000_0002.txt\ndata/BGM_0001.mp3\ndata/bg000012.jpg\n"
       " \n \n \n3\n650\n0\n1\n1\n",
       "1\r\n300\r\n650\r\n0\r\n"},
      {"first page, before any music", {2025, 12, 31, 23, 59, 0}, {1}, " ", 1, 0, 0,
       "2025年12月31日 23時59分\ndata/000_0002.txt\n \ndata/bg000012.jpg\n \n \n \n1\n1\n1\n0\n0\n",
       "1\r\n0\r\n"},
  };
  int32_t picture = Picture();
  for (const OccupiedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before SetGame because recording a page start takes the background of that moment. The
    // file must name this picture, not the one set afterwards.
    scene.backgroundFileName.Set("data/bg000012.jpg");
    SetGame("data/000_0002.txt", c.pageStarts);
    scene.backgroundFileName.Set("data/bg000099.jpg");  // changed since the page began
    channels.bgmFileName.Set(c.music);
    scene.frameVisible = c.frame;
    scene.dimScene = c.dim;
    scene.textBackVisible = c.textBack;

    ASSERT_TRUE(WriteOccupiedSlot(2, CaptureSavedGame(c.now), picture));

    EXPECT_EQ(game_.Read("save_02.txt"), Sjis(c.game));
    EXPECT_EQ(game_.Read("save_list_02.txt"), c.pageList);
  }
  // Both cases save the same picture to the same slot, so one look at the thumbnail after the loop
  // is enough.
  std::string bmp = game_.Read("save02.bmp");
  // A 54-byte header, then 600 rows of 2400 bytes. That length is a multiple of four, so the rows
  // need no padding.
  ASSERT_EQ(bmp.size(), 54u + 800 * 600 * 3);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Bottom-up rows in B, G, R order: the last row comes first.
  EXPECT_EQ(bmp.substr(54 + 799 * 3, 3), std::string("\x03\x02\x01", 3));
  // The last 2400 bytes are the top row, so this is the top left pixel: 200, 100, 50 stored as
  // 0x32, 0x64, 0xC8.
  EXPECT_EQ(bmp.substr(bmp.size() - 800 * 3, 3), std::string("\x32\x64\xC8", 3));
  // Saving the thumbnail must leave drawing directed at the back buffer.
  EXPECT_EQ(DrawTarget(), kBackBuffer);
  std::string trace = TraceSinceStart();
  // find gives the first match, so these places come from the first case's save.
  size_t thumbnail = trace.find("file-write save02.bmp"), list = trace.find("file-write save_list_02.txt"),
         game = trace.find("file-write save_02.txt");
  EXPECT_LT(thumbnail, list);
  EXPECT_LT(list, game) << "the game file is replaced last";
}

TEST_F(SavedGameTest, FreeSlotIsNineNoDataLinesAndAListOfOneAndKeepsTheThumbnail) {
  // Text that is no picture, so any rewriting of the thumbnail would show.
  game_.Write("save03.bmp", "old picture");
  ASSERT_TRUE(WriteFreeSlot(3));
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "NO DATA\r\n";
  EXPECT_EQ(game_.Read("save_03.txt"), nine);
  EXPECT_EQ(game_.Read("save_list_03.txt"), "1\r\n");
  EXPECT_EQ(game_.Read("save03.bmp"), "old picture");
}

// What lies on the disk, what ReadSlot must say of it with lineLimit as the most bytes of the
// first line, and what RepairSlot must leave behind.
struct SlotTestCase {
  const char* name;
  const char* game;      // save_01.txt, or null when missing
  const char* pageList;  // save_list_01.txt, or null when missing
  int32_t lineLimit;
  SlotState state;
  std::string text;
  const char* gameAfter;  // null: as before
  const char* listAfter;
};

TEST_F(SavedGameTest, SlotTestReadsThenRepairsAndKeepsGames) {
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "NO DATA\r\n";
  // Names the script that the saved game case accepts, so only its absolute form can make the slot
  // count as free.
  std::string absolute = "date\r\n" + game_.path() + "/data/000_0001.txt\r\n";
  // The rows keep pointers into nine and absolute, so neither string may change or go out of scope
  // while the cases are in use.
  const SlotTestCase cases[] = {
      {"free", nine.c_str(), "1\r\n", 29, SlotState::kFree, "NO DATA", nullptr, nullptr},
      {"a saved game", "date\r\ndata/000_0001.txt\r\n", "0\r\n", 29, SlotState::kOccupied,
       "date", nullptr, nullptr},
      {"NO DATA and a space is a game", "NO DATA \r\ndata/000_0001.txt\r\n", "0\r\n", 29,
       SlotState::kOccupied, "NO DATA ", nullptr, nullptr},
      {"its script is gone", "date\r\ndata/000_0009.txt\r\n", "0\r\n", 29, SlotState::kFree,
       "date", nullptr, nullptr},
      {"a script above the game", "date\r\ndata/../data/000_0001.txt\r\n", "0\r\n", 29,
       SlotState::kFree, "date", nullptr, nullptr},
      {"an absolute script", absolute.c_str(), "0\r\n", 29, SlotState::kFree, "date", nullptr,
       nullptr},
      {"an empty file", "", "0\r\n", 29, SlotState::kFree, "", nullptr, nullptr},
      {"the save screen's 29 bytes", "0123456789012345678901234567890123456789\r\nx\r\n", "1\r\n",
       29, SlotState::kFree, "01234567890123456789012345678", nullptr, nullptr},
      {"the load screen's 255 bytes", "0123456789012345678901234567890123456789\r\nx\r\n", "1\r\n",
       255, SlotState::kFree, "0123456789012345678901234567890123456789", nullptr, nullptr},
      {"no game file", nullptr, "5\r\n", 29, SlotState::kGameMissing, "", nine.c_str(), "1\r\n"},
      {"no files", nullptr, nullptr, 29, SlotState::kGameMissing, "", nine.c_str(), "1\r\n"},
      {"no page list keeps the game", "date\r\ndata/000_0001.txt\r\n", nullptr, 29,
       SlotState::kListMissing, "", "date\r\ndata/000_0001.txt\r\n", "1\r\n"},
  };
  for (const SlotTestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the files of the case before; otherwise a row with a null file would find the old
    // one.
    std::remove("save_01.txt");
    std::remove("save_list_01.txt");
    if (c.game) game_.Write("save_01.txt", c.game);
    if (c.pageList) game_.Write("save_list_01.txt", c.pageList);
    std::string gameBefore = game_.Read("save_01.txt");
    std::string listBefore = game_.Read("save_list_01.txt");

    SlotSummary summary = ReadSlot(1, c.lineLimit);

    EXPECT_EQ(summary.state, c.state);
    EXPECT_EQ(summary.text, c.text);
    EXPECT_EQ(game_.Read("save_01.txt"), gameBefore) << "reading a slot writes nothing";
    EXPECT_EQ(game_.Read("save_list_01.txt"), listBefore) << "reading a slot writes nothing";
    bool damaged = c.state == SlotState::kGameMissing || c.state == SlotState::kListMissing;
    // Only the two missing states are repaired. A missing game file makes the whole slot free,
    // replacing even a list that was there ("5" becomes "1"), while a missing list is written anew
    // beside an unchanged game.
    EXPECT_EQ(RepairSlot(1, summary.state), damaged);
    EXPECT_EQ(game_.Read("save_01.txt"), c.gameAfter ? c.gameAfter : c.game ? c.game : "");
    // A row whose pageList is null must give listAfter, or the text would be compared with a null
    // pointer.
    EXPECT_EQ(game_.Read("save_list_01.txt"), c.listAfter ? c.listAfter : c.pageList);
  }
}

TEST_F(SavedGameTest, LinesReadBackWithTheirLimits) {
  std::string longText(100, 'x');  // fits the 256-byte buffer, not the field
  game_.Write("save_01.txt",
              "2024\r\ndata/000_0002.txt\r\ndata/BGM_0001.mp3\r\ndata/bg000012.jpg\r\n \r\n" +
                  longText + "\r\nr3\r\n  42abc\r\n99999999999\r\n-7\r\n\r\n1\r\n");
  SavedGame game;
  int32_t handle = OpenFile("save_01.txt", 0);
  ReadSavedGameLines(handle, &game);
  CloseFile(handle);
  EXPECT_STREQ(game.scriptFileName.c_str(), "data/000_0002.txt");
  EXPECT_STREQ(game.bgmFileName.c_str(), "data/BGM_0001.mp3");
  EXPECT_STREQ(game.backgroundFileName.c_str(), "data/bg000012.jpg");
  EXPECT_STREQ(game.reservedText1.c_str(), " ");
  // The field keeps 31 of the 100 bytes and the other 69 are dropped, so the next line still lands
  // in its own field, unlike an overlong file name.
  EXPECT_EQ(std::string(game.reservedText2.c_str()), std::string(31, 'x'));
  EXPECT_STREQ(game.reservedText3.c_str(), "r3");
  EXPECT_EQ(game.pageCount, 42);
  EXPECT_EQ(game.pageStartPos, INT32_MAX);
  EXPECT_EQ(game.frameVisible, -7);
  // The empty line counts as a line and reads as 0, so the 1 after it still reaches
  // textBackVisible.
  EXPECT_EQ(game.dimScene, 0);
  EXPECT_EQ(game.textBackVisible, 1);

  // A file name of 20 bytes or more is split, and its rest shifts the later lines.
  game_.Write("save_02.txt", "d\r\ndata/000_0002.txt.long\r\nm\r\n");
  handle = OpenFile("save_02.txt", 0);
  ReadSavedGameLines(handle, &game);
  CloseFile(handle);
  // The name has 22 bytes: the first 19 fill the field, the remaining "ong" is taken as the music,
  // and "m" moves on to the background.
  EXPECT_STREQ(game.scriptFileName.c_str(), "data/000_0002.txt.l");
  EXPECT_STREQ(game.bgmFileName.c_str(), "ong");
  EXPECT_STREQ(game.backgroundFileName.c_str(), "m");
  // The same SavedGame held 42 from the first file, so lines that the file lacks must be set to 0,
  // not left alone.
  EXPECT_EQ(game.pageCount, 0);
}

TEST_F(SavedGameTest, PageListReadsNoMoreThanAskedOrThanTheFileHas) {
  game_.Write("save_list_01.txt", "5\r\n 6x\r\n7\r\n0\r\n");
  SavedGame game;
  // Asks for two of the four lines; " 6x" reads as 6, by the same decimal rule as the game file.
  ReadPageList(1, 2, &game);
  EXPECT_EQ(game.pageStarts, (std::vector<int32_t>{5, 6}));
  ReadPageList(1, 29999, &game);
  // The closing 0 is returned like any other entry, and the starts of the read before are
  // replaced, not added to.
  EXPECT_EQ(game.pageStarts, (std::vector<int32_t>{5, 6, 7, 0}));
  // No list was written for slot 3: the result must be empty, without the four starts read just
  // before.
  ReadPageList(3, 5, &game);
  EXPECT_TRUE(game.pageStarts.empty());
}

// Leading spaces and a sign are accepted, reading stops at the first character that is no digit,
// and text without digits gives 0. Values beyond 32 bits stop at the nearest limit: 2147483648,
// one too many, gives INT32_MAX. The twenty nines would overflow even a 64-bit sum, so the limit
// has to hold while the digits are being read.
TEST(ParseDecimalTest, ReadsLikeTheSavedGameFilesMeanIt) {
  const std::pair<const char*, int32_t> cases[] = {
      {"12", 12},          {"   12", 12},        {"12abc", 12},      {"-3", -3},
      {"+4", 4},           {"", 0},              {"abc", 0},         {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-99999999999999999999", INT32_MIN},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << text;
}

}  // namespace
