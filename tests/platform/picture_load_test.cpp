// Loading pictures: the public PNG conformance suite (every file decodes to its true
// size and draws, or, for the deliberately corrupt x*.png files, fails cleanly), what the
// fuzz target found, pictures decoded at their first use, and the pictures kept for
// loading again, which never outlive a change of their file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/raster/surface.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

using PictureLoadTest = KitTest;

// The suite's files are 32 x 32 but for the sizes s01 to s40 and three odd ones.
std::pair<int, int> SuiteSize(const std::string& name) {
  int side = 0;
  if (name[0] == 's' && std::sscanf(name.c_str() + 1, "%2d", &side) == 1) return {side, side};
  if (name == "cdfn2c08.png") return {8, 32};
  if (name == "cdhn2c08.png") return {32, 8};
  if (name == "cdsn2c08.png") return {8, 8};
  return {32, 32};
}

TEST_F(PictureLoadTest, PngSuiteLoadsAndDrawsOrFailsCleanly) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(HZ_SOURCE_DIR) / "tests/data/pngsuite"))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 175u);
  int overlay = MakeSurface(800, 600, 1);
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    int pic = LoadPicture(file.c_str(), 0);
    if (name[0] == 'x') {
      EXPECT_EQ(pic, -1) << name;
      continue;
    }
    ASSERT_NE(pic, -1) << name;
    int width = 0, height = 0;
    GetPictureSize(pic, &width, &height);
    EXPECT_EQ(std::make_pair(width, height), SuiteSize(name)) << name;
    SetDrawTarget(overlay);
    DrawPicture(0, 0, pic, 1);
    SetDrawTarget(kBackBuffer);
    DrawPicture(0, 0, pic, 0);
    DrawPicture(400, 300, overlay, 1);
    DeletePicture(pic);
  }
}

// In the player's window a picture is decoded at its first use: every picture of the
// suite then has the pixels it has when decoded at its load, and one that cannot be
// decoded is no picture from its first use on, as if its load had failed.
TEST_F(PictureLoadTest, PicturesDecodedAtFirstUseAreTheSame) {
  for (const auto& entry : fs::directory_iterator(fs::path(HZ_SOURCE_DIR) / "tests/data/pngsuite")) {
    if (entry.path().extension() != ".png") continue;
    std::string name = entry.path().filename().string();
    kit::DecodePicturesWhenUsed(false);
    int atLoad = LoadPicture(entry.path().c_str(), 0);
    kit::DecodePicturesWhenUsed(true);
    int atUse = LoadPicture(entry.path().c_str(), 0);
    kit::DecodePicturesWhenUsed(false);
    kit::Surface* decoded = kit::FindSurface(atLoad);
    kit::Surface* waited = kit::FindSurface(atUse);
    ASSERT_EQ(decoded == nullptr, waited == nullptr) << name;
    EXPECT_EQ(kit::FindSurface(atUse) == nullptr, decoded == nullptr) << name << " used again";
    if (decoded) {
      EXPECT_TRUE(waited->pixels == decoded->pixels) << name;
      EXPECT_EQ(waited->hasAlpha, decoded->hasAlpha) << name;
    }
    DeletePicture(atLoad);
    DeletePicture(atUse);
  }
}

// Every pixel of a picture.
std::vector<uint32_t> PixelsOf(int pic) {
  int width = 0, height = 0;
  GetPictureSize(pic, &width, &height);
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) GetPixel(pic, x, y, &pixels[size_t(y) * width + x]);
  }
  return pixels;
}

// What the picture fuzz target found: each file loads within the size limits and draws,
// or fails, and returns; from memory (as the fuzz target loads it) exactly as from its
// file.
TEST_F(PictureLoadTest, FuzzFindingsLoadOrFailCleanly) {
  for (const auto& [name, bytes] : FuzzFindings("picture")) {
    SCOPED_TRACE(name);
    dir_.Write("data/found.png", bytes);
    int pic = LoadPicture("data/found.png", 0);
    int fromMemory = LoadPictureFromMemory(bytes.data(), int(bytes.size()));
    ASSERT_EQ(pic == -1, fromMemory == -1);
    if (pic == -1) continue;
    int width = 0, height = 0;
    GetPictureSize(pic, &width, &height);
    EXPECT_TRUE(width >= 1 && width <= 8192 && height >= 1 && height <= 8192)
        << width << "x" << height;
    EXPECT_LE(int64_t(width) * height, 16000000);
    EXPECT_TRUE(PixelsOf(pic) == PixelsOf(fromMemory));
    SetDrawTarget(kBackBuffer);
    EXPECT_EQ(DrawPicture(0, 0, pic, kTransparent), 0);
    DeletePicture(pic);
    DeletePicture(fromMemory);
  }
}

