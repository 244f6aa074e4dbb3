// A save (of slot 1, or of the quick slot by F5) cut short at every file event: each folder open, create, write, flush, rename and
// removal, the commit record's own included, either fails (a full disk, an I/O error) or
// kills the process there. Then the player starts again, and the slot is the whole old
// one or the whole new one, byte for byte, with nothing else left in the folder. A
// recovery cut short in turn is finished by the next start.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/reading_state.h"
#include "engine/script.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/files/file_writer.h"
#include "tests/menus/menu_fixture.h"

namespace {

enum class Fault { kNone, kFail, kKill };

// Which event strikes, and how; every event is noted.
struct FaultPlan {
  Fault fault = Fault::kNone;
  int at = -1;
  std::vector<std::string> events;
};
FaultPlan plan;

// Whether this event fails; a kill ends the process here, as a crash would.
bool Strikes(const std::string& event) {
  plan.events.push_back(event);
  if (plan.fault == Fault::kNone || static_cast<int>(plan.events.size()) - 1 != plan.at) {
    return false;
  }
  if (plan.fault == Fault::kKill) _exit(0);
  errno = event == "write" ? ENOSPC : EIO;
  return true;
}

// The final name behind a temporary one, for reading the events.
std::string Named(const char* what, const char* name) {
  std::string finalName;
  if (kit::IsTemporaryName(name, &finalName)) return std::string(what) + " temporary " + finalName;
  return std::string(what) + " " + name;
}

const kit::FileCalls kFaultyCalls = {
    [](int folder, const char* name, int flags, mode_t mode) {
      if (Strikes(Named(flags & O_CREAT ? "create" : "open", name))) return -1;
      return kit::kSystemFileCalls.openAt(folder, name, flags, mode);
    },
    [](int fd, const void* bytes, size_t size) -> ssize_t {
      if (Strikes("write")) return -1;
      return kit::kSystemFileCalls.write(fd, bytes, size);
    },
    // What a flush makes durable is the disk's business; a test of crashes of the process
    // needs only its place among the events, and is spared the wait.
    [](int) { return Strikes("flush") ? -1 : 0; },
    [](int folder, const char* from, const char* to) {
      if (Strikes(Named("rename to", to))) return -1;
      return kit::kSystemFileCalls.renameAt(folder, from, to);
    },
    [](int folder, const char* name) {
      if (Strikes(Named("remove", name))) return -1;
      return kit::kSystemFileCalls.unlinkAt(folder, name);
    },
};

// Slot 1 of the menus (three files), or the quick slot that F5 writes (two).
class SaveFaultTest : public MenuTest, public testing::WithParamInterface<int32_t> {
 protected:
  using Slot = std::vector<std::string>;  // the slot's files' bytes

  void SetUp() override {
    SlotFiles files = SlotFilesOf(GetParam());
    group_ = files.group;
    for (const char* name : {files.thumbnail, files.pageList, files.game}) {
      if (name[0] != '\0') names_.push_back(name);
    }
    Start("");
    // The old game: two pages of the start script, saved at 9:05.
    StartPageRecord();
    RecordPageStart(1);
    RecordPageStart(2);
    Save(CaptureSavedGame({2024, 1, 3, 9, 5, 0}), 10);
    old_ = SlotNow();
    // The new game: three pages, saved at 10:30 over another picture.
    RecordPageStart(3);
    new_ = CaptureSavedGame({2024, 2, 4, 10, 30, 0});
  }

  // Saves game under a picture of one grey; true when the save says it was made.
  bool Save(const SavedGame& game, int grey) {
    if (GetParam() == kQuickSlot) return WriteOwnSlot(kQuickSlot, game);
    int32_t picture = MakeSurface(800, 600, 0);
    FillBox(picture, 0, 0, 800, 600, grey, grey, grey);
    bool saved = WriteOccupiedSlot(1, game, picture);
    DeletePicture(picture);
    return saved;
  }

  Slot SlotNow() const {
    Slot slot;
    for (const std::string& name : names_) slot.push_back(game_.Read(name));
    return slot;
  }

  void PutOldSlot() const {
    for (size_t i = 0; i < old_.size(); ++i) game_.Write(names_[i], old_[i]);
  }

