// The headless device: the kit without a window, on a virtual millisecond clock, driven by
// a timeline of scripted input. Used by the headless runner (app/) and by the tests, which
// call UseHeadlessDevice before the engine's InitKit.
//
// The clock: a present advances it by one 60 Hz frame, an idle pump (a pump with no
// drawing, file or sound work since the previous pump) by 1 ms, a waiting sound by its
// length. The pointer starts at (400, 300) and the window starts active.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/playback/timeline.h"

struct HeadlessOptions {
  std::string inputTimeline;      // text of an input timeline (timeline.h)
  int autoplayMs = 0;             // > 0: click left at (400, 300) every autoplayMs
  int untilMs = -1;               // >= 0: stop the run at this virtual time
  std::vector<std::pair<int, std::string>> shots;  // (ms, PNG path)
  std::string tracePath;          // empty: no trace file
  std::string clock;              // "YYYY-MM-DDTHH:MM": LocalDateTime at virtual time 0,
                                  // advancing with the clock; empty: the real local time
  bool traceToMemory = false;     // keep the trace in memory for HeadlessTrace()
  std::string clipboardPath;      // every copy to the clipboard is appended here; empty:
                                  // copies go nowhere
  bool frameLuminance = false;    // keep each presented frame's brightness
  bool speechService = true;      // false: the desktop has no speech service to read aloud
};

// What ends each copy in the clipboard file: a line feed, then a line of one form feed.
// Copied text holds no control byte but the line feeds between its lines, so the file
// splits into its copies at every kClipboardCopyEnd.
constexpr char kClipboardCopyEnd[] = "\n\f\n";

// True when text is a date and time "YYYY-MM-DDTHH:MM" that exists in the calendar.
bool ValidClock(const std::string& text);

// Selects the headless device for the next InitKit and starts a new session: clock at 0,
// no frames, a new trace (until UseWindowDevice).
void UseHeadlessDevice(const HeadlessOptions& options);
// Back to the SDL window device for the next InitKit.
void UseWindowDevice();

// Thrown out of the kit when the virtual clock passes untilMs; the runner catches it.
struct RunStopped {};

std::string HeadlessTrace();     // the trace so far, when traceToMemory is set
int HeadlessFrames();            // presents so far
// The mean relative luminance (0 black .. 1 white) of every frame presented so far, when
// frameLuminance is set.
std::vector<double> HeadlessFrameLuminance();
void TraceProgramEnd(int code);  // writes "end <code> frames=<n>" and flushes the trace

// ---- The kit's side of the session (device_headless.cpp) --------------------------------
namespace kit {
class Device;
// The headless device of the session that UseHeadlessDevice started.
std::unique_ptr<Device> MakeHeadlessDevice();
bool HeadlessSelected();   // true while UseHeadlessDevice is in force
int HeadlessNow();         // the session's virtual clock in ms, also between runs
bool HeadlessSpeechService();  // the session's speechService option
// The session's fixed local time (its clock option) plus the virtual clock; false when
// the session has none, and the real local time counts.
bool HeadlessDateTime(DateTime* out);
}  // namespace kit
