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

#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/surface.h"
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

// What the picture fuzz target found: each file loads and draws or fails, and returns.
TEST_F(PictureLoadTest, FuzzFindingsLoadOrFailCleanly) {
  for (const auto& [name, bytes] : FuzzFindings("picture")) {
    SCOPED_TRACE(name);
    dir_.Write("data/found.png", bytes);
    int pic = LoadPicture("data/found.png", 0);
    SetDrawTarget(kBackBuffer);
    DrawPicture(0, 0, pic, 1);
    DeletePicture(pic);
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

}  // namespace
