// Test support for the text presentation suites: the draws of the headless trace, and a
// game folder in which the engine starts and reads on the headless device in-process, so
// that the engine's state and surfaces can be examined afterwards.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/reading_state.h"
#include "reading/reading.h"
#include "reading/startup.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

// One "text" or "draw" line of the trace: its time and the rest of the line, e.g.
// `text s3 10 2 main "あ"` or `draw back 112 212 data/system/z_ch_kakko01.png`.
struct TraceDraw {
  int t = 0;
  std::string body;
};

// The text and picture draws of the trace, from byte offset from on.
inline std::vector<TraceDraw> TraceDraws(const std::string& trace, size_t from = 0) {
  std::vector<TraceDraw> draws;
  std::istringstream lines(trace.substr(from));
  std::string line;
  while (std::getline(lines, line)) {
    size_t space = line.find(' ');
    if (line.rfind("t=", 0) != 0 || space == std::string::npos) continue;
    std::string body = line.substr(space + 1);
    if (body.rfind("text ", 0) == 0 || body.rfind("draw ", 0) == 0) {
      draws.push_back({std::stoi(line.substr(2, space - 2)), body});
    }
  }
  return draws;
}

// text, times over: the columns and pages of a script.
inline std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A surface's name in the trace.
inline std::string Target(int handle) { return "s" + std::to_string(handle); }

inline uint32_t PixelAt(int picture, int x, int y) {
  uint32_t argb = 0;
  GetPixel(picture, x, y, &argb);
  return argb;
}

// True when any pixel of picture in [x1, x2) x [y1, y2) is not fully transparent black.
inline bool HasInk(int picture, int x1, int y1, int x2, int y2) {
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      if (PixelAt(picture, x, y) != 0) return true;
    }
  }
  return false;
}

inline HeadlessOptions StopAt(int untilMs, const std::string& timeline = "") {
  HeadlessOptions options;
  options.untilMs = untilMs;
  options.inputTimeline = timeline;
  return options;
}

class ReadingTest : public testing::Test {
 protected:
  void TearDown() override { EndKit(); }

  // Writes the start script (and config.txt when given) and starts up on the headless
  // device with options_ (no input, the clock stopping at 20,000 ms unless set).
  void StartWith(const std::string& script, const std::string& config = "") {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", script);
    if (!config.empty()) game_.Write("config.txt", config);
    ASSERT_EQ(StartHeadless(options_), 0);
    startFrames_ = HeadlessFrames();
  }

  // Runs the reading loop until the clock stops it or the program ends.
  void Read() {
    try {
      RunReadingLoop();
    } catch (const RunStopped&) {
      stopped_ = true;
    } catch (const ProgramEnd& end) {
      endCode_ = end.code;
    }
    trace_ = HeadlessTrace();
  }

  GameDir game_;
  HeadlessOptions options_ = StopAt(20000);
  int startFrames_ = 0;
  bool stopped_ = false;
  int endCode_ = -1;
  std::string trace_;
};
