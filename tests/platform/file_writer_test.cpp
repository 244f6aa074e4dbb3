// The kit's one writer of files: temporary names of its own per write, links and FIFOs at
// every name it might write through, files put in place together, and the recovery that
// finishes a commit cut short and removes what a crashed run left, and nothing else.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/file_writer.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace {

// Slot 1's group, as the saved games name it to the recovery.
const WriteGroup kSlotGroups[] = {{"save_01", {"save01.bmp", "save_list_01.txt", "save_01.txt"}, 3}};

namespace fs = std::filesystem;

// Names in the working folder, sorted, without "." and "..".
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> TemporaryNames() {
  std::vector<std::string> found;
  for (const std::string& name : FolderNames()) {
    std::string finalName;
    if (kit::IsTemporaryName(name, &finalName)) found.push_back(name);
  }
  return found;
}

bool IsRegularFile(const std::string& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A hang at a FIFO ends the test process instead of the suite's patience.
class HangGuard {
 public:
  HangGuard() { alarm(20); }
  ~HangGuard() { alarm(0); }
};

int WriteText(const char* path, const std::string& text) {
  int handle = CreateWriteFile(path);
  if (handle < 0) return -1;
  kit::WriteFileBytes(handle, text.data(), static_cast<int>(text.size()));
  return CloseWriteFile(handle);
}

// The three files of a slot, put in place together.
int WriteSlot(const std::string& tag) {
  const char* names[] = {"save01.bmp", "save_list_01.txt", "save_01.txt"};
  int handles[3];
  for (int i = 0; i < 3; ++i) {
    handles[i] = CreateWriteFile(names[i]);
    if (handles[i] < 0) return -1;
    std::string text = tag + " " + names[i];
    kit::WriteFileBytes(handles[i], text.data(), static_cast<int>(text.size()));
  }
  return CloseWriteFiles(handles, 3, "save_01");
}

using FileWriterTest = KitTest;

TEST_F(FileWriterTest, EveryWriteHasATemporaryNameOfItsOwnAndLeavesNothing) {
  int first = CreateWriteFile("config.txt");
  int second = CreateWriteFile("config.txt");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  std::vector<std::string> temporaries = TemporaryNames();
  ASSERT_EQ(temporaries.size(), 2u) << "two writers of one file never share a name";
  for (const std::string& name : temporaries) {
    std::string finalName;
    ASSERT_TRUE(kit::IsTemporaryName(name, &finalName));
    EXPECT_EQ(finalName, "config.txt");
    EXPECT_TRUE(IsRegularFile(name));
  }
  WriteFileText(first, "1\r\n");
  WriteFileText(second, "2\r\n");
  EXPECT_EQ(CloseWriteFile(first), 0);
  EXPECT_EQ(CloseWriteFile(second), 0);
  EXPECT_EQ(dir_.Read("config.txt"), "2\r\n");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"config.txt", "data"}));
}

TEST_F(FileWriterTest, NamesOfTheWriterAreRecognisedExactly) {
  const std::pair<const char*, const char*> cases[] = {
      {"save_01.txt.hz0123456789abcdef.tmp", "save_01.txt"},
      {"a.hzffffffffffffffff.tmp", "a"},
      {"save_01.txt.tmp", nullptr},
      {"config.txt.hz0123456789ABCDEF.tmp", nullptr},  // upper case: not ours
      {"config.txt.hz0123456789abcde.tmp", nullptr},   // 15 digits
      {".hz0123456789abcdef.tmp", nullptr},            // no final name
      {"x.hz0123456789abcdef.tmpx", nullptr},
      {"x.hx0123456789abcdef.tmp", nullptr},
      {"display.txt.new", nullptr},
  };
  for (const auto& [name, finalName] : cases) {
    std::string found;
    EXPECT_EQ(kit::IsTemporaryName(name, &found), finalName != nullptr) << name;
    if (finalName) {
      EXPECT_EQ(found, finalName) << name;
    }
  }
}

