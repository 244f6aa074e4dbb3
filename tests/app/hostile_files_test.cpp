// Bad files in a game folder: truncated, garbage, in the wrong format behind the right
// name, with headers promising too much, empty, a folder or a FIFO in the file's place.
// Each kind of file either loads what is really there or fails cleanly, and the story
// goes on past all of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

std::string DemoFile(const std::string& name) {
  std::ifstream in(std::string(HZ_GAME_DIR) + "/data/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string LittleEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 8 ? value >> (8 * i) & 0xFF : 0);
  return out;
}

std::string BigEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

// A WAV header with its format fields and `dataBytes` bytes of silence, declaring
// `declaredBytes` of data (the real count when negative).
std::string Wav(uint32_t rate, uint32_t channels, uint32_t bits, uint32_t dataBytes,
                long long declaredBytes = -1, uint32_t formatTag = 1) {
  uint32_t block = channels * bits / 8;
  uint32_t declared = declaredBytes < 0 ? dataBytes : static_cast<uint32_t>(declaredBytes);
  return "RIFF" + LittleEndian(36 + dataBytes, 4) + "WAVEfmt " + LittleEndian(16, 4) +
         LittleEndian(formatTag, 2) + LittleEndian(channels, 2) + LittleEndian(rate, 4) +
         LittleEndian(rate * block, 4) + LittleEndian(block, 2) + LittleEndian(bits, 2) + "data" +
         LittleEndian(declared, 4) + std::string(dataBytes, '\0');
}

// An MPEG-2.5 Layer III file of silent 8 kbit/s frames at 8 kHz (72 bytes, 72 ms each).
std::string LowRateMp3(int frames) {
  std::string frame("\xFF\xE3\x18\xC4", 4);
  frame.resize(72, '\0');
  std::string mp3;
  for (int i = 0; i < frames; ++i) mp3 += frame;
  return mp3;
}

// A PNG signature and an IHDR chunk of the given size (the checksum is not checked
// before the size is).
std::string PngHeader(uint32_t width, uint32_t height) {
  return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) +
         BigEndian(height, 4) + std::string("\x08\x02\x00\x00\x00", 5) + BigEndian(0, 4) +
         std::string(64, '\0');
}

// A JPEG whose frame header (after an APP0 segment) gives the size.
std::string JpegHeader(uint32_t width, uint32_t height) {
  return std::string("\xFF\xD8\xFF\xE0", 4) + BigEndian(16, 2) + "JFIF" + std::string(9, '\0') +
         "\xFF\xC0" + BigEndian(11, 2) + "\x08" + BigEndian(height, 2) + BigEndian(width, 2) +
         std::string("\x01\x01\x11\x00", 4) + std::string(64, '\0');
}

std::string BmpHeader(int32_t width, int32_t height) {
  return "BM" + LittleEndian(0, 12) + LittleEndian(40, 4) + LittleEndian(width, 4) +
         LittleEndian(static_cast<uint32_t>(height), 4) + LittleEndian(1, 2) + LittleEndian(24, 2) +
         std::string(64, '\0');
}

enum class Make { kBytes, kFolder, kFifo };

struct BadFile {
  const char* name;
  std::string bytes;
  Make make = Make::kBytes;
};

void Place(const GameDir& dir, const std::string& path, const BadFile& file) {
  std::filesystem::remove_all(dir.path() + "/" + path);
  switch (file.make) {
    case Make::kBytes: dir.Write(path, file.bytes); break;
    case Make::kFolder: std::filesystem::create_directories(dir.path() + "/" + path); break;
    case Make::kFifo: ASSERT_EQ(mkfifo((dir.path() + "/" + path).c_str(), 0600), 0); break;
  }
}

using HostileFilesTest = KitTest;

// The common ways a file goes bad, for any kind of file.
std::vector<BadFile> CommonBadFiles() {
  return {
      {"zero length", ""},
      {"garbage", std::string(3000, '\x5A')},
      {"a folder", "", Make::kFolder},
      {"a FIFO", "", Make::kFifo},
  };
}

