// The kit's files: the line reader's limits, reads past the end, sizes of missing files,
// and the write API that replaces a file only when it is closed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_writer.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace {

// What the game folder holds besides data/.
std::vector<std::string> FilesBesideData() {
  // The folder is listed in no fixed order and the names are not sorted, so callers compare this
  // result only with lists of one name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().filename() != "data") names.push_back(entry.path().filename().string());
  }
  return names;
}

// size is the buffer size given to each read, terminator included, so a read returns at most size
// - 1 characters. The closing -1 is not part of lines.
struct ReadLineCase {
  const char* name;
  std::string bytes;
  int size;
  std::vector<std::string> lines;  // what the reads return until -1
};

// Reads until -1 and checks that each returned length matches the text in the buffer. The 8 spare
// bytes keep a small overrun inside the vector.
std::vector<std::string> ReadAllLines(const std::string& path, int size) {
  int handle = OpenFile(path.c_str(), 0);
  EXPECT_GT(handle, 0);
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(size) + 8, '#');
  // A reader that never reported the end would stop here after 100 reads instead of hanging the
  // suite.
  for (int guard = 0; guard < 100; ++guard) {
    int result = ReadLine(buf.data(), size, handle);
    // Only -1 ends the loop; 0 is an empty line and has to be kept.
    if (result == -1) break;
    EXPECT_EQ(result, static_cast<int>(std::strlen(buf.data())));
    lines.push_back(buf.data());
  }
  CloseFile(handle);
  return lines;
}

