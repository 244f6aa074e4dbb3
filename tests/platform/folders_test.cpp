// The game folder and the writable folder: which folder each path of the engine lies in,
// the writable folder made with mode 0700 on the first write, the saves' commits and
// recovery there, scripts judged against the game alone, and the choice of both from
// --game, --save-dir, the working folder and XDG_DATA_HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/folders.h"
#include "platform/files/folder_paths.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

int ModeOf(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Leaves the kit's folders as every other test expects them: the working folder.
class FoldersTest : public KitTest {
 protected:
  void TearDown() override {
    UseGameFolders(GameFolders{});
    KitTest::TearDown();
  }
};

TEST_F(FoldersTest, DataPathsLieInTheGameFolderAndAllOthersInTheWritableOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"data/bg000001.jpg", "/g/data/bg000001.jpg"},
      {"./data/000_0001.txt", "/g/./data/000_0001.txt"},
      {"data/system/frame_nomal.png", "/g/data/system/frame_nomal.png"},
      {"config.txt", "/w/config.txt"},
      {"save01.bmp", "/w/save01.bmp"},
      {"database.txt", "/w/database.txt"},  // "data" alone is no folder name
      {"/tmp/shot.png", "/tmp/shot.png"},   // absolute paths stay
  };
  UseGameFolders({"/g", "/w"});
  for (const auto& [path, resolved] : cases) EXPECT_EQ(kit::PathInFolders(path), resolved) << path;
  UseGameFolders({});
  for (const auto& [path, resolved] : cases) EXPECT_EQ(kit::PathInFolders(path), path) << path;
}

// Reads of data/ come from the game, the player's own files are written and read back in
// the writable folder, which the first write makes (with its missing parents) with mode
// 0700; the working folder and the game get nothing. The trace names the engine's paths.
TEST_F(FoldersTest, TheFirstWriteMakesThePrivateWritableFolder) {
  dir_.Write("game/data/000_0001.txt", "script\r\n");
  std::string writable = dir_.path() + "/home/share/horozukimi";
  UseGameFolders({dir_.path() + "/game", writable});

  EXPECT_EQ(FileSize("data/000_0001.txt"), 8);
  EXPECT_EQ(OpenFile("config.txt", 0), 0);
  int out = CreateWriteFile("config.txt");
  ASSERT_GT(out, 0) << WriteFileError();
  WriteFileText(out, "%d\n", 8);
  ASSERT_EQ(CloseWriteFile(out), 0);

  EXPECT_EQ(ModeOf(dir_.path() + "/home"), 0700);
  EXPECT_EQ(ModeOf(writable), 0700);
  EXPECT_EQ(dir_.Read("home/share/horozukimi/config.txt"), "8\n");
  EXPECT_EQ(FileSize("config.txt"), 2);
  EXPECT_GT(OpenFile("config.txt", 0), 0);
  EXPECT_EQ(ModeOf(dir_.path() + "/config.txt"), -1);
  EXPECT_EQ(ModeOf(dir_.path() + "/game/config.txt"), -1);
  EXPECT_NE(HeadlessTrace().find(" file-write config.txt\n"), std::string::npos);
}