TEST_F(HostileFilesTest, BadPicturesFailToLoad) {
  std::string png = DemoFile("ov000001.png"), jpeg = DemoFile("bg000001.jpg");
  ASSERT_GT(png.size(), 1000u);
  ASSERT_GT(jpeg.size(), 1000u);
  std::vector<BadFile> cases = CommonBadFiles();
  cases.insert(cases.end(), {
      {"truncated PNG", png.substr(0, png.size() / 2)},
      {"truncated JPEG header", jpeg.substr(0, 12)},
      {"a sound behind a picture's name", DemoFile("se000001.wav")},
      {"GIF", "GIF89a" + std::string(100, '\0')},
      {"SVG", "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>"},
      {"PNG of 20000 x 20000", PngHeader(20000, 20000)},
      {"PNG of 60000 x 60000", PngHeader(60000, 60000)},
      {"PNG of 4001 x 4000 (over 16 million pixels)", PngHeader(4001, 4000)},
      {"PNG of 8193 x 1", PngHeader(8193, 1)},
      {"PNG of 0 x 10", PngHeader(0, 10)},
      {"PNG whose text chunk claims 1.9 GB", png.substr(0, 33) + BigEndian(0x736E0038, 4) + "iTXt"},
      {"JPEG of 20000 x 20000", JpegHeader(20000, 20000)},
      {"JPEG without a frame header", std::string("\xFF\xD8\xFF\xD9", 4)},
      {"BMP of 30000 x 30000", BmpHeader(30000, 30000)},
      {"BMP of 10 x -2147483648", BmpHeader(10, INT32_MIN)},
  });
  for (const BadFile& file : cases) {
    Place(dir_, "data/bad.png", file);
    EXPECT_EQ(LoadPicture("data/bad.png", 0), -1) << file.name;
  }
  EXPECT_NE(HeadlessTrace().find("picture-load data/bad.png fail"), std::string::npos);
}