// What can stand at a name: a link to a file outside, a link to a missing file outside,
// a FIFO without a reader, a folder.
enum class Planted { kLink, kDanglingLink, kFifo };

void Plant(Planted kind, const std::string& name, const OutsideDir& outside) {
  switch (kind) {
    case Planted::kLink: ASSERT_EQ(symlink(outside.Path("victim").c_str(), name.c_str()), 0); break;
    case Planted::kDanglingLink:
      ASSERT_EQ(symlink(outside.Path("created").c_str(), name.c_str()), 0);
      break;
    case Planted::kFifo: ASSERT_EQ(mkfifo(name.c_str(), 0644), 0); break;
  }
}

// Links and FIFOs at the final names and at the fixed temporary names of older players:
// nothing outside changes, nothing waits, the files take their places, and the old
// temporary names are left as they were.
TEST_F(FileWriterTest, LinksAndFifosAtAnyNameAreNeverWrittenThroughOrWaitedOn) {
  HangGuard guard;
  const char* finals[] = {"config.txt", "display.txt", "save_01.txt", "save_list_01.txt",
                          "save01.bmp", "save_01.commit"};
  const char* oldTemporaries[] = {"config.txt.tmp", "display.txt.new", "save_01.txt.tmp",
                                  "save_list_01.txt.tmp", "save01.bmp.tmp"};
  for (Planted kind : {Planted::kLink, Planted::kDanglingLink, Planted::kFifo}) {
    SCOPED_TRACE(static_cast<int>(kind));
    OutsideDir outside;
    outside.Write("victim", "victim");
    for (const char* name : finals) Plant(kind, name, outside);
    for (const char* name : oldTemporaries) Plant(kind, name, outside);

    EXPECT_EQ(WriteText("config.txt", "1\r\n0\r\n"), 0) << WriteFileError();
    EXPECT_EQ(WriteText("display.txt", "size 800 600\n"), 0) << WriteFileError();
    EXPECT_EQ(WriteSlot("new"), 0) << WriteFileError();

    EXPECT_EQ(outside.Read("victim"), "victim");
    EXPECT_FALSE(fs::exists(outside.Path("created")));
    EXPECT_EQ(dir_.Read("config.txt"), "1\r\n0\r\n");
    EXPECT_EQ(dir_.Read("save_01.txt"), "new save_01.txt");
    for (const char* name : {"config.txt", "display.txt", "save_01.txt", "save_list_01.txt",
                             "save01.bmp"}) {
      EXPECT_TRUE(IsRegularFile(name)) << name;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status("save_01.commit"))) << "the record is gone";
    for (const char* name : oldTemporaries) {
      EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name << " left as it was";
      fs::remove(name);
    }
    for (const char* name : finals) fs::remove(name);
    EXPECT_TRUE(TemporaryNames().empty());
  }
}

// Someone who guesses a temporary name and plants a link or a FIFO there first only
// makes the writer take another name.
struct Planting {
  Planted kind;
  const OutsideDir* outside;
  std::vector<std::string> tried;  // the names the writer tried to create
};
Planting planting;

int PlantingOpenAt(int folder, const char* name, int flags, mode_t mode) {
  if (flags & O_CREAT) {
    if (planting.tried.empty()) Plant(planting.kind, name, *planting.outside);
    planting.tried.push_back(name);
  }
  return kit::kSystemFileCalls.openAt(folder, name, flags, mode);
}

TEST_F(FileWriterTest, AnEntryPlantedAtTheChosenTemporaryNameIsPassedBy) {
  HangGuard guard;
  for (Planted kind : {Planted::kLink, Planted::kDanglingLink, Planted::kFifo}) {
    SCOPED_TRACE(static_cast<int>(kind));
    OutsideDir outside;
    outside.Write("victim", "victim");
    planting = Planting{kind, &outside, {}};
    kit::FileCalls calls = kit::kSystemFileCalls;
    calls.openAt = PlantingOpenAt;
    kit::SetFileCalls(&calls);
    int written = WriteText("config.txt", "3\r\n");
    kit::SetFileCalls(nullptr);

    EXPECT_EQ(written, 0) << WriteFileError();
    EXPECT_EQ(dir_.Read("config.txt"), "3\r\n");
    EXPECT_EQ(outside.Read("victim"), "victim");
    EXPECT_FALSE(fs::exists(outside.Path("created")));
    ASSERT_EQ(planting.tried.size(), 2u) << "the planted name, then a name of its own";
    EXPECT_EQ(RecoverWriteFiles(".", kSlotGroups, 1), 0);
    EXPECT_EQ(TemporaryNames(), std::vector<std::string>{planting.tried[0]})
        << "the planted entry is no file of ours and stays";
    fs::remove(planting.tried[0]);
  }
}