std::string PngOf(uint32_t colour, int width, int height) {
  int surface = MakeSurface(width, height, 0);
  SetDrawTarget(surface);
  DrawBox(0, 0, width, height, colour, 1);
  SavePicturePng(surface, "made.png");
  DeletePicture(surface);
  std::ifstream in("made.png", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t PixelOf(int pic) {
  uint32_t argb = 0;
  GetPixel(pic, 1, 1, &argb);
  return argb;
}

// A picture loaded again comes from the ones kept while its file's bytes are the same,
// and is decoded anew as soon as they differ, also when the new file has the same size
// and was written within the same clock tick.
TEST_F(PictureLoadTest, AChangedFileIsNeverServedStale) {
  std::string red = PngOf(MakeColor(255, 0, 0), 40, 30), blue = PngOf(MakeColor(0, 0, 255), 40, 30);
  ASSERT_EQ(red.size(), blue.size());
  dir_.Write("data/p.png", red);
  int first = LoadPicture("data/p.png", 0);
  int again = LoadPicture("data/p.png", 0);
  EXPECT_EQ(PixelOf(first), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(again), 0xFFFF0000u);
  SetDrawTarget(kBackBuffer);  // opaque black
  CaptureDrawTarget(0, 0, 40, 30, again, 0);  // a loaded picture changed in place changes no other
  EXPECT_EQ(PixelOf(again), 0xFF000000u);
  DeletePicture(first);
  DeletePicture(again);
  EXPECT_EQ(PixelOf(LoadPicture("data/p.png", 0)), 0xFFFF0000u);
  dir_.Write("data/p.png", blue);
  EXPECT_EQ(PixelOf(LoadPicture("data/p.png", 0)), 0xFF0000FFu);
  dir_.Write("data/q.png", red);  // the same bytes under another name
  int other = LoadPicture("data/q.png", 0);
  EXPECT_EQ(PixelOf(other), 0xFFFF0000u);
  DrawPicture(0, 0, other, 0);
  EXPECT_NE(HeadlessTrace().find("draw back 0 0 data/q.png"), std::string::npos);
}

// A saved game's thumbnail is drawn only when it is a BMP of its one exact form; anything
// else is refused from its header, before a decoder sees it.
TEST_F(PictureLoadTest, PlainBmpLoadsOnlyInItsExactForm) {
  int screen = MakeSurface(800, 600, 0);
  SetDrawTarget(screen);
  DrawBox(0, 0, 800, 600, MakeColor(10, 20, 30), 1);
  ASSERT_EQ(SavePictureFile(0, 0, 800, 600, "plain.bmp", 0), 0);
  ASSERT_EQ(SavePictureFile(0, 0, 10, 10, "small.bmp", 0), 0);
  SetDrawTarget(kBackBuffer);
  std::string plain = dir_.Read("plain.bmp");
  ASSERT_EQ(plain.size(), 1440054u);
  auto patched = [&](size_t at, const std::string& bytes) {
    return plain.substr(0, at) + bytes + plain.substr(at + bytes.size());
  };
  const std::pair<const char*, std::string> refused[] = {
      {"a byte more", plain + "x"},
      {"a byte less", plain.substr(0, plain.size() - 1)},
      {"32 bits", patched(28, std::string("\x20\0", 2))},
      {"rows top-down", patched(22, std::string("\xA8\xFD\xFF\xFF", 4))},
      {"801 wide", patched(18, std::string("\x21\x03", 2))},
      {"compressed", patched(30, std::string("\x01", 1))},
      {"pixels elsewhere", patched(10, std::string("\x3A", 1))},
      {"10x10", dir_.Read("small.bmp")},
      {"a PNG", PngOf(MakeColor(1, 2, 3), 1000, 1000)},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : refused) {
    dir_.Write("save01.bmp", bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPlainBmp("save01.bmp", 800, 600), -1) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a plain 800x600 24-bit BMP"),
              std::string::npos)
        << name;
  }
  dir_.Write("save01.bmp", plain);
  int pic = LoadPlainBmp("save01.bmp", 800, 600);
  ASSERT_NE(pic, -1);
  EXPECT_EQ(PixelOf(pic), 0xFF0A141Eu);
  EXPECT_EQ(LoadPlainBmp("missing.bmp", 800, 600), -1);
}

}  // namespace