// A truncated picture whose header is whole decodes what the decoder can make of it: the
// picture of the header's size, whose first rows are those of the whole file.
TEST_F(HostileFilesTest, TruncatedJpegDecodesItsFirstHalf) {
  std::string jpeg = DemoFile("bg000001.jpg");
  dir_.Write("data/whole.jpg", jpeg);
  dir_.Write("data/cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  int whole = LoadPicture("data/whole.jpg", 0);
  int cut = LoadPicture("data/cut.jpg", 0);
  ASSERT_NE(whole, -1);
  ASSERT_NE(cut, -1);
  int width = 0, height = 0;
  GetPictureSize(cut, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  for (int y : {0, 50, 100}) {
    for (int x : {0, 399, 799}) {
      uint32_t a = 0, b = 1;
      GetPixel(whole, x, y, &a);
      GetPixel(cut, x, y, &b);
      EXPECT_EQ(a, b) << x << "," << y;
    }
  }
  EXPECT_EQ(DrawPicture(0, 0, cut, kOpaque), 0);
}

TEST_F(HostileFilesTest, BadSoundsFailToLoad) {
  std::string wav = DemoFile("se000001.wav");
  std::vector<BadFile> cases = CommonBadFiles();
  cases.insert(cases.end(), {
      {"truncated WAV header", wav.substr(0, 30)},
      {"a picture behind a sound's name", DemoFile("ov000001.png")},
      {"MIDI behind an MP3 name", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0B\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 33)},
      {"ID3 tag and nothing after it", std::string("ID3\x03\0\0\0\0\0\x10", 10) + std::string(16, '\0')},
      {"WAV at 1 Hz", Wav(1, 1, 16, 3000)},
      {"WAV at 1 Hz with 5000 samples", Wav(1, 1, 16, 10000)},
      {"WAV at 200 kHz", Wav(200000, 2, 16, 400)},
      {"WAV with 0 channels", Wav(44100, 0, 16, 400)},
      {"WAV with 9 channels", Wav(44100, 9, 16, 396)},
      {"WAV of 4-bit PCM", Wav(44100, 1, 4, 400)},
      {"WAV of 64-bit samples", Wav(44100, 1, 64, 400)},
      {"WAV without data", Wav(44100, 1, 16, 0).substr(0, 36)},
      {"WAV with a format chunk of 2,000 bytes",
       "RIFF" + LittleEndian(2020, 4) + "WAVEfmt " + LittleEndian(2000, 4) +
           Wav(44100, 1, 16, 0).substr(20, 16) + std::string(1984, '\0') + "data" + LittleEndian(0, 4)},
      {"WAV of 31 minutes", Wav(8000, 1, 8, 8000 * 60 * 31)},
      {"MP3 of 31 minutes", LowRateMp3(31 * 60 * 1000 / 72 + 1)},
  });
  for (const BadFile& file : cases) {
    Place(dir_, "data/bad.mp3", file);
    EXPECT_EQ(LoadSound("data/bad.mp3", 3, -1), -1) << file.name;
  }
  EXPECT_NE(HeadlessTrace().find("sound-load data/bad.mp3 fail"), std::string::npos);
}

// What is really in the file is what plays: a cut MP3 is shorter, a WAV whose header
// promises four gigabytes holds what the file holds.
TEST_F(HostileFilesTest, SoundsHoldWhatTheFileHolds) {
  std::string mp3 = DemoFile("se000002.mp3");
  dir_.Write("data/cut.mp3", mp3.substr(0, mp3.size() / 2));
  dir_.Write("data/promise.wav", Wav(44100, 2, 16, 44100 * 4, 0xFFFFFFF0));
  dir_.Write("data/long.mp3", LowRateMp3(29 * 60 * 1000 / 72));
  int cut = LoadSound("data/cut.mp3", 3, -1);
  int promise = LoadSound("data/promise.wav", 3, -1);
  int longSound = LoadSound("data/long.mp3", 3, -1);
  ASSERT_NE(cut, -1);
  ASSERT_NE(promise, -1);
  ASSERT_NE(longSound, -1);
  int t0 = Milliseconds();
  PlaySound(cut, kPlayWait, 1);
  EXPECT_LT(Milliseconds() - t0, 4051 / 2 + 100);
  EXPECT_EQ(SoundLengthMs(promise), 1000);
  PlaySound(promise, kPlayWait, 1);
  EXPECT_EQ(SoundLengthMs(promise), 1000);
  PlaySound(longSound, kPlayLoop, 1);  // streamed, never decoded whole
  EXPECT_EQ(IsSoundPlaying(longSound), 1);
}

// Game files that are no regular files are never opened, so none of them can block:
// they are missing files.
TEST_F(HostileFilesTest, OnlyRegularFilesOpen) {
  for (const BadFile& file : CommonBadFiles()) {
    if (file.make == Make::kBytes) continue;
    Place(dir_, "config.txt", file);
    EXPECT_EQ(OpenFile("config.txt", 0), 0) << file.name;
    EXPECT_EQ(FileSize("config.txt"), -1) << file.name;
  }
  EXPECT_EQ(OpenFile("/dev/zero", 0), 0);
  EXPECT_EQ(LoadSound("/dev/urandom", 3, -1), -1);
}

// A huge config file costs what its two lines cost: it is read in pieces, not whole.
TEST_F(HostileFilesTest, AHugeFileIsReadOnlyAsFarAsNeeded) {
  dir_.Write("config.txt", "8\r\n1\r\n");
  ASSERT_EQ(truncate((dir_.path() + "/config.txt").c_str(), 100 << 20), 0);
  int handle = OpenFile("config.txt", 0);
  ASSERT_GT(handle, 0);
  char line[256];
  EXPECT_EQ(ReadLine(line, sizeof line, handle), 1);
  EXPECT_STREQ(line, "8");
  SeekFile(handle, (100 << 20) - 1, 0);
  EXPECT_EQ(ReadByte(handle), 0);
  EXPECT_EQ(ReadByte(handle), 0xFF);
  CloseFile(handle);
}

// Bad files in a story's way: the story shows and plays what it can and reaches its end.
TEST(HostileGameTest, TheStoryGoesOnPastBadFiles) {
  GameDir dir;
  dir.WriteSystemPictures();
  dir.WriteScript("000_0001.txt",
                  "あ[bg000001.jpg][ov000001.jpa][se000001.wav][BGM_0001.mp3]い"
                  "[vo000001.wav][000_0002.txt]");
  dir.WriteScript("000_0002.txt", "う■\n");
  dir.Write("data/bg000001.jpg", PngHeader(60000, 60000));
  dir.Write("data/ov000001.png", JpegHeader(20000, 20000));
  dir.Write("data/se000001.wav", Wav(1, 1, 16, 3000));
  dir.Write("data/BGM_0001.mp3", std::string(40, '\0'));
  std::filesystem::create_directories(dir.path() + "/data/vo000001.wav");
  ASSERT_EQ(mkfifo((dir.path() + "/config.txt").c_str(), 0600), 0);
  HeadlessOptions options;
  options.autoplayMs = 500;
  options.untilMs = 5000;
  HeadlessRun run = RunHeadless(options);
  for (const char* line : {"picture-load data/bg000001.jpg fail", "picture-load data/ov000001.png fail",
                           "sound-load data/se000001.wav fail", "sound-load data/BGM_0001.mp3 fail",
                           "file-open data/vo000001.wav fail", "file-open config.txt fail"}) {
    EXPECT_NE(run.trace.find(line), std::string::npos) << line << "\n" << run.trace;
  }
  EXPECT_NE(run.trace.find("\"う\""), std::string::npos) << run.trace;
}

}  // namespace
