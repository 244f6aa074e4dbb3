// The headless device's input timeline: one scripted event per line, "<ms> <event> ...",
// with # comments and times ascending. The runner parses it once to report mistakes with
// their line before the game starts; the headless device parses it again for its session.
#pragma once

#include <string>
#include <vector>

// One event of the input timeline.
struct InputEvent {
  int timeMs = 0;
  enum Kind { kMove, kDown, kUp, kKeyDown, kKeyUp, kWheel, kBlur, kFocus, kClose } kind = kMove;
  int a = 0, b = 0;  // move: x, y; down/up: button bit; key: scan code; wheel: notches
};

// Parses a timeline; on error returns false and sets error to "line N: ...".
bool ParseInputTimeline(const std::string& text, std::vector<InputEvent>* events,
                        std::string* error);
