// The save and load screens on the headless device: what a click on each place asks, what
// a yes writes, the listing after a save or a failed save, the right button, the load
// screen's free slots, its slot-2 question after the release and its chosen slot, and
// hostile slots, refused before anything changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/reading_state.h"
#include "engine/script.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "menus/slot_screens.h"
#include "platform/files/file_writer.h"
#include "tests/menus/menu_fixture.h"

namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

// A press of the left button at (x, y) at time t, released 60 ms later.
std::string Click(int t, int x, int y) {
  return std::to_string(t) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(t) + " down left\n" + std::to_string(t + 60) + " up left\n";
}
// The dialog's yes and no, and the right button alone.
std::string Yes(int t) { return Click(t, 300, 330); }
std::string No(int t) { return Click(t, 450, 330); }
std::string RightClick(int t) {
  return std::to_string(t) + " down right\n" + std::to_string(t + 60) + " up right\n";
}

const std::string kDate = "2024年 1月 3日  9時 5分";

class SlotScreenTest : public MenuTest {
 protected:
  // The screen opens at kOpenAt; the menu's copy of the screen is one plain colour.
  void Open(const std::string& timeline) {
    clock_ = "2024-01-03T09:05";
    Start(timeline);
    menuPictures.backup = MakeSurface(800, 600, 1);
    FillBox(menuPictures.backup, 0, 0, 800, 600, 90, 30, 160);
    SetDrawTarget(kBackBuffer);
  }
  void TearDown() override {
    DeletePicture(menuPictures.backup);
    menuPictures.backup = -1;
    MenuTest::TearDown();
  }

  // A saved game in slot, on the start script, with a thumbnail.
  void WriteSavedGame(int32_t slot, const std::string& date) {
    SlotFiles files = SlotFilesOf(slot);
    game_.Write(files.game, Sjis(date + "\ndata/000_0001.txt\n \n \n \n \n \n1\n1\n1\n1\n0\n"));
    game_.Write(files.pageList, "1\r\n0\r\n");
    game_.Write(files.thumbnail, "");
  }
  void WriteFreeSlots() {
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += "NO DATA\r\n";
    for (int32_t slot = 1; slot <= 3; ++slot) {
      game_.Write(SlotFilesOf(slot).game, nine);
      game_.Write(SlotFilesOf(slot).pageList, "1\r\n");
    }
  }

  // The questions the dialog asked, in order, and when.
  std::vector<std::string> Questions() const { return Asked(false); }
  std::vector<std::string> QuestionTimes() const { return Asked(true); }

 private:
  std::vector<std::string> Asked(bool times) const {
    const std::string mark = " 100 30 default \"";
    std::vector<std::string> asked;
    std::string trace = TraceSinceStart();
    for (size_t at = trace.find(mark); at != std::string::npos; at = trace.find(mark, at + 1)) {
      size_t from = at + mark.size();
      size_t line = trace.rfind("t=", at) + 2;
      asked.push_back(times ? trace.substr(line, trace.find(' ', line) - line)
                            : trace.substr(from, trace.find('"', from) - from));
    }
    return asked;
  }
};

TEST_F(SlotScreenTest, SaveIntoAFreeSlotWritesItAndListsItsDateAndThumbnail) {
  Open(Click(1500, 400, 100) + Yes(1900) + RightClick(3000));

  SaveScreen();

  EXPECT_EQ(Questions(), std::vector<std::string>{"データ1に保存しますか？"});
  EXPECT_EQ(game_.Read("save_01.txt").substr(0, Sjis(kDate).size() + 2), Sjis(kDate + "\n"));
  std::string trace = TraceSinceStart();
  EXPECT_NE(trace.find(" 265 134 slot \"" + kDate + "\""), std::string::npos) << trace;
  EXPECT_NE(trace.find(" 514 134 delete \"Delete\""), std::string::npos) << trace;
  // The thumbnail is the menu's copy of the screen, not the save screen.
  int32_t thumbnail = LoadPicture("save01.bmp", 0);
  uint32_t pixel = 0;
  GetPixel(thumbnail, 400, 300, &pixel);
  EXPECT_EQ(pixel, 0xFF5A1EA0u);
}