TEST_F(FoldersTest, AWritableFolderThatCannotBeMadeFailsTheWrite) {
  dir_.Write("file", "x");
  UseGameFolders({dir_.path(), dir_.path() + "/file/horozukimi"});
  EXPECT_EQ(CreateWriteFile("config.txt"), -1);
  EXPECT_STRNE(WriteFileError(), "");
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A save's files, their temporary files and commit record, and the recovery of a commit
// cut short all lie in the writable folder; the game and the working folder get nothing.
TEST_F(FoldersTest, SavesAreCommittedAndRecoveredInTheWritableFolder) {
  dir_.Write("game/data/000_0001.txt", "script\r\n");
  const std::string temporary = "save_01.txt.hz00000000000000a3.tmp";
  dir_.Write("saves/" + temporary, "new");
  dir_.Write("saves/save_01.commit", temporary + "\tsave_01.txt\n");
  dir_.Write("saves/config.txt.hz00000000000000b2.tmp", "9");
  UseGameFolders({dir_.path() + "/game", dir_.path() + "/saves"});

  EXPECT_EQ(RecoverWriteFiles("."), 0);
  EXPECT_EQ(NamesIn(dir_.path() + "/saves"), std::vector<std::string>{"save_01.txt"});
  EXPECT_EQ(dir_.Read("saves/save_01.txt"), "new");

  int files[] = {CreateWriteFile("save_01.txt"), CreateWriteFile("save_list_01.txt")};
  ASSERT_GT(files[0], 0);
  ASSERT_GT(files[1], 0);
  WriteFileText(files[0], "%s", "game");
  WriteFileText(files[1], "%s", "list");
  ASSERT_EQ(CloseWriteFiles(files, 2, "save_01"), 0) << WriteFileError();

  EXPECT_EQ(NamesIn(dir_.path() + "/saves"),
            (std::vector<std::string>{"save_01.txt", "save_list_01.txt"}));
  EXPECT_EQ(dir_.Read("saves/save_01.txt"), "game");
  EXPECT_EQ(FileSize("save_list_01.txt"), 4);
  EXPECT_EQ(NamesIn(dir_.path()), (std::vector<std::string>{"data", "game", "saves"}));
  EXPECT_EQ(NamesIn(dir_.path() + "/game"), std::vector<std::string>{"data"});
}

// Scripts are judged against the game's data folder, wherever the writable folder lies:
// a link in it to the player's own files is no script.
TEST_F(FoldersTest, ScriptsLieInsideTheGameFolderAlone) {
  dir_.Write("game/data/000_0001.txt", "script\r\n");
  dir_.Write("saves/config.txt", "1\r\n");
  dir_.Write("data/000_0002.txt", "script\r\n");  // in the working folder, not the game
  std::filesystem::create_symlink(dir_.path() + "/saves/config.txt",
                                  dir_.path() + "/game/data/config.txt");
  UseGameFolders({dir_.path() + "/game", dir_.path() + "/saves"});
  const std::pair<const char*, int> cases[] = {
      {"data/000_0001.txt", 1}, {"data/000_0002.txt", 0},
      {"data/config.txt", 0},   {"config.txt", 0},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(IsFileInside(path, "data"), inside) << path;
}

TEST(ChooseFoldersTest, TheWorkingFolderOrTheGivenOneMustHoldData) {
  GameDir dir;  // the working folder, holding data/
  dir.Write("other/readme.txt", "");
  GameFolders chosen;
  std::string error;
  ASSERT_TRUE(ChooseGameFolders("", "", &chosen, &error)) << error;
  EXPECT_EQ(chosen.game, dir.path());
  EXPECT_EQ(chosen.writable, dir.path());  // writable: beside data/

  ASSERT_TRUE(ChooseGameFolders(".", "saves/", &chosen, &error)) << error;
  EXPECT_EQ(chosen.game, dir.path());
  EXPECT_EQ(chosen.writable, dir.path() + "/saves");  // made absolute, made on first write

  EXPECT_FALSE(ChooseGameFolders("other", "", &chosen, &error));
  EXPECT_EQ(error, "the game folder other holds no data/ folder");
  EXPECT_FALSE(ChooseGameFolders("", "other/readme.txt", &chosen, &error));
  EXPECT_EQ(error, "--save-dir other/readme.txt is not a folder");

  ASSERT_EQ(chdir("other"), 0);  // no data/ here, and no installed game beside the tests
  EXPECT_FALSE(ChooseGameFolders("", "", &chosen, &error));
  EXPECT_NE(error.find("no game: the working folder holds no data/ folder"), std::string::npos);
  EXPECT_NE(error.find(InstalledGameFolder()), std::string::npos);
}

TEST(ChooseFoldersTest, TheUserDataFolderFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* dataHome;
    const char* home;
    std::string folder;
  };
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/horozukimi"},
      {"/x/data/", "/h", "/x/data/horozukimi"},
      {"relative/data", "/h", "/h/.local/share/horozukimi"},  // only absolute paths count
      {"", "/h/", "/h/.local/share/horozukimi"},
      {nullptr, "/h", "/h/.local/share/horozukimi"},
  };
  for (const Case& c : cases) {
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserDataFolder(), c.folder) << (c.dataHome ? c.dataHome : "unset");
  }
}

}  // namespace