struct RecoveryCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes (before)
  std::vector<std::pair<std::string, std::string>> after;  // every file afterwards
};

const std::string kBmpTemp = "save01.bmp.hz00000000000000a1.tmp";
const std::string kListTemp = "save_list_01.txt.hz00000000000000a2.tmp";
const std::string kGameTemp = "save_01.txt.hz00000000000000a3.tmp";
const std::string kRecord = kBmpTemp + "\tsave01.bmp\n" + kListTemp + "\tsave_list_01.txt\n" +
                            kGameTemp + "\tsave_01.txt\n";

TEST_F(FileWriterTest, RecoveryFinishesACommitAndRemovesOnlyLeftoversOfOurs) {
  const RecoveryCase cases[] = {
      {"a commit cut short before its renames",
       {{"save01.bmp", "old"}, {"save_list_01.txt", "old"}, {"save_01.txt", "old"},
        {kBmpTemp, "new"}, {kListTemp, "new"}, {kGameTemp, "new"}, {"save_01.commit", kRecord}},
       {{"save01.bmp", "new"}, {"save_01.txt", "new"}, {"save_list_01.txt", "new"}}},
      {"a commit cut short after one rename",
       {{"save01.bmp", "new"}, {"save_list_01.txt", "old"}, {"save_01.txt", "old"},
        {kListTemp, "new"}, {kGameTemp, "new"}, {"save_01.commit", kRecord}},
       {{"save01.bmp", "new"}, {"save_01.txt", "new"}, {"save_list_01.txt", "new"}}},
      {"a commit whose renames were all made",
       {{"save01.bmp", "new"}, {"save_list_01.txt", "new"}, {"save_01.txt", "new"},
        {"save_01.commit", kRecord}},
       {{"save01.bmp", "new"}, {"save_01.txt", "new"}, {"save_list_01.txt", "new"}}},
      {"temporaries without a record",
       {{"save_01.txt", "old"}, {kBmpTemp, "new"}, {kGameTemp, "new"},
        {"save_01.commit.hz00000000000000b1.tmp", kRecord},
        {"config.txt.hz00000000000000b2.tmp", "9"}},
       {{"save_01.txt", "old"}}},
      {"names not of ours and records not of ours",
       {{"save_01.txt.tmp", "x"}, {"config.txt.hz0123456789ABCDEF.tmp", "x"}, {"notes.txt", "x"},
        {"evil.commit", kGameTemp + "\t../outside\n"}, {"junk.commit", "junk"}, {kGameTemp, "new"}},
       {{"config.txt.hz0123456789ABCDEF.tmp", "x"}, {"evil.commit", kGameTemp + "\t../outside\n"},
        {"junk.commit", "junk"}, {"notes.txt", "x"}, {"save_01.txt.tmp", "x"}}},
  };
  for (const RecoveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, bytes] : c.files) dir_.Write(name, bytes);

    EXPECT_EQ(RecoverWriteFiles(".", kSlotGroups, 1), 0);

    std::vector<std::string> expected = {"data"};
    for (const auto& [name, bytes] : c.after) {
      EXPECT_EQ(dir_.Read(name), bytes) << name;
      expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
    for (const std::string& name : FolderNames()) {
      if (name != "data") fs::remove(name);
    }
  }
}

