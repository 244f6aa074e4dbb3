// The headless device: the kit without a window, on a virtual millisecond clock, driven by
// a timeline of scripted input. Used by the headless runner (app/) and by the tests, which
// call UseHeadlessDevice before the engine's InitKit.
//
// The clock: a present advances it by one 60 Hz frame, an idle pump (a pump with no
// drawing, file or sound work since the previous pump) by 1 ms, a waiting sound by its
// length. The pointer starts at (400, 300) and the window starts active.
#pragma once

#include <string>
#include <vector>

struct HeadlessOptions {
  std::string inputTimeline;      // text of an input timeline (see ParseInputTimeline)
  int autoplayMs = 0;             // > 0: click left at (400, 300) every autoplayMs
  int untilMs = -1;               // >= 0: stop the run at this virtual time
  std::vector<std::pair<int, std::string>> shots;  // (ms, PNG path)
  std::string tracePath;          // empty: no trace file
  bool traceToMemory = false;     // keep the trace in memory for HeadlessTrace()
};

// One event of the input timeline.
struct InputEvent {
  int timeMs = 0;
  enum Kind { kMove, kDown, kUp, kKeyDown, kKeyUp, kWheel, kBlur, kFocus, kClose } kind = kMove;
  int a = 0, b = 0;  // move: x, y; down/up: button bit; key: scan code; wheel: notches
};

// Parses a timeline; on error returns false and sets error to "line N: ...".
bool ParseInputTimeline(const std::string& text, std::vector<InputEvent>* events,
                        std::string* error);

// Selects the headless device for the next InitKit and starts a new session: clock at 0,
// no frames, a new trace (until UseWindowDevice).
void UseHeadlessDevice(const HeadlessOptions& options);
// Back to the SDL window device for the next InitKit.
void UseWindowDevice();

// Thrown out of the kit when the virtual clock passes untilMs; the runner catches it.
struct RunStopped {};

std::string HeadlessTrace();     // the trace so far, when traceToMemory is set
int HeadlessFrames();            // presents so far
void TraceProgramEnd(int code);  // writes "end <code> frames=<n>" and flushes the trace

// The runner's few file-system needs, kept under platform/ with the rest of them.
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);
std::string AbsolutePath(const std::string& path);  // against the current folder
bool ReadTextFile(const std::string& path, std::string* text);
bool CanCreateFile(const std::string& path);        // creates (truncates) it to find out
