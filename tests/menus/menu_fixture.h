// Test support for the menus: the engine started on the headless device with an input
// timeline, the clock run to t = 1000 before the screen under test opens, a screen with
// something on it to blur and restore, and whole-screen snapshots to compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "reading/startup.h"
#include "engine/pacing.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

constexpr int kOpenAt = 1000;

inline void FillBox(int target, int x1, int y1, int x2, int y2, int r, int g, int b) {
  SetDrawTarget(target);
  SetBlendMode(1, 255);
  DrawBox(x1, y1, x2, y2, MakeColor(r, g, b), 1);
}

// Every pixel of the screen.
inline std::vector<uint32_t> ScreenPixels() {
  std::vector<uint32_t> pixels(800 * 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) GetPixel(kBackBuffer, x, y, &pixels[y * 800 + x]);
  }
  return pixels;
}

// The number of lines of the trace from byte offset from on that contain part.
inline int CountTraceLines(const std::string& trace, const std::string& part, size_t from = 0) {
  int count = 0;
  for (size_t at = trace.find(part, from); at != std::string::npos; at = trace.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class MenuTest : public testing::Test {
 protected:
  void TearDown() override { EndKit(); }

  // Writes the start script and the system pictures, starts up with the timeline, paints
  // a screen with a few shapes and runs the clock to kOpenAt.
  void Start(const std::string& timeline, const std::string& script = "あ■\n",
             std::vector<std::pair<int, std::string>> shots = {}) {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", script);
    HeadlessOptions options;
    options.inputTimeline = timeline;
    options.untilMs = 60000;  // a screen that never closes fails instead of hanging
    options.shots = std::move(shots);
    options.clock = clock_;
    ASSERT_EQ(StartHeadless(options), 0);
    FillBox(kBackBuffer, 0, 0, 800, 600, 40, 60, 90);
    FillBox(kBackBuffer, 300, 200, 500, 400, 250, 240, 200);
    FillBox(kBackBuffer, 0, 0, 30, 30, 0, 0, 0);  // pure black, transparent in some draws
    ASSERT_LT(Milliseconds(), kOpenAt);
    Delay(kOpenAt - Milliseconds());
    frames_ = HeadlessFrames();
    traceFrom_ = HeadlessTrace().size();
  }
  int FlipsSinceStart() const { return HeadlessFrames() - frames_; }
  std::string TraceSinceStart() const { return HeadlessTrace().substr(traceFrom_); }

  GameDir game_;
  std::string clock_;  // the local time at virtual time 0; empty: the real one
  int frames_ = 0;
  size_t traceFrom_ = 0;
};
