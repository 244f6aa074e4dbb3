// The player's own files: player.txt (the reader's settings of the reading modes and the
// sound levels) and read_marks.txt (the pages read). Their round trips, their bad forms,
// their bounds, and what a crash while they were written leaves.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/player_settings.h"
#include "engine/read_marks.h"
#include "platform/files/file_writer.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/player_file.h"

namespace {

class PlayerFilesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ResetPlayerSettings();
    ResetReadMarks();
  }
};

const std::string kDefaultsFile = PlayerFileText();

// Every setting at a choice other than its first value goes through the file and back.
TEST_F(PlayerFilesTest, SettingsRoundTripThroughTheFile) {
  std::vector<std::pair<const char*, int32_t>> changed;
  for (int32_t r = 0; r < kReaderSettingCount; ++r) {
    const ReaderSetting& row = kReaderSettings[r];
    int32_t value = row.choices[0].value;
    for (int32_t i = 0; i < row.choiceCount; ++i) {
      if (row.choices[i].value != row.first) value = row.choices[i].value;
    }
    playerSettings.*row.member = value;
    changed.emplace_back(row.key, value);
  }
  ASSERT_TRUE(WritePlayerSettings());
  EXPECT_EQ(dir_.Read("player.txt"), PlayerFileText(changed));
  ResetPlayerSettings();
  ReadPlayerSettings();
  for (int32_t r = 0; r < kReaderSettingCount; ++r) {
    EXPECT_EQ(playerSettings.*kReaderSettings[r].member, changed[r].second) << changed[r].first;
    EXPECT_NE(changed[r].second, kReaderSettings[r].first) << changed[r].first;
  }
  EXPECT_EQ(HeadlessTrace().find("player.txt"), std::string::npos)
      << "the player's own files leave no line in the trace";
}