TEST(FilesTest, ReadLineEndsOnlyAtCrLfAndCutsAtSizeMinusOne) {
  // With size 4, "abcdefg" comes back as "abc", "def" and "g". With size 3, "ab" fills the buffer
  // and the CR LF behind it is consumed by the same read; otherwise an empty line would appear
  // before "cd".
  const ReadLineCase cases[] = {
      {"two lines", "12\r\n3\r\n", 10, {"12", "3"}},
      {"last line without CR LF", "12\r\nab", 10, {"12", "ab"}},
      {"lone LF and lone CR are text", "a\nb\rc\r\n", 10, {"a\nb\rc"}},
      {"empty lines", "\r\n\r\nx\r\n", 10, {"", "", "x"}},
      {"long line continues at the next read", "abcdefg\r\n", 4, {"abc", "def", "g"}},
      {"line of exactly size-1 bytes takes its CR LF", "abc\r\nd\r\n", 4, {"abc", "d"}},
      {"CR LF split by the cut is still a line end", "ab\r\ncd", 3, {"ab", "cd"}},
      {"trailing CR at the end of the file is text", "ab\r", 10, {"ab\r"}},
      {"empty file", "", 10, {}},
      {"size 1 reads empty pieces of a line", "\r\n", 1, {""}},
  };
  GameDir dir;
  for (const ReadLineCase& c : cases) {
    dir.Write("lines.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("lines.txt", c.size), c.lines) << c.name;
  }
}

TEST(FilesTest, ReadLineAtTheEndLeavesTheBufferUntouched) {
  GameDir dir;
  dir.Write("one.txt", "x\r\n");
  int handle = OpenFile("one.txt", 0);
  char buf[8] = "keep";
  EXPECT_EQ(ReadLine(buf, sizeof buf, handle), 1);
  // The first read put "x" in the buffer, so the marker is restored before the read at the end.
  std::strcpy(buf, "keep");
  EXPECT_EQ(ReadLine(buf, sizeof buf, handle), -1);
  EXPECT_STREQ(buf, "keep");
  EXPECT_EQ(ReadLine(buf, 0, handle), -1);
  CloseFile(handle);
  EXPECT_EQ(ReadLine(buf, sizeof buf, handle), -1);  // a closed handle
}

TEST(FilesTest, ReadByteSeekAndSize) {
  GameDir dir;
  // The length is given because the bytes include a zero, at which a plain C string would end.
  dir.Write("bytes.bin", std::string("\x01\xFE\x00\x7F", 4));
  EXPECT_EQ(FileSize("bytes.bin"), 4);
  EXPECT_EQ(FileSize("missing.bin"), -1);
  EXPECT_EQ(FileSize("data"), -1);  // a folder is no file
  EXPECT_EQ(OpenFile("missing.bin", 0), 0);

  int handle = OpenFile("bytes.bin", 0);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(ReadByte(handle), 0x01);
  EXPECT_EQ(ReadByte(handle), 0xFE);
  SeekFile(handle, 3, 0);
  EXPECT_EQ(ReadByte(handle), 0x7F);
  // The end is reported as 0xFF, the value a real 0xFF byte would have, so the sample data holds
  // no such byte.
  EXPECT_EQ(ReadByte(handle), 0xFF);  // past the end
  EXPECT_EQ(ReadByte(handle), 0xFF);
  // Origin 2 counts from the end: 4 - 2 is offset 2, the zero byte.
  SeekFile(handle, -2, 2);
  EXPECT_EQ(ReadByte(handle), 0x00);
  // Origin 1 counts from the current position: 3 - 100 would be negative, so reading resumes at
  // offset 0.
  SeekFile(handle, -100, 1);  // clamped to the start
  EXPECT_EQ(ReadByte(handle), 0x01);
  CloseFile(handle);
  EXPECT_EQ(ReadByte(handle), 0xFF);
}

TEST(FilesTest, WrittenFileReplacesTheOldOneOnlyWhenClosed) {
  GameDir dir;
  dir.Write("config.txt", "old\r\n");
  int handle = CreateWriteFile("config.txt");
  ASSERT_GT(handle, 0);
  WriteFileText(handle, "%d\r\n", 3);
  // Text passed as an argument is not expanded again, so its "%d" reaches the file as it stands.
  WriteFileText(handle, "%s\r\n", "%d not a format");
  EXPECT_EQ(kit::WriteFileBytes(handle, "\0\x01", 2), 2);
  EXPECT_EQ(dir.Read("config.txt"), "old\r\n");  // still the old file while writing
  EXPECT_EQ(CloseWriteFile(handle), 0);
  // 3 bytes for the first line, 17 for the second and 2 raw bytes make 22; the count is needed to
  // compare past the zero byte.
  EXPECT_EQ(dir.Read("config.txt"), std::string("3\r\n%d not a format\r\n\0\x01", 22));
  EXPECT_EQ(FilesBesideData(), std::vector<std::string>{"config.txt"}) << "nothing left behind";
  EXPECT_EQ(CloseWriteFile(handle), -1);      // closed once only
}

TEST(FilesTest, CreateWriteFileFailsWhereNothingCanBeCreated) {
  GameDir dir;
  EXPECT_EQ(CreateWriteFile("no/such/folder/save_01.txt"), -1);
  EXPECT_EQ(CreateWriteFile(""), -1);
  // No write file is open in this test, so 12345 names none.
  EXPECT_EQ(WriteFileText(12345, "x"), -1);
}

TEST(FilesTest, FilesLeftOpenAtEndKitAreDroppedNotHalfWritten) {
  GameDir dir;
  dir.Write("save_01.txt", "kept\r\n");
  UseHeadlessDevice({});
  ASSERT_EQ(InitKit(), 0);
  int handle = CreateWriteFile("save_01.txt");
  WriteFileText(handle, "half");
  int reading = OpenFile("save_01.txt", 0);
  // The write handle is still open here, so its text must be discarded and the old file stay in
  // place.
  EndKit();
  UseWindowDevice();
  EXPECT_EQ(dir.Read("save_01.txt"), "kept\r\n");
  EXPECT_EQ(FilesBesideData(), std::vector<std::string>{"save_01.txt"});
  EXPECT_EQ(ReadByte(reading), 0xFF);  // read handles are gone too
}

TEST(FilesTest, FilesInsideAFolderAreRegularFilesWhoseRealLocationIsThere) {
  GameDir dir;
  dir.Write("data/000_0001.txt", "x");
  dir.Write("config.txt", "1\r\n0\r\n");
  OutsideDir outside;
  outside.Write("000_0009.txt", "x");
  // A relative link target starts from the link's own folder: this one stays in data/, while
  // "../config.txt" below leads out of it.
  std::filesystem::create_symlink("000_0001.txt", "data/inside.txt");
  std::filesystem::create_symlink("../config.txt", "data/config.txt");
  std::filesystem::create_symlink(outside.Path("000_0009.txt"), "data/outside.txt");
  std::filesystem::create_directory_symlink(dir.path() + "/data", "linked");
  ASSERT_EQ(mkfifo("data/fifo.txt", 0644), 0);
  std::string absolute = dir.path() + "/data/000_0001.txt";
  // The second value is the expected answer. Spelling does not decide it: "data/config.txt" looks
  // inside but resolves outside, and "linked/000_0001.txt" the reverse. The folder itself, a
  // missing file, a FIFO and an empty path all give 0.
  const std::pair<std::string, int> cases[] = {
      {"data/000_0001.txt", 1}, {"data/inside.txt", 1},     {"data/../data/000_0001.txt", 1},
      {absolute, 1},            {"linked/000_0001.txt", 1}, {"data/config.txt", 0},
      {"data/outside.txt", 0},  {outside.Path("000_0009.txt"), 0},
      {"config.txt", 0},        {"data", 0},                {"data/missing.txt", 0},
      {"data/fifo.txt", 0},     {"", 0},
  };
  for (const auto& [path, inside] : cases) {
    EXPECT_EQ(IsFileInside(path.c_str(), "data"), inside) << path;
  }
  // A data folder that is itself a link holds what lies in the folder it leads to.
  EXPECT_EQ(IsFileInside("linked/000_0001.txt", "linked"), 1);
  // A file counts as inside at any depth, not just directly in the folder.
  EXPECT_EQ(IsFileInside("data/000_0001.txt", "."), 1);
}

}  // namespace