// Commit records planted in the folder (a shared pack of saves is enough) name paths out
// of it, the game's start script, config.txt, another slot's files or a temporary file
// another player is writing. Only slot 1's record is read, and only for slot 1's own bare
// names: nothing else changes, and a record with one foreign name renames nothing at all.
TEST_F(FileWriterTest, APlantedRecordRenamesNothingButItsSlotsOwnFiles) {
  OutsideDir outside;
  const std::string hex = ".hz00000000000000c1.tmp";
  const std::string up = fs::relative(outside.Path("v1"), fs::current_path()).string();
  const std::string absolute = outside.Path("v2");
  struct Planted {
    const char* name;
    std::string record;  // held as save_01.commit
  };
  const Planted cases[] = {
      {"a path up and out", up + hex + "\t" + up + "\n"},
      {"an absolute path", absolute + hex + "\t" + absolute + "\n"},
      {"a path inside", "sub/v3" + hex + "\tsub/v3\n"},
      {"the game's start script", "data/000_0001.txt" + hex + "\tdata/000_0001.txt\n"},
      {"config.txt", "config.txt" + hex + "\tconfig.txt\n"},
      {"another slot's file", "save_02.txt" + hex + "\tsave_02.txt\n"},
      {"a file of its own beside a foreign one",
       "save_01.txt" + hex + "\tsave_01.txt\nconfig.txt" + hex + "\tconfig.txt\n"},
      {"one file of its own twice",
       "save_01.txt" + hex + "\tsave_01.txt\nsave_01.txt" + hex + "\tsave_01.txt\n"},
  };
  const std::vector<std::string> kept = {"config.txt", "data/000_0001.txt", "save_02.txt",
                                         "save_01.txt", "sub/v3"};
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories("sub");
    for (const std::string& name : kept) dir_.Write(name, "old");
    for (const std::string& name : kept) dir_.Write(name + hex, "planted");
    outside.Write("v1", "old");
    outside.Write("v2", "old");
    outside.Write(std::string("v1") + hex, "planted");
    outside.Write(std::string("v2") + hex, "planted");
    dir_.Write("save_01.commit", c.record);

    RecoverWriteFiles(".", kSlotGroups, 1);

    for (const std::string& name : kept) EXPECT_EQ(dir_.Read(name), "old") << name;
    EXPECT_EQ(outside.Read("v1"), "old");
    EXPECT_EQ(outside.Read("v2"), "old");
    EXPECT_EQ(outside.Read(std::string("v1") + hex), "planted");
    EXPECT_EQ(dir_.Read("data/000_0001.txt" + hex), "planted") << "not in the folder's own";
    EXPECT_EQ(dir_.Read("save_01.commit"), c.record) << "a record not of ours stays";
    fs::remove_all("sub");
    for (const std::string& name : FolderNames()) {
      if (name != "data") fs::remove(name);
    }
  }
}

// A record of the slot that names a temporary file another player still holds is no
// crash's leftover: the file stays where it is until that player lets go of it.
TEST_F(FileWriterTest, ARecordNeverTakesAFileAnotherPlayerHolds) {
  dir_.Write("save_01.txt", "old");
  dir_.Write(kGameTemp, "new");
  dir_.Write("save_01.commit", kGameTemp + "\tsave_01.txt\n");
  int held = open(kGameTemp.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  EXPECT_EQ(RecoverWriteFiles(".", kSlotGroups, 1), -1);
  EXPECT_EQ(dir_.Read("save_01.txt"), "old");
  EXPECT_EQ(dir_.Read(kGameTemp), "new");

  close(held);
  EXPECT_EQ(RecoverWriteFiles(".", kSlotGroups, 1), 0);
  EXPECT_EQ(dir_.Read("save_01.txt"), "new");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"data", "save_01.txt"}));
}

// Another player's recovery in the moment between the creation of a temporary file and
// its lock (the race that once lost 2 saves in 1,800): it removes the new file, or has it
// locked when the writer tries. Either way the writer gives that file up and writes under
// a name of its own, and the slot is put in place whole.
enum class Recovery { kRemovedIt, kHoldsItsLock };
struct Intruding {
  Recovery recovery;
  int creates = 0;
  int heldFd = -1;  // the lock the intruding recovery holds
  std::string taken;
};
Intruding intruding;

