// Test support for the suites above the kit: the whole engine played in-process on the
// headless device, or only started for tests that call engine procedures directly.
#pragma once

#include <string>

#include "platform/device/headless.h"

struct HeadlessRun {
  int code = 0;          // the program's exit code, or 3 when untilMs stopped it
  std::string trace;     // the whole trace
  int frames = 0;
};

// Plays the game in the working folder on the headless device from the first value of
// every state to the end (or options.untilMs). The trace is kept in memory.
HeadlessRun RunHeadless(HeadlessOptions options);

// Lines of an input timeline: a press of button at (x, y) at time t, released 60 ms later;
// a key pressed at t and released 50 ms later.
std::string TimelineClick(int t, int x, int y, const char* button = "left");
std::string TimelineKey(int t, const char* key);

// Start-up on the headless device without the reading loop, for tests that call engine
// procedures directly; returns StartUp's result. Call EndKit (or let the fixture end) after.
int StartHeadless(HeadlessOptions options = {});
