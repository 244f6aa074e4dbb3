// Writes that fail where the reader is: on a full disk, a settings page change
// (player.txt), the read marks and a slot's Delete each show their message over the
// window, as often as the rule for each says and no more, and leave the old files as they
// were; in a folder the player may not write, the start says that nothing is kept, a save
// and a Delete say they failed, and nothing changes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/files/file_writer.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"
#include "tests/support/player_file.h"

namespace fs = std::filesystem;

namespace {

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string Pages(int count) {
  std::string script;
  for (int i = 0; i < count; ++i) script += "あ" + std::string(16, '\n');
  return script + "■\n";
}

// The reader's files as they were before the run: every one must stay so.
std::map<std::string, std::string> OldFiles() {
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "NO DATA\r\n";
  return {
      {"config.txt", "4\r\n1\r\n"},
      {"player.txt",
       "click_finishes_page 0\r\nauto_ms_per_character 60\r\nskip_unread 0\r\n"
       "music_volume 50\r\nvoice_volume 100\r\n"},
      {"read_marks.txt", "horozukimi read marks 1\r\ndata/000_0009.txt 8 01\r\n"},
      {"save_01.txt", nine},
      {"save_list_01.txt", "1\r\n"},
      {"save_02.txt", Sjis("2024年 1月 3日  9時 5分\ndata/000_0001.txt\n \n \n \n \n \n1\n1\n1\n1\n0\n")},
      {"save_list_02.txt", "1\r\n0\r\n"},
      {"save02.bmp", "old picture"},
      {"save_03.txt", nine},
      {"save_list_03.txt", "1\r\n"},
  };
}

void WriteGame(const GameDir& dir, const std::string& script) {
  dir.WriteSystemPictures();
  dir.WriteScript("000_0001.txt", script);
  for (const auto& [name, bytes] : OldFiles()) dir.Write(name, bytes);
}

// The old files are byte for byte as they were, and nothing else was left beside them.
void ExpectOldFilesAndNothingElse(const std::string& folder) {
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    entries += name != "data";
  }
  std::map<std::string, std::string> old = OldFiles();
  EXPECT_EQ(entries, old.size()) << "no temporary file or commit record is left";
  for (const auto& [name, bytes] : old) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, bytes) << name;
  }
}

// ---- A full disk ------------------------------------------------------------------------

// Every write fails for want of space; the files the player tried to write are counted by
// their final names.
std::map<std::string, int> tried;

const kit::FileCalls kFullDisk = {
    [](int folder, const char* name, int flags, mode_t mode) {
      std::string finalName;
      if ((flags & O_CREAT) && kit::IsTemporaryName(name, &finalName)) ++tried[finalName];
      return kit::kSystemFileCalls.openAt(folder, name, flags, mode);
    },
    [](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    },
    kit::kSystemFileCalls.fsync,
    kit::kSystemFileCalls.renameAt,
    kit::kSystemFileCalls.unlinkAt,
};

struct FailureCase {
  const char* name;
  std::string script;
  std::string timeline;
  int untilMs;
  const char* file;     // the file whose writes fail
  int leastTries;       // how often the run tried to write it, at least
  const char* notice;   // what the window shows
  int shown;            // how many times
};

// Two changes on the settings page, each closed; the pages read one after another, the
// marks written at the first page's end and every ten seconds after; slot 2's Delete
// twice. Settings and marks are shown once a failure, a Delete at every failure.
std::vector<FailureCase> FailureCases() {
  return {
      {"a settings page change", "あ▲い■\n",
       TimelineKey(1500, "F2") + TimelineSettingsClick(2500, "click_finishes_page", 1) +
           TimelineKey(3500, "F2") + TimelineKey(5000, "F2") +
           TimelineSettingsClick(6000, "click_finishes_page", 0) + TimelineKey(7000, "F2"),
       8500, "player.txt", 2, "設定を保存できませんでした", 1},
      {"the read marks", Pages(40),
       [] {
         std::string clicks;
         for (int t = 1000; t <= 30000; t += 1000) clicks += TimelineClick(t, 400, 300);
         return clicks;
       }(),
       30500, "read_marks.txt", 3, "既読の記録を保存できませんでした", 1},
      {"a Delete", "あ▲い■\n",
       "1000 move 30 300\n" + TimelineClick(2000, 50, 150) + TimelineClick(3500, 520, 295) +
           TimelineClick(4500, 300, 330) + TimelineClick(6500, 520, 295) +
           TimelineClick(7500, 300, 330) + TimelineClick(9000, 400, 300, "right") +
           TimelineClick(10500, 400, 300),
       12000, "save_02.txt", 2, "削除できませんでした", 2},
  };
}