  // The save of the new game with the plan's fault, in a process of its own when it is to
  // be killed; whether the save said it was made.
  bool SaveWithFault(Fault fault, int at) {
    plan = FaultPlan{fault, at, {}};
    if (fault == Fault::kKill) {
      pid_t child = fork();
      if (child == 0) {
        kit::SetFileCalls(&kFaultyCalls);
        Save(new_, 200);
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      return false;
    }
    kit::SetFileCalls(&kFaultyCalls);
    bool saved = Save(new_, 200);
    kit::SetFileCalls(nullptr);
    return saved;
  }

  // The player started again, as after a crash: the whole start-up, or only its first
  // step on the files (RecoverWrittenFiles), which is what the tables need and far faster.
  void StartAgain() {
    EndKit();
    HeadlessOptions options;
    options.untilMs = 60000;
    ASSERT_EQ(StartHeadless(options), 0);
  }
  void RecoverAsAtStart() { RecoverWrittenFiles(); }

  // The slot is the whole new one (or, unless the save said it was made, the whole old
  // one), and the folder holds nothing else: no temporary file, no commit record.
  void ExpectWholeSlotAndNothingElse(bool saveMade) const {
    Slot now = SlotNow();
    EXPECT_TRUE(now == newSlot_ || (!saveMade && now == old_)) << "a mix, or a save said made";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = names_;
    expected.insert(expected.end(), {"config.txt", "data"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }

  // The events of a save that nothing cuts short; newSlot_ is what it writes.
  std::vector<std::string> CleanSaveEvents() {
    SaveWithFault(Fault::kNone, -1);
    newSlot_ = SlotNow();
    for (size_t i = 0; i < newSlot_.size(); ++i) EXPECT_NE(newSlot_[i], old_[i]) << names_[i];
    return plan.events;
  }

  std::string group_;               // the slot's commit record, less ".commit"
  std::vector<std::string> names_;  // its files, in the order they are put in place
  Slot old_, newSlot_;
  SavedGame new_;
};

TEST_P(SaveFaultTest, EveryFileEventFailedOrKilledLeavesTheWholeOldSlotOrTheWholeNew) {
  std::vector<std::string> events = CleanSaveEvents();
  ASSERT_GE(events.size(), 6 * names_.size());
  for (Fault fault : {Fault::kFail, Fault::kKill}) {
    for (size_t at = 0; at < events.size(); ++at) {
      SCOPED_TRACE((fault == Fault::kKill ? "killed at " : "failed at ") + events[at]);
      PutOldSlot();
      testing::internal::CaptureStderr();
      bool saveMade = SaveWithFault(fault, static_cast<int>(at));
      std::string err = testing::internal::GetCapturedStderr();
      if (fault == Fault::kFail && !saveMade) {
        EXPECT_NE(err.find("horozukimi: cannot write "), std::string::npos) << err;
      }
      RecoverAsAtStart();
      ExpectWholeSlotAndNothingElse(saveMade);
    }
  }
}

// Killed once the commit record is in place, the save is finished by the next start, and
// a recovery killed while finishing it is finished by the one after.
TEST_P(SaveFaultTest, ACommitCutShortIsFinishedByTheNextStartEvenIfThatIsCutShort) {
  std::vector<std::string> events = CleanSaveEvents();
  auto committed = std::find(events.begin(), events.end(), "rename to " + group_ + ".commit");
  ASSERT_NE(committed, events.end());
  int firstRename = static_cast<int>(committed - events.begin()) + 2;  // after the flush
  ASSERT_EQ(events[firstRename], "rename to " + names_[0]);

  PutOldSlot();
  SaveWithFault(Fault::kKill, firstRename);
  EXPECT_EQ(SlotNow(), old_) << "nothing renamed yet";
  StartAgain();
  ExpectWholeSlotAndNothingElse(true);

  PutOldSlot();
  SaveWithFault(Fault::kKill, firstRename);
  plan = FaultPlan{};
  kit::SetFileCalls(&kFaultyCalls);
  RecoverAsAtStart();
  kit::SetFileCalls(nullptr);
  std::vector<std::string> recovery = plan.events;
  ASSERT_GE(recovery.size(), 5u);
  for (size_t at = 0; at < recovery.size(); ++at) {
    SCOPED_TRACE("recovery killed at " + recovery[at]);
    PutOldSlot();
    SaveWithFault(Fault::kKill, firstRename);
    plan = FaultPlan{Fault::kKill, static_cast<int>(at), {}};
    pid_t child = fork();
    if (child == 0) {
      kit::SetFileCalls(&kFaultyCalls);
      RecoverAsAtStart();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    RecoverAsAtStart();
    ExpectWholeSlotAndNothingElse(true);
  }
}

INSTANTIATE_TEST_SUITE_P(Slots, SaveFaultTest, testing::Values(1, kQuickSlot),
                         [](const auto& info) { return info.param == 1 ? "Slot1" : "QuickSlot"; });

}  // namespace
