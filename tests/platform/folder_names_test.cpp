// The game's names found whatever their case, as a game copied from its disc names them:
// every kind of file the engine reads, the same choice among names that differ only in
// case, the exact name first, and today's rules for "..", links and FIFOs kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files/folder_names.h"
#include "platform/files/folder_paths.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// The game folder laid out as a disc copy gives it: every name in upper case.
class FolderNamesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    fs::remove_all("data");
    dir_.Write("DATA/000_0001.TXT", "script");
    dir_.Write("DATA/BG000012.JPG", "jpeg");
    dir_.Write("DATA/SE_01.WAV", "wave");
    dir_.Write("DATA/SYSTEM/FRAME_NOMAL.PNG", "png");
  }
};

TEST_F(FolderNamesTest, EveryFileOfADiscCopyIsFoundByTheNameTheScriptGives) {
  const std::pair<const char*, const char*> cases[] = {
      {"data/000_0001.txt", "DATA/000_0001.TXT"},
      {"./data/bg000012.jpg", "./DATA/BG000012.JPG"},
      {"data/Se_01.wav", "DATA/SE_01.WAV"},
      {"data/system/frame_nomal.png", "DATA/SYSTEM/FRAME_NOMAL.PNG"},
      {"data/missing.jpg", "DATA/missing.jpg"},  // not there: the name as asked
      {"data/nothing/x.jpg", "DATA/nothing/x.jpg"},
  };
  for (const auto& [asked, onDisk] : cases) {
    EXPECT_EQ(kit::PathInFolders(asked), onDisk) << asked;
  }
  EXPECT_EQ(FileSize("data/bg000012.jpg"), 4);
  int handle = OpenFile("data/000_0001.txt", 0);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(ReadByte(handle), 's');
  CloseFile(handle);
  EXPECT_EQ(IsFileInside("data/000_0001.txt", "data"), 1);
  // The trace names the file as it was asked for.
  EXPECT_NE(HeadlessTrace().find("file-open data/000_0001.txt ok"), std::string::npos);
}

TEST_F(FolderNamesTest, TheExactNameWinsAndTiesGoToTheSmallestNameOnEveryRun) {
  dir_.Write("DATA/Bg000012.jpg", "other");
  dir_.Write("DATA/bg000099.JPG", "a");
  dir_.Write("DATA/BG000099.jpg", "b");
  EXPECT_EQ(kit::PathInFolders("data/Bg000012.jpg"), "DATA/Bg000012.jpg");
  EXPECT_EQ(kit::PathInFolders("data/BG000012.JPG"), "DATA/BG000012.JPG");
  // "BG000099.jpg" < "bg000099.JPG" byte by byte, whichever order the folder lists them.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(kit::PathInFolders("data/bg000099.jpg"), "DATA/BG000099.jpg");
  }
  EXPECT_EQ(kit::FindByCase("", "data/bg000099.jpg").byCase, true);
  EXPECT_EQ(kit::FindByCase("", "DATA/BG000099.jpg").byCase, false);
}

TEST_F(FolderNamesTest, AFileAddedAfterTheFirstLookupIsFound) {
  EXPECT_EQ(FileSize("data/se_02.wav"), -1);
  dir_.Write("DATA/SE_02.WAV", "later");
  EXPECT_EQ(FileSize("data/se_02.wav"), 5);
}

TEST_F(FolderNamesTest, LookupsKeepTheRulesForFoldersLinksAndFifos) {
  OutsideDir outside;
  outside.Write("ESCAPE.TXT", "x");
  fs::create_symlink(outside.Path("ESCAPE.TXT"), "DATA/OUT.TXT");
  ASSERT_EQ(mkfifo("DATA/FIFO.WAV", 0644), 0);
  dir_.Write("OUTSIDE.TXT", "x");
  // A link that leaves the folder is found, and refused as a script as today.
  EXPECT_EQ(IsFileInside("data/out.txt", "data"), 0);
  // A FIFO found by its case is never opened (the open would block).
  EXPECT_EQ(OpenFile("data/fifo.wav", 0), 0);
  EXPECT_EQ(FileSize("data/fifo.wav"), -1);
  // ".." is never matched by case: it cannot lead out of the game by a name in another case.
  EXPECT_EQ(kit::PathInFolders("data/../outside.txt"), "data/../outside.txt");
  EXPECT_EQ(FileSize("data/../outside.txt"), -1);
  EXPECT_EQ(FileSize("data/system"), -1);  // a folder is no file
}

}  // namespace