int IntrudingOpenAt(int folder, const char* name, int flags, mode_t mode) {
  int fd = kit::kSystemFileCalls.openAt(folder, name, flags, mode);
  if (fd < 0 || !(flags & O_CREAT) || intruding.creates++ != 1) return fd;
  intruding.taken = name;
  if (intruding.recovery == Recovery::kRemovedIt) {
    EXPECT_EQ(RecoverWriteFiles(".", kSlotGroups, 1), 0);
    EXPECT_FALSE(fs::exists(name)) << "the recovery took the unlocked file";
  } else {
    intruding.heldFd = open(name, O_RDONLY);
    EXPECT_EQ(flock(intruding.heldFd, LOCK_EX | LOCK_NB), 0);
  }
  return fd;
}

TEST_F(FileWriterTest, ATemporaryFileTakenBeforeItsLockIsGivenUpForANewName) {
  for (Recovery recovery : {Recovery::kRemovedIt, Recovery::kHoldsItsLock}) {
    SCOPED_TRACE(recovery == Recovery::kRemovedIt ? "removed" : "held");
    intruding = Intruding{};
    intruding.recovery = recovery;
    kit::FileCalls calls = kit::kSystemFileCalls;
    calls.openAt = IntrudingOpenAt;
    kit::SetFileCalls(&calls);
    int written = WriteSlot("new");
    kit::SetFileCalls(nullptr);

    EXPECT_EQ(written, 0) << WriteFileError();
    ASSERT_FALSE(intruding.taken.empty());
    for (const char* name : {"save01.bmp", "save_list_01.txt", "save_01.txt"}) {
      EXPECT_EQ(dir_.Read(name), std::string("new ") + name);
    }
    if (recovery == Recovery::kHoldsItsLock) {
      // The recovery that holds it finishes its work: the file was a leftover to it.
      EXPECT_EQ(TemporaryNames(), std::vector<std::string>{intruding.taken});
      fs::remove(intruding.taken);
      close(intruding.heldFd);
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"data", "save01.bmp", "save_01.txt",
                                                       "save_list_01.txt"}));
  }
}

// Entries of our naming that are no plain files, or that a writer still holds, stay.
TEST_F(FileWriterTest, RecoveryLeavesLinksFifosFoldersAndFilesBeingWritten) {
  HangGuard guard;
  OutsideDir outside;
  outside.Write("victim", "victim");
  ASSERT_EQ(symlink(outside.Path("victim").c_str(), kBmpTemp.c_str()), 0);
  ASSERT_EQ(mkfifo(kListTemp.c_str(), 0644), 0);
  fs::create_directory(kGameTemp);
  int writing = CreateWriteFile("config.txt");
  ASSERT_GT(writing, 0);
  std::vector<std::string> before = FolderNames();

  EXPECT_EQ(RecoverWriteFiles(".", kSlotGroups, 1), 0);

  EXPECT_EQ(FolderNames(), before);
  EXPECT_EQ(outside.Read("victim"), "victim");
  EXPECT_EQ(CloseWriteFile(writing), 0);
}

// A folder at a final name would stop the renames halfway; the commit is refused before
// anything moves, and the other files stay as they were.
TEST_F(FileWriterTest, AFolderAtAFinalNameRefusesTheWholeCommit) {
  dir_.Write("save01.bmp", "old");
  dir_.Write("save_01.txt", "old");
  fs::create_directory("save_list_01.txt");
  EXPECT_EQ(WriteSlot("new"), -1);
  EXPECT_STREQ(WriteFileError(), "Is a directory");
  EXPECT_EQ(dir_.Read("save01.bmp"), "old");
  EXPECT_EQ(dir_.Read("save_01.txt"), "old");
  EXPECT_EQ(FolderNames(),
            (std::vector<std::string>{"data", "save01.bmp", "save_01.txt", "save_list_01.txt"}));
}

}  // namespace