// Each reader setting is one row: its first value and every choice the page offers lie in
// the range the file accepts, the keys differ, the reset gives the first values, and the
// README's block of player.txt names every row with its first value, in the written order.
TEST(ReaderSettingsTest, EveryRowIsWholeAndDocumented) {
  std::ifstream in(std::string(HZ_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  ResetPlayerSettings();
  size_t lastAt = 0;
  for (int32_t r = 0; r < kReaderSettingCount; ++r) {
    const ReaderSetting& row = kReaderSettings[r];
    SCOPED_TRACE(row.key);
    EXPECT_LE(row.least, row.first);
    EXPECT_LE(row.first, row.most);
    EXPECT_EQ(playerSettings.*row.member, row.first);
    ASSERT_GE(row.choiceCount, 1);
    ASSERT_LE(row.choiceCount, kMostChoices);
    for (int32_t i = 0; i < row.choiceCount; ++i) {
      EXPECT_GE(row.choices[i].value, row.least) << row.choices[i].value;
      EXPECT_LE(row.choices[i].value, row.most) << row.choices[i].value;
    }
    for (int32_t other = 0; other < r; ++other) {
      EXPECT_STRNE(row.key, kReaderSettings[other].key);
    }
    size_t at = readme.str().find("\n" + std::string(row.key) + " " + std::to_string(row.first) + "\n");
    EXPECT_NE(at, std::string::npos) << "README.md does not show the row";
    EXPECT_GE(at, lastAt) << "README.md shows the rows in another order";
    if (at != std::string::npos) lastAt = at;
  }
}

TEST_F(PlayerFilesTest, NoFileLeavesTheDefaultsAndWritesNothing) {
  ReadPlayerSettings();
  EXPECT_EQ(playerSettings.autoMsPerCharacter, 60);
  EXPECT_EQ(playerSettings.musicVolume, 100);
  EXPECT_EQ(FileSize("player.txt"), -1);
}

struct LineCase {
  const char* name;
  const char* line;      // one line of player.txt, without its end
  int32_t musicVolume;   // what it gives music_volume (default 100)
  bool kept;             // written back after the settings
};

const LineCase kLineCases[] = {
    {"Good", "music_volume 50", 50, false},
    {"BlanksAroundAndTabs", "  music_volume\t 50 \t", 50, false},
    {"AboveTheRange", "music_volume 101", 100, false},
    {"Negative", "music_volume -1", 100, false},
    {"TrailingText", "music_volume 50x", 100, false},
    {"TwoValues", "music_volume 50 60", 100, false},
    {"NoValue", "music_volume", 100, false},
    {"HugeNumber", "music_volume 99999999999999", 100, false},
    {"NameInCapitalsIsAnotherName", "MUSIC_VOLUME 50", 100, true},
    {"Comment", "# the reader's own note", 100, true},
    {"LaterPlayersSetting", "text_window_opacity 80", 100, true},
    {"ControlByte", "junk\x01here", 100, false},
};

class PlayerLineTest : public PlayerFilesTest, public testing::WithParamInterface<LineCase> {};

TEST_P(PlayerLineTest, GoodLinesSetBadOnesAreIgnoredUnknownOnesAreKept) {
  const LineCase& c = GetParam();
  dir_.Write("player.txt", std::string("voice_volume 25\r\n") + c.line + "\r\n");
  ReadPlayerSettings();
  EXPECT_EQ(playerSettings.musicVolume, c.musicVolume);
  EXPECT_EQ(playerSettings.voiceVolume, 25) << "the good line before it still counts";
  ASSERT_TRUE(WritePlayerSettings());
  std::string written = dir_.Read("player.txt");
  std::string settings = PlayerFileText({{"music_volume", c.musicVolume}, {"voice_volume", 25}});
  EXPECT_EQ(written, settings + (c.kept ? std::string(c.line) + "\r\n" : ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerLineTest, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFilesTest, LinesMayEndInLfAloneAndTheLastNeedsNoEnd) {
  dir_.Write("player.txt", "skip_unread 1\nauto_ms_per_character 120");
  ReadPlayerSettings();
  EXPECT_EQ(playerSettings.skipUnread, 1);
  EXPECT_EQ(playerSettings.autoMsPerCharacter, 120);
}

TEST_F(PlayerFilesTest, KeptLinesAreBounded) {
  std::string file;
  for (int i = 0; i < 1000; ++i) file += "unknown_" + std::to_string(i) + " 1\n";
  file += "x" + std::string(300, 'y') + "\n";
  dir_.Write("player.txt", file);
  ReadPlayerSettings();
  ASSERT_TRUE(WritePlayerSettings());
  EXPECT_LT(dir_.Read("player.txt").size(), 64 * 20 + kDefaultsFile.size() + 1);
}

// A byte order mark before the first setting is nothing; a file cut at its 64 KB bound
// loses the line it was cut in, which is neither taken nor written back.
TEST_F(PlayerFilesTest, AByteOrderMarkIsNothingAndALineCutAtTheBoundIsDropped) {
  dir_.Write("player.txt", "\xEF\xBB\xBFskip_unread 1\r\nvoice_volume 40\r\n");
  ReadPlayerSettings();
  EXPECT_EQ(playerSettings.skipUnread, 1);
  EXPECT_EQ(playerSettings.voiceVolume, 40);

  ResetPlayerSettings();
  std::string file = "music_volume 30\n";
  while (file.size() < 64 * 1024 - 10) file += "# " + std::string(60, 'c') + "\n";
  file += "# this line is cut at the bound, then skip_unread 1\n";
  dir_.Write("player.txt", file);
  ReadPlayerSettings();
  EXPECT_EQ(playerSettings.musicVolume, 30);
  ASSERT_TRUE(WritePlayerSettings());
  EXPECT_EQ(dir_.Read("player.txt").find("# this line"), std::string::npos);
}

// ---- Read marks -------------------------------------------------------------------------

TEST_F(PlayerFilesTest, MarksKnowTheirPagesAndBothSpellingsOfAScript) {
  MarkPageRead("./data/000_0001.txt", 0);
  MarkPageRead("data/000_0001.txt", 9);
  MarkPageRead("data/000_0002.txt", 29999);
  EXPECT_TRUE(IsPageRead("data/000_0001.txt", 0));
  EXPECT_TRUE(IsPageRead("./data/000_0001.txt", 9));
  EXPECT_FALSE(IsPageRead("data/000_0001.txt", 8));
  EXPECT_FALSE(IsPageRead("data/000_0001.txt", 10));
  EXPECT_TRUE(IsPageRead("data/000_0002.txt", 29999));
  EXPECT_FALSE(IsPageRead("data/000_0003.txt", 0));
  MarkPageRead("data/000_0003.txt", -1);
  MarkPageRead("data/000_0003.txt", kMostMarkedPages);
  EXPECT_FALSE(IsPageRead("data/000_0003.txt", kMostMarkedPages));
}

TEST_F(PlayerFilesTest, MarksRoundTripThroughTheFileMostRecentFirst) {
  MarkPageRead("data/000_0002.txt", 3);
  MarkPageRead("./data/000_0001.txt", 0);
  MarkPageRead("data/000_0001.txt", 8);
  ASSERT_TRUE(ReadMarksChanged());
  ASSERT_TRUE(WriteReadMarks());
  EXPECT_FALSE(ReadMarksChanged());
  EXPECT_EQ(dir_.Read("read_marks.txt"),
            "horozukimi read marks 1\r\ndata/000_0001.txt 9 0101\r\ndata/000_0002.txt 4 08\r\n");
  ResetReadMarks();
  ReadReadMarks();
  EXPECT_TRUE(IsPageRead("data/000_0001.txt", 8));
  EXPECT_TRUE(IsPageRead("data/000_0002.txt", 3));
  EXPECT_FALSE(IsPageRead("data/000_0002.txt", 2));
  EXPECT_FALSE(ReadMarksChanged()) << "what was read need not be written again";
  EXPECT_EQ(HeadlessTrace().find("read_marks"), std::string::npos);
}

struct MarksLineCase {
  const char* name;
  const char* line;
};

// Each is one line after a good one and before another good one.
const MarksLineCase kBadMarks[] = {
    {"HexTooShort", "data/x.txt 9 01"},
    {"HexTooLong", "data/x.txt 4 0101"},
    {"CapitalHex", "data/x.txt 8 FF"},
    {"NotHex", "data/x.txt 8 zz"},
    {"NoPages", "data/x.txt 0 "},
    {"TooManyPages", "data/x.txt 30001 00"},
    {"PagesNotANumber", "data/x.txt 8a 01"},
    {"OneField", "0101"},
    {"NameTooLong", "data/abcdefghijklmnopqrstuvwxyz.txt 8 01"},
    {"SameScriptAgain", "data/a.txt 8 02"},
};

class BadMarksTest : public PlayerFilesTest, public testing::WithParamInterface<MarksLineCase> {};

TEST_P(BadMarksTest, IsIgnoredAndTheOthersStay) {
  dir_.Write("read_marks.txt", std::string("horozukimi read marks 1\r\ndata/a.txt 8 01\r\n") +
                                   GetParam().line + "\r\ndata/b.txt 8 80\r\n");
  ReadReadMarks();
  EXPECT_TRUE(IsPageRead("data/a.txt", 0));
  EXPECT_FALSE(IsPageRead("data/a.txt", 1));
  EXPECT_TRUE(IsPageRead("data/b.txt", 7));
  EXPECT_FALSE(IsPageRead("data/x.txt", 0));
  EXPECT_FALSE(IsPageRead("data/abcdefghijklmnopqrstuvwxyz.txt", 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMarksTest, testing::ValuesIn(kBadMarks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFilesTest, AFileWithoutTheHeaderIsNotRead) {
  dir_.Write("read_marks.txt", "data/a.txt 8 01\r\n");
  ReadReadMarks();
  EXPECT_FALSE(IsPageRead("data/a.txt", 0));
}

// A file cut short by some other program: every whole line of it is read.
TEST_F(PlayerFilesTest, AFileCutShortKeepsItsWholeLines) {
  MarkPageRead("data/a.txt", 2);
  MarkPageRead("data/b.txt", 5);
  ASSERT_TRUE(WriteReadMarks());
  std::string whole = dir_.Read("read_marks.txt");
  dir_.Write("read_marks.txt", whole.substr(0, whole.size() - 3));
  ResetReadMarks();
  ReadReadMarks();
  EXPECT_TRUE(IsPageRead("data/b.txt", 5)) << "the first line is whole";
  EXPECT_FALSE(IsPageRead("data/a.txt", 2)) << "the cut line is not a mark";
}

// A read_marks.txt far larger than its bounds allow (a sparse file of 4 GB) is read only
// as far as a good file can reach; a mark beyond that is not read.
TEST_F(PlayerFilesTest, MarksAreReadNoFurtherThanTheirBoundsReach) {
  MarkPageRead("data/a.txt", 2);
  ASSERT_TRUE(WriteReadMarks());
  std::string line = "data/b.txt 1 01\r\n";
  {
    std::ofstream out("read_marks.txt", std::ios::binary | std::ios::app);
    out << std::string(2 * 1024 * 1024, 'x') << "\r\n" << line;
  }
  std::filesystem::resize_file("read_marks.txt", 4ull << 30);
  ResetReadMarks();
  ReadReadMarks();
  EXPECT_TRUE(IsPageRead("data/a.txt", 2));
  EXPECT_FALSE(IsPageRead("data/b.txt", 0)) << "beyond the bound";
  std::filesystem::remove("read_marks.txt");
}

// The marks written with one file event failing (a full disk, an I/O error), or the
// process killed there; then the player starts again: the marks are the old ones or the
// new ones, whole, and nothing else is left in the folder.
int faultAt = -1;
bool killAtFault = false;
int events = 0;

bool Strikes() {
  if (events++ != faultAt) return false;
  if (killAtFault) _exit(0);
  errno = EIO;
  return true;
}

const kit::FileCalls kFaultyCalls = {
    [](int folder, const char* name, int flags, mode_t mode) {
      return Strikes() ? -1 : kit::kSystemFileCalls.openAt(folder, name, flags, mode);
    },
    [](int fd, const void* bytes, size_t size) -> ssize_t {
      return Strikes() ? -1 : kit::kSystemFileCalls.write(fd, bytes, size);
    },
    [](int) { return Strikes() ? -1 : 0; },
    [](int folder, const char* from, const char* to) {
      return Strikes() ? -1 : kit::kSystemFileCalls.renameAt(folder, from, to);
    },
    [](int folder, const char* name) {
      return Strikes() ? -1 : kit::kSystemFileCalls.unlinkAt(folder, name);
    },
};

TEST_F(PlayerFilesTest, AWriteCutShortAtAnyEventLeavesTheOldMarksOrTheNew) {
  MarkPageRead("data/a.txt", 2);
  ASSERT_TRUE(WriteReadMarks());
  const std::string oldFile = dir_.Read("read_marks.txt");
  MarkPageRead("data/b.txt", 5);
  // A write without a fault counts the events.
  faultAt = -1;
  events = 0;
  kit::SetFileCalls(&kFaultyCalls);
  ASSERT_TRUE(WriteReadMarks());
  kit::SetFileCalls(nullptr);
  const std::string newFile = dir_.Read("read_marks.txt");
  const int eventCount = events;
  ASSERT_GT(eventCount, 3);
  for (int kill = 0; kill < 2; ++kill) {
    for (faultAt = 0; faultAt < eventCount; ++faultAt) {
      SCOPED_TRACE((kill ? "killed at event " : "failed at event ") + std::to_string(faultAt));
      dir_.Write("read_marks.txt", oldFile);
      ResetReadMarks();
      MarkPageRead("data/a.txt", 2);
      MarkPageRead("data/b.txt", 5);
      killAtFault = kill == 1;
      events = 0;
      if (killAtFault) {
        pid_t child = fork();
        if (child == 0) {
          kit::SetFileCalls(&kFaultyCalls);
          WriteReadMarks();
          _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
      } else {
        kit::SetFileCalls(&kFaultyCalls);
        bool written = WriteReadMarks();
        kit::SetFileCalls(nullptr);
        EXPECT_EQ(ReadMarksChanged(), !written) << "marks not written are written later";
      }
      ASSERT_EQ(RecoverWriteFiles(".", nullptr, 0), 0);
      std::string now = dir_.Read("read_marks.txt");
      EXPECT_TRUE(now == oldFile || now == newFile);
      int entries = 0;
      for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        entries += entry.path().filename() == "data" ? 0 : 1;
      }
      EXPECT_EQ(entries, 1) << "only read_marks.txt";
      ResetReadMarks();
      ReadReadMarks();
      EXPECT_TRUE(IsPageRead("data/a.txt", 2));
    }
  }
}

// Marks of 4,096 scripts or a million pages at most: the scripts read longest ago go.
TEST_F(PlayerFilesTest, MarksStayWithinTheirBounds) {
  for (int i = 0; i < 40; ++i) {
    MarkPageRead(("data/s" + std::to_string(i) + ".txt").c_str(), kMostMarkedPages - 1);
  }
  EXPECT_FALSE(IsPageRead("data/s0.txt", kMostMarkedPages - 1));
  EXPECT_FALSE(IsPageRead("data/s6.txt", kMostMarkedPages - 1));
  EXPECT_TRUE(IsPageRead("data/s7.txt", kMostMarkedPages - 1));
  EXPECT_TRUE(IsPageRead("data/s39.txt", kMostMarkedPages - 1));
  for (int i = 0; i < kMostMarkedScripts + 10; ++i) {
    MarkPageRead(("data/t" + std::to_string(i) + ".txt").c_str(), 0);
  }
  EXPECT_FALSE(IsPageRead("data/t9.txt", 0));
  EXPECT_TRUE(IsPageRead("data/t10.txt", 0));
  ASSERT_TRUE(WriteReadMarks());
  EXPECT_LT(dir_.Read("read_marks.txt").size(), size_t(kReadMarksBudget / 4 + 100000));
}

}  // namespace