TEST(WriteFailuresTest, EachFailedWriteOnAFullDiskIsShownAndKeepsTheOldFiles) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.name);
    GameDir dir;
    WriteGame(dir, c.script);
    HeadlessOptions options;
    options.inputTimeline = c.timeline;
    options.untilMs = c.untilMs;
    tried.clear();
    testing::internal::CaptureStderr();
    kit::SetFileCalls(&kFullDisk);
    HeadlessRun run = RunHeadless(options);
    kit::SetFileCalls(nullptr);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.code, 3);
    EXPECT_GE(tried[c.file], c.leastTries);
    EXPECT_EQ(CountOf(run.trace, std::string(" mark \"") + c.notice + "\""), c.shown);
    ExpectOldFilesAndNothingElse(dir.path());
  }
}

// F12 on a full disk says so and leaves no picture behind, and the old files as they were.
TEST(WriteFailuresTest, AScreenshotOnAFullDiskIsShownAndLeavesNoFile) {
  GameDir dir;
  WriteGame(dir, "あ▲い■\n");
  HeadlessOptions options;
  options.inputTimeline = TimelineKey(1500, "F12");
  options.untilMs = 3000;
  testing::internal::CaptureStderr();
  kit::SetFileCalls(&kFullDisk);
  HeadlessRun run = RunHeadless(options);
  kit::SetFileCalls(nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(run.trace, " mark \"スクリーンショットを保存できませんでした\""), 1);
  EXPECT_EQ(CountOf(run.trace, "スクリーンショットを保存しました"), 0);
  std::error_code notEmpty;  // a picture left in it keeps the folder, which is seen below
  fs::remove(dir.path() + "/screenshots", notEmpty);
  ExpectOldFilesAndNothingElse(dir.path());
}

// ---- A folder the player may not write ----------------------------------------------------

// The headless runner as another user than the folder's owner (the tests run as root,
// whom no permission stops): the start says that nothing is kept, on the screen and on
// stderr; a text speed, a settings page change, a save and a Delete are tried; the save
// and the Delete say they failed, the settings say nothing more, and no file changes.
TEST(WriteFailuresTest, AFolderThePlayerMayNotWriteKeepsItsFilesAndSaysSo) {
  GameDir dir;
  WriteGame(dir, "あ▲い■\n");
  OutsideDir out;  // the trace's folder, the other user's own
  out.Write("input.txt",
            TimelineKey(1500, "F2") + TimelineSettingsClick(2500, "click_finishes_page", 1) +
                TimelineKey(3500, "F2") +
                "5000 move 30 300\n" + TimelineClick(6000, 35, 355) + TimelineClick(6500, 50, 150) +
                TimelineClick(7500, 400, 100) + TimelineClick(8200, 300, 330) +
                TimelineClick(9500, 520, 295) + TimelineClick(10500, 300, 330) +
                TimelineClick(12000, 400, 300, "right") + TimelineClick(13500, 400, 300));
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  // The runner is copied beside the trace, in case the build lies where the other user
  // cannot reach.
  const std::string runner = out.Path("horozukimi-headless");
  fs::copy_file(HZ_HEADLESS, runner);
  ASSERT_EQ(chown(out.Path("").c_str(), 65534, 65534), 0);
  const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  ASSERT_EQ(std::system((nobody + "test -x " + runner + " -a -r " + dir.path() +
                         "/data/000_0001.txt -a ! -w " + dir.path())
                            .c_str()),
            0)
      << "the other user runs the runner and reads the game, and may not write the folder";
  std::string command = "cd " + dir.path() + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                        nobody + runner + " --game . --save-dir . --input " +
                        out.Path("input.txt") + " --until 15000 --trace " + out.Path("trace.txt") +
                        " 2>" + out.Path("stderr.txt");
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << out.Read("stderr.txt");
  EXPECT_NE(out.Read("stderr.txt").find("cannot write in " + dir.path() +
                                        ": saves and settings are not kept"),
            std::string::npos)
      << out.Read("stderr.txt");
  std::string trace = out.Read("trace.txt");

  EXPECT_EQ(CountOf(trace, " mark \"保存先のフォルダーに書き込めないため、セーブと設定は保存されません\""), 1)
      << trace;
  EXPECT_NE(trace.find(" 265 134 slot \"保存できませんでした\""), std::string::npos) << trace;
  EXPECT_EQ(CountOf(trace, " mark \"削除できませんでした\""), 1);
  EXPECT_EQ(CountOf(trace, " mark \""), 2) << "no notice for each setting not kept";
  EXPECT_EQ(trace.find(" file-write "), std::string::npos);
  ExpectOldFilesAndNothingElse(dir.path());
}

}  // namespace
