// The headless device's input timeline: one scripted event per line, "<ms> <event> ...",
// with # comments and times ascending. Gamepad input needs a gamepad: padadd attaches one,
// padremove takes it away. The runner parses it once to report mistakes with their line
// before the game starts; the headless device parses it again for its session.
#pragma once

#include <string>
#include <vector>

// One event of the input timeline.
struct InputEvent {
  int timeMs = 0;
  enum Kind {
    kMove, kDown, kUp, kKeyDown, kKeyUp, kWheel, kBlur, kFocus, kClose,
    kPadAdd, kPadRemove, kPadDown, kPadUp, kPadAxis
  } kind = kMove;
  // move: x, y; down/up: button bit; key: scan code; wheel: notches; paddown/padup: SDL's
  // game controller button; padaxis: SDL's axis, value
  int a = 0, b = 0;
};

// Parses a timeline; on error returns false and sets error to "line N: ...".
bool ParseInputTimeline(const std::string& text, std::vector<InputEvent>* events,
                        std::string* error);
// The name of the i-th event a timeline knows (move ... padaxis), or null past the last;
// the runner's manual page is checked against them.
const char* TimelineEventName(int i);