struct SaveClickCase {
  const char* name;
  int x, y;
  const char* question;  // asked first, or empty
};

// Slot 1 is free, slots 2 and 3 hold games.
const SaveClickCase kSaveClicks[] = {
    {"TopOfSlot2Label", 514, 291, "セーブ2を消去しますか？"},
    {"BottomRightOfSlot2Label", 544, 301, "セーブ2を消去しますか？"},
    {"BelowSlot2Label", 514, 302, "データ2に保存しますか？"},
    {"LeftOfSlot2Label", 513, 291, "データ2に保存しますか？"},
    {"FreeSlot1Label", 514, 134, "データ1に保存しますか？"},
    {"Slot3TopLeft", 230, 370, "データ3に保存しますか？"},
    {"Slot1BottomRight", 750, 190, "データ1に保存しますか？"},
    {"BetweenSlots", 400, 200, ""},
    {"LeftOfTheSlots", 229, 100, ""},
    {"ReturnButton", 600, 550, ""},
};

class SaveClickTest : public SlotScreenTest, public testing::WithParamInterface<SaveClickCase> {};

TEST_P(SaveClickTest, AsksTheQuestionOfThePlace) {
  const SaveClickCase& c = GetParam();
  Open(Click(1500, c.x, c.y) + (*c.question ? No(1900) : "") + RightClick(3000));
  WriteFreeSlots();
  WriteSavedGame(2, kDate);
  WriteSavedGame(3, kDate);

  SaveScreen();

  std::vector<std::string> expected;
  if (*c.question) expected.push_back(c.question);
  EXPECT_EQ(Questions(), expected);
  EXPECT_EQ(CountTraceLines(TraceSinceStart(), "file-write"), 0) << "no answers nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveClickTest, testing::ValuesIn(kSaveClicks),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog's no area lies inside slot 2: a no held there asks again once it has closed.
TEST_F(SlotScreenTest, NoWithTheButtonStillHeldOverASlotAsksAgain) {
  Open(Click(1500, 400, 300) + "1900 move 450 330\n1900 down left\n2600 up left\n" + No(3000) +
       RightClick(3600));
  WriteFreeSlots();

  SaveScreen();

  EXPECT_EQ(Questions(), (std::vector<std::string>{"データ2に保存しますか？", "データ2に保存しますか？"}));
}

TEST_F(SlotScreenTest, RightButtonLeavesOnlyWhenHeldAlone) {
  Open("1500 move 100 100\n1500 down left\n1500 down right\n2000 up left\n2100 up right\n");
  WriteFreeSlots();

  SaveScreen();

  EXPECT_EQ(Milliseconds(), 2000) << "left at the release of the left button";
  EXPECT_TRUE(Questions().empty());
}

TEST_F(SlotScreenTest, DeleteFreesTheSlotAndKeepsTheThumbnail) {
  Open(Click(1500, 520, 295) + Yes(1900) + RightClick(3500));
  WriteFreeSlots();
  WriteSavedGame(2, kDate);
  game_.Write("save02.bmp", "old picture");

  SaveScreen();

  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "NO DATA\r\n";
  EXPECT_EQ(game_.Read("save_02.txt"), nine);
  EXPECT_EQ(game_.Read("save_list_02.txt"), "1\r\n");
  EXPECT_EQ(game_.Read("save02.bmp"), "old picture");
  std::string trace = TraceSinceStart();
  size_t asked = trace.find("セーブ2を消去しますか？");
  ASSERT_NE(asked, std::string::npos);
  EXPECT_NE(trace.find(" 265 291 slot \"NO DATA\"", asked), std::string::npos) << "listed again";
}

// A full disk: every write fails.
ssize_t DiskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(SlotScreenTest, SaveThatFailsSaysSoInTheSlotUntilTheScreenCloses) {
  Open(Click(1500, 400, 100) + Yes(1900) + RightClick(3500));
  WriteFreeSlots();
  kit::FileCalls full = kit::kSystemFileCalls;
  full.write = DiskFull;
  kit::SetFileCalls(&full);
  testing::internal::CaptureStderr();

  SaveScreen();

  kit::SetFileCalls(nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write save_01: No space left on device"), std::string::npos) << err;
  EXPECT_EQ(game_.Read("save_01.txt").substr(0, 9), "NO DATA\r\n");
  std::string trace = TraceSinceStart();
  EXPECT_NE(trace.find(" 265 134 slot \"保存できませんでした\""), std::string::npos) << trace;
}

// Each missing slot is repaired and the listing starts over: four pages for three slots
// (slot 1's text is drawn on three of them), then the first listing fades in over the old
// screen in 13 + 1 frames.
TEST_F(SlotScreenTest, ListingRepairsMissingSlotsAndStartsOver) {
  Open(RightClick(1500));

  SaveScreen();

  std::string trace = TraceSinceStart();
  EXPECT_EQ(CountTraceLines(trace, "picture-load data/system/save_menu.png"), 4);
  EXPECT_EQ(CountTraceLines(trace, "file-write save_0"), 3);
  EXPECT_EQ(CountTraceLines(trace, "file-write save_list_0"), 3);
  EXPECT_EQ(CountTraceLines(trace, " slot \"NO DATA\""), 3 + 2 + 1);
  EXPECT_EQ(FlipsSinceStart(), 1 + 13 + 1) << "leaving the front buffer, then the fade in";
}

// ---- The load screen ------------------------------------------------------------------

TEST_F(SlotScreenTest, FreeSlotsOnTheLoadScreenDoNothing) {
  Open(Click(1500, 400, 100) + Click(1700, 520, 138) + Click(1900, 400, 300) + RightClick(2500));
  WriteFreeSlots();

  LoadScreen();

  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(reading.pendingLoadSlot, 0);
  EXPECT_EQ(Milliseconds(), 2500) << "left by the right click";
}

struct LoadChoiceCase {
  const char* name;
  int slot, y;
  bool afterRelease;  // the question comes once the button is up
};

const LoadChoiceCase kLoadChoices[] = {
    {"Slot1WhileHeld", 1, 100, false},
    {"Slot2AfterTheRelease", 2, 300, true},
    {"Slot3WhileHeld", 3, 400, false},
};

class LoadChoiceTest : public SlotScreenTest, public testing::WithParamInterface<LoadChoiceCase> {};

TEST_P(LoadChoiceTest, YesLeavesTheSlotForTheReadingLoop) {
  const LoadChoiceCase& c = GetParam();
  // The yes is held until 3400.
  Open("1500 move 400 " + std::to_string(c.y) + "\n1500 down left\n1800 up left\n" +
       "2400 move 300 330\n2400 down left\n3400 up left\n");
  for (int32_t slot = 1; slot <= 3; ++slot) WriteSavedGame(slot, kDate);

  LoadScreen();

  std::vector<std::string> questions = Questions();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "データ" + std::to_string(c.slot) + "を読み込みますか？");
  int askedAt = std::stoi(QuestionTimes()[0]);
  EXPECT_EQ(askedAt >= 1800, c.afterRelease) << askedAt;
  EXPECT_EQ(reading.pendingLoadSlot, c.slot);
  // Slots 1 and 3 wait for the button's release after the yes; slot 2 has waited before
  // its question and returns at once.
  EXPECT_EQ(Milliseconds() >= 3400, !c.afterRelease) << Milliseconds();
  reading.pendingLoadSlot = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadChoiceTest, testing::ValuesIn(kLoadChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotScreenTest, LoadScreenDeletesAndDrawsInItsOwnColours) {
  Open(Click(1500, 514, 291) + Yes(1900) + RightClick(3500));
  for (int32_t slot = 1; slot <= 3; ++slot) WriteSavedGame(slot, kDate);

  LoadScreen();

  EXPECT_EQ(Questions(), std::vector<std::string>{"データ2を消去しますか？"});
  EXPECT_EQ(game_.Read("save_02.txt").substr(0, 9), "NO DATA\r\n");
  EXPECT_EQ(reading.pendingLoadSlot, 0);
  std::string trace = TraceSinceStart();
  EXPECT_NE(trace.find("picture-load data/system/load_menu.png"), std::string::npos);
  // Slot 3's date twice, first in the default font at 17; slot 1's once.
  std::string slot3 = " 265 439 default \"" + kDate + "\"\n";
  size_t first = trace.find(slot3);
  ASSERT_NE(first, std::string::npos) << trace;
  EXPECT_NE(trace.find(" 265 439 slot \"" + kDate + "\"", first), std::string::npos);
  EXPECT_EQ(trace.find(" 265 134 default "), std::string::npos);
}

// ---- Hostile slots ----------------------------------------------------------------------

// The saved script: あ1 い2 [bg000012.jpg]3-16 う17 {18 か19 な20 }21 え22 ■23 お24.
const char kSavedScript[] = "あい[bg000012.jpg]う{かな}え■お";

enum class Outcome {
  kListedFree,  // shown as "NO DATA": nothing to choose
  kRefused,     // "読み込めませんでした" after the yes; nothing changes
  kLoaded,      // chosen for the restore (its thumbnail is not drawn)
};

struct HostileSlotCase {
  const char* name;
  std::string script;              // line 2
  int32_t pageStart;               // line 9
  std::vector<int32_t> pageList;   // line 8 is its length; the file adds the 0
  std::string thumbnail;           // empty: a true one
  Outcome outcome;
};

// A BMP header claiming 8000x8000 pixels of 24 bits, and nothing after it.
std::string BmpBomb() {
  std::string head(54, '\0');
  const uint32_t fields[][2] = {{2, 54 + 8000u * 8000 * 3}, {10, 54}, {14, 40}, {18, 8000},
                                {22, 8000}, {26, 1 | 24 << 16}};
  for (const auto& [at, value] : fields) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<char>(value >> (8 * i));
  }
  return "BM" + head.substr(2);
}

const HostileSlotCase kHostileSlots[] = {
    {"Sound", "data/000_0002.txt", 17, {1, 17}, "", Outcome::kLoaded},
    {"AtTheEndMark", "data/000_0002.txt", 23, {23}, "", Outcome::kLoaded},
    {"PositionPastTheEnd", "data/000_0002.txt", 25, {25}, "", Outcome::kRefused},
    {"PositionFarPastTheEnd", "data/000_0002.txt", 99999999, {17}, "", Outcome::kRefused},
    {"PositionAfterTheEndMark", "data/000_0002.txt", 24, {24}, "", Outcome::kRefused},
    {"PositionZero", "data/000_0002.txt", 0, {}, "", Outcome::kRefused},
    {"PositionInsideACommand", "data/000_0002.txt", 5, {5}, "", Outcome::kRefused},
    {"PositionInsideRuby", "data/000_0002.txt", 19, {19}, "", Outcome::kRefused},
    {"APageOfTheListInsideACommand", "data/000_0002.txt", 17, {1, 9, 17}, "", Outcome::kRefused},
    {"ScriptAboveTheGame", "data/../data/000_0002.txt", 1, {1}, "", Outcome::kListedFree},
    {"ScriptOutsideByItsName", "../000_0002.txt", 1, {1}, "", Outcome::kListedFree},
    {"TheConfig", "config.txt", 1, {1}, "", Outcome::kListedFree},
    {"ASaveFile", "save_01.txt", 1, {1}, "", Outcome::kListedFree},
    {"APicture", "data/bg000012.jpg", 1, {1}, "", Outcome::kListedFree},
    {"ANameTooLongToSave", "data/0000000002.txt", 1, {1}, "", Outcome::kListedFree},
    {"ALinkLeadingOut", "data/000_0003.txt", 1, {1}, "", Outcome::kListedFree},
    {"ALinkToTheConfig", "data/000_0005.txt", 1, {1}, "", Outcome::kListedFree},
    {"AFifo", "data/000_0004.txt", 1, {1}, "", Outcome::kListedFree},
    {"ThumbnailBomb", "data/000_0002.txt", 17, {17}, BmpBomb(), Outcome::kLoaded},
    {"ThumbnailNotABmp", "data/000_0002.txt", 17, {17}, "\xFF\xD8\xFF", Outcome::kLoaded},
};

class HostileSlotTest : public SlotScreenTest, public testing::WithParamInterface<HostileSlotCase> {
 protected:
  void WriteHostileSlot(const HostileSlotCase& c) {
    game_.WriteScript("000_0002.txt", kSavedScript);
    game_.WriteScript("0000000002.txt", kSavedScript);
    game_.WriteScript("bg000012.jpg", kSavedScript);
    game_.WriteScript("../000_0002.txt", kSavedScript);
    outside_.Write("000_0003.txt", Sjis(kSavedScript));
    std::filesystem::create_symlink(outside_.Path("000_0003.txt"), "data/000_0003.txt");
    std::filesystem::create_symlink("../config.txt", "data/000_0005.txt");
    mkfifo("data/000_0004.txt", 0644);
    std::string list;
    for (int32_t start : c.pageList) list += std::to_string(start) + "\n";
    game_.Write("save_01.txt", Sjis("2024年 1月 3日  9時 5分\n" + c.script + "\n \n \n \n \n \n" +
                                    std::to_string(c.pageList.size()) + "\n" +
                                    std::to_string(c.pageStart) + "\n1\n0\n0\n"));
    game_.Write("save_list_01.txt", Sjis(list + "0\n"));
    if (c.thumbnail.empty()) {
      SetDrawTarget(menuPictures.backup);
      SavePictureFile(0, 0, 800, 600, "save01.bmp", 0);
      SetDrawTarget(kBackBuffer);
    } else {
      game_.Write("save01.bmp", c.thumbnail);
    }
  }

  OutsideDir outside_;
};

TEST_P(HostileSlotTest, IsRefusedBeforeAnythingChanges) {
  const HostileSlotCase& c = GetParam();
  Open(Click(1500, 400, 100) + Yes(1900) + RightClick(3500));
  WriteFreeSlots();
  WriteHostileSlot(c);
  const int32_t cells = loadedScript.cellCount;

  LoadScreen();

  std::string trace = TraceSinceStart();
  bool listedFree = trace.find(" 265 134 slot \"NO DATA\"") != std::string::npos;
  bool refused = trace.find(" 265 134 slot \"読み込めませんでした\"") != std::string::npos;
  EXPECT_EQ(listedFree, c.outcome == Outcome::kListedFree) << trace;
  EXPECT_EQ(Questions().size(), c.outcome == Outcome::kListedFree ? 0u : 1u);
  EXPECT_EQ(refused, c.outcome == Outcome::kRefused) << trace;
  EXPECT_EQ(reading.pendingLoadSlot, c.outcome == Outcome::kLoaded ? 1 : 0);
  // Only a thumbnail of its true form is drawn, and only for a listed game.
  EXPECT_EQ(trace.find("picture-load save01.bmp ok") != std::string::npos,
            c.thumbnail.empty() && c.outcome != Outcome::kListedFree);
  // The running game is untouched: the same script, still in its buffer.
  EXPECT_STREQ(loadedScript.scriptFileName.c_str(), "data/000_0001.txt");
  EXPECT_EQ(loadedScript.cellCount, cells);
  EXPECT_EQ(CountTraceLines(trace, "sound-"), 0);
  reading.pendingLoadSlot = 0;
  ForgetHeldGame();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSlotTest, testing::ValuesIn(kHostileSlots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
