// Draws held back change nothing anybody can see: the demo game played with every draw
// done at once and with draws held back gives the same trace, the same shots, the same
// saved games and the same last screen, through fades, wipes, screen effects that read
// the screen back, the system menu's captures, a save with its thumbnail, the backlog,
// the bare picture, a restore, skip's mark over the window, shots at awkward instants
// and the empty pages after the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "platform/raster/surface.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
  const char* name;
  int autoplayMs;
  const char* timeline;
  int untilMs;
  std::vector<int> shots;
};

// What a run leaves that anybody could look at.
struct Seen {
  std::string trace;
  std::map<std::string, std::string> files;  // everything written beside data/
  std::vector<uint32_t> lastScreen;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Seen Play(const Scenario& scenario, bool holdBack) {
  GameDir game;
  fs::copy(fs::path(HZ_GAME_DIR) / "data", fs::path(game.path()) / "data",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  HeadlessOptions options;
  options.autoplayMs = scenario.autoplayMs;
  options.inputTimeline = scenario.timeline;
  options.untilMs = scenario.untilMs;
  options.clock = "2024-05-06T07:08";
  for (int ms : scenario.shots) {
    options.shots.push_back({ms, game.path() + "/shot-" + std::to_string(ms) + ".png"});
  }
  kit::HoldBackDraws(holdBack);
  Seen seen;
  seen.trace = RunHeadless(options).trace;
  kit::HoldBackDraws(true);
  for (const auto& entry : fs::directory_iterator(game.path())) {
    if (entry.is_regular_file()) seen.files[entry.path().filename().string()] = ReadAll(entry.path());
  }
  seen.lastScreen = kit::Screen().pixels;
  return seen;
}

// The system menu opened from the left edge: the save screen, slot 1 and yes; back to
// the story; the backlog with the wheel and out; the bare picture; the load screen, slot
// 1, yes and the restore; then a few pages more.
const char kMenuTimeline[] =
    "500 down left\n530 up left\n1500 down left\n1530 up left\n2500 down left\n2530 up left\n"
    "4000 move 50 150\n5600 down left\n5900 up left\n"
    "7000 move 400 130\n7010 down left\n7300 up left\n"
    "9000 move 215 330\n9010 down left\n9300 up left\n"
    "11000 down right\n11100 up right\n"
    "13000 move 400 300\n13010 down left\n13300 up left\n"
    "15000 down left\n15030 up left\n16000 down left\n16030 up left\n"
    "18000 wheel 1\n20000 down right\n20100 up right\n"
    "22000 down right\n22100 up right\n23000 down left\n23100 up left\n"
    "25000 move 50 110\n26000 down left\n26300 up left\n"
    "28000 move 400 130\n28010 down left\n28300 up left\n"
    "30000 move 215 330\n30010 down left\n30300 up left\n"
    "32000 down left\n32030 up left\n33000 down left\n33030 up left\n"
    "34000 down left\n34030 up left\n";

TEST(HeldDrawsTest, RunsLookAsWithEveryDrawDone) {
  const Scenario scenarios[] = {
      // Ten shots: before the first frame, at the first text drawn straight to the front,
      // at the first background's draw, in the first fade, in a wipe and a millisecond
      // later, over an overlay, in the chain to the next script; after the last one draws
      // wait across frames, to the end of the story and its empty pages.
      {"the story on autoplay", 300, "", 110000,
       {0, 16, 40, 90, 101, 4705, 4706, 13860, 17520, 39700}},
      // The menu's captures and the thumbnail read what waited across many frames.
      {"menus, a save and a restore", 0, kMenuTimeline, 38000, {4800}},
      // Skip's mark is laid over each present and taken off again: the screen under it
      // must be whole by then, as the shots over it and the last screen show.
      {"skip held, with its mark", 0, "2000 keydown TAB\n10000 keyup TAB\n", 12000, {2100, 4705, 9000}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    Seen every = Play(scenario, false), held = Play(scenario, true);
    EXPECT_EQ(held.trace, every.trace);
    EXPECT_TRUE(held.files == every.files);
    EXPECT_TRUE(held.lastScreen == every.lastScreen);
    for (int ms : scenario.shots) EXPECT_EQ(every.files.count("shot-" + std::to_string(ms) + ".png"), 1u) << ms;
  }
}

}  // namespace
