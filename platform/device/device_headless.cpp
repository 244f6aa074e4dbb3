// The headless device: the kit without a window, for the headless runner and the tests.
// Time is a virtual clock that only the program's own actions move (a present is one
// 60 Hz frame, an idle pump 1 ms, a waiting sound its length), input comes from a
// timeline of scripted events, and screenshots are taken of presented frames. A session
// (UseHeadlessDevice) may span several InitKit..EndKit runs; its clock, frame count and
// trace carry across them.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/device/headless.h"
#include "platform/device/input.h"
#include "platform/files/runner_files.h"
#include "platform/kit.h"
#include "platform/playback/timeline.h"
#include "platform/playback/trace.h"
#include "platform/raster/luminance.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace kit {
namespace {

// The clock counts thirds of a millisecond, so that a 60 Hz frame (50/3 ms) adds up
// exactly: sixty presents are 1000 ms.
constexpr long long kThirdsPerMs = 3;
constexpr long long kFrameThirds = 50;
constexpr int kAutoplayReleaseMs = 30;
// Idle pumps in a row, with no work between and the input looked at after each, after
// which the program is taken to wait for input; fewer lie between the steps of a fade.
constexpr int kIdleRunBeforeJump = 100;
// A wait pumps once or a few times a round (the page wait twice); a jump passes a whole
// number of rounds of any length that divides this.
constexpr long long kJumpRound = 60;

struct Session {
  bool selected = false;
  HeadlessOptions options;
  std::vector<InputEvent> events;
  size_t nextEvent = 0;
  long long autoplayPresses = 0;   // autoplay clicks pressed so far
  long long autoplayReleases = 0;  // and released
  bool userClose = true;       // what EnableUserClose chose for the open device
  uint32_t padHeld = 0;        // pad:: bits of the timeline's gamepad
  long long clock = 0;         // thirds of a ms
  int frames = 0;
  bool stopped = false;        // untilMs passed; the clock no longer throws
  bool pumpedInLastMs = false; // a pump came in the int range's last millisecond
  int idleRun = 0;             // idle pumps since the last work, each after a look at input
  int sinceClockRead = 0;      // pumps since the program last read the clock
  int sinceClockReadAtPump = 0;  // as the pump began (the kit's own reads aside)
  bool hasClock = false;       // the options fixed the local time at virtual time 0
  long long clockSeconds = 0;  // that time, in seconds of a calendar without time zones
  std::vector<std::pair<int, std::string>> shots;  // pending, by time
  std::unique_ptr<Surface> lastFrame;  // kept only while shots are pending
  std::vector<double> frameLuminance;  // of each present, when the options ask
};

Session session;

int NowMs() {
  return static_cast<int>(std::min<long long>(session.clock / kThirdsPerMs, INT_MAX));
}

bool Digits(const std::string& text, size_t from, size_t count, int* value) {
  *value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

// "YYYY-MM-DDTHH:MM" as seconds since 1970-01-01 00:00 counted in UTC, where no summer
// time ever moves the clock; false for anything else or a date the calendar lacks.
bool ParseClock(const std::string& text, long long* seconds) {
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':')
    return false;
  int year, month, day, hour, minute;
  if (!Digits(text, 0, 4, &year) || !Digits(text, 5, 2, &month) || !Digits(text, 8, 2, &day) ||
      !Digits(text, 11, 2, &hour) || !Digits(text, 14, 2, &minute))
    return false;
  if (year < 1 || hour > 23 || minute > 59) return false;
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  std::time_t s = timegm(&t);
  // timegm carries 31 April into May: a date it had to move does not exist.
  if (t.tm_mon != month - 1 || t.tm_mday != day) return false;
  *seconds = static_cast<long long>(s);
  return true;
}

constexpr long long kLastMsThirds = static_cast<long long>(INT_MAX) * kThirdsPerMs;

// Moves the clock on. Once it passes untilMs the run stops there: the clock rests just
// past that time (a third of a ms), also when a long step (a waiting sound) overshoots.
// Without untilMs (or with the largest) the run lives into the last millisecond of the
// int range: the clock waits at its start until a pump has delivered the events of that
// time, and the run stops as the clock leaves it.
void Advance(long long thirds) {
  session.clock += thirds;
  if (session.stopped) return;
  long long until = session.options.untilMs >= 0 ? session.options.untilMs : INT_MAX;
  if (until == INT_MAX) {
    if (session.clock >= kLastMsThirds && !session.pumpedInLastMs) session.clock = kLastMsThirds;
    if (session.clock < kLastMsThirds + kThirdsPerMs) return;
  } else if (session.clock <= until * kThirdsPerMs) {
    return;
  }
  session.stopped = true;
  session.clock = until * kThirdsPerMs + 1;
  throw RunStopped{};
}

// The next time at which input comes by itself: a timeline event or an autoplay press or
// release; past the end of the int range when none will.
long long NextInputMs() {
  long long next = static_cast<long long>(INT_MAX) + 1;
  if (session.nextEvent < session.events.size()) next = session.events[session.nextEvent].timeMs;
  long long every = session.options.autoplayMs;
  if (every > 0) {
    long long press = session.autoplayPresses * every + every;
    next = std::min(next, press);
    if (session.autoplayReleases < session.autoplayPresses) {
      next = std::min(next, session.autoplayReleases * every + every + kAutoplayReleaseMs);
    }
  }
  return next;
}

// An idle pump moves the clock on by 1 ms. Once a run of them is long, the program
// looking at the input after each (it waits for input, not walking blank text), and
// nothing can change before a later time (the program has not read the clock for as
// long, so no delay, fade, sound or auto mode waits on it, and no quick press waits to
// be let go), the idle pumps before it are all alike: the clock moves at once to the
// first of them that can see something new, a timeline or autoplay input, the notice's
// end or --until, keeping its fraction of a ms as the 1 ms steps would. A program that
// reads the clock after that sees what the steps would have shown it.
long long IdleStep() {
  const InputState& input = Input();
  bool latched = input.keys.AnyLatched() || input.mouse.AnyLatched() || input.pad.AnyLatched();
  if (session.idleRun < kIdleRunBeforeJump || session.sinceClockRead < kIdleRunBeforeJump ||
      latched) {
    return kThirdsPerMs;
  }
  long long target = NextInputMs();
  long long until = session.options.untilMs;
  if (until >= 0) target = std::min(target, until + 1);
  int noticeEnd = 0;
  if (NoticeDeadline(&noticeEnd)) target = std::min<long long>(target, noticeEnd);
  long long steps = (target * kThirdsPerMs - session.clock + kThirdsPerMs - 1) / kThirdsPerMs;
  // One pump stands for a whole number of the wait's rounds of pumps (a round being up to
  // kJumpRound pumps of which it is one): the pump that sees the news is the same one.
  long long jump = std::max(steps - 1, 0LL) / kJumpRound * kJumpRound + 1;
  return jump * kThirdsPerMs;
}

// The place of a mouse button bit among the kit's mouse inputs.
int MouseIndex(int bit) { return bit == kMouseLeft ? 0 : 1; }

void SetPad(uint32_t held, InputState& input) {
  session.padHeld = held;
  SetPadButtons(input, held);
}

void Apply(const InputEvent& event, InputState& input) {
  switch (event.kind) {
    case InputEvent::kMove: input.mouseX = event.a; input.mouseY = event.b; break;
    case InputEvent::kDown: input.mouse.Set(MouseIndex(event.a), true); break;
    case InputEvent::kUp: input.mouse.Set(MouseIndex(event.a), false); break;
    case InputEvent::kKeyDown: input.keys.Set(event.a & 0xFF, true); break;
    case InputEvent::kKeyUp: input.keys.Set(event.a & 0xFF, false); break;
    case InputEvent::kPadAdd: break;
    case InputEvent::kPadRemove: SetPad(0, input); break;
    case InputEvent::kPadDown: SetPad(session.padHeld | 1u << event.a, input); break;
    case InputEvent::kPadUp: SetPad(session.padHeld & ~(1u << event.a), input); break;
    case InputEvent::kPadAxis: SetPad(PadAxisBits(session.padHeld, event.a, event.b), input); break;
    case InputEvent::kWheel: input.wheel += event.a; break;
    case InputEvent::kBlur: input.active = false; break;
    case InputEvent::kFocus: input.active = true; break;
    case InputEvent::kClose:
      if (session.userClose) {
        input.gone = true;
      } else {
        input.closeRequested = true;
      }
      break;
  }
}

// Autoplay clicks at (400, 300): a press at every multiple of autoplayMs and its release
// 30 ms later, applied in time order after the timeline's events.
void ApplyAutoplay(InputState& input) {
  long long every = session.options.autoplayMs;
  if (every <= 0) return;
  long long now = NowMs();
  for (;;) {
    long long press = session.autoplayPresses * every + every;
    long long release = session.autoplayReleases * every + every + kAutoplayReleaseMs;
    bool releaseDue = session.autoplayReleases < session.autoplayPresses && release <= press;
    if (releaseDue && release <= now) {
      input.mouse.Set(0, false);
      ++session.autoplayReleases;
    } else if (press <= now) {
      input.mouseX = 400;
      input.mouseY = 300;
      input.mouse.Set(0, true);
      ++session.autoplayPresses;
    } else {
      return;
    }
  }
}

std::unique_ptr<Surface> CopyOf(const Surface& screen) {
  auto copy = std::make_unique<Surface>();
  copy->width = screen.width;
  copy->height = screen.height;
  copy->pixels = screen.pixels;
  return copy;
}

void WriteShot(const std::string& path) {
  if (!session.lastFrame) {
    std::fprintf(stderr, "horozukimi-headless: no frame was presented for %s\n", path.c_str());
    return;
  }
  int handle = AddSurface(CopyOf(*session.lastFrame));
  if (SavePicturePng(handle, path.c_str()) != 0) {
    std::fprintf(stderr, "horozukimi-headless: cannot write %s\n", path.c_str());
  }
  ReleaseSurface(handle);
}

// A frame presented at time t is the picture of every shot time from t until the next
// present; shots whose time lies before t are written from the previous frame.
void TakeShotsBefore(long long thirds) {
  auto& shots = session.shots;
  while (!shots.empty() && shots.front().first * kThirdsPerMs < thirds) {
    WriteShot(shots.front().second);
    shots.erase(shots.begin());
  }
}

class HeadlessDevice : public Device {
 public:
  bool Open(const DeviceSettings& settings) override {
    session.userClose = settings.userClose;
    return true;
  }

  // What is still pending shows the last frame: the run has ended.
  void Close() override {
    for (const auto& shot : session.shots) WriteShot(shot.second);
    session.shots.clear();
    session.lastFrame.reset();
  }

  void Pump(InputState& input) override {
    if (session.clock >= kLastMsThirds) session.pumpedInLastMs = true;
    int now = NowMs();
    size_t before = session.nextEvent;
    long long pressesBefore = session.autoplayPresses + session.autoplayReleases;
    while (session.nextEvent < session.events.size() &&
           session.events[session.nextEvent].timeMs <= now) {
      Apply(session.events[session.nextEvent++], input);
    }
    ApplyAutoplay(input);
    // Input is news the program may answer in any way: a new run of idle pumps begins.
    if (session.nextEvent != before ||
        session.autoplayPresses + session.autoplayReleases != pressesBefore) {
      session.idleRun = 0;
    }
    session.sinceClockRead = session.sinceClockReadAtPump;
  }

  void Idle() override {
    session.idleRun = Input().polled ? session.idleRun + 1 : 0;
    session.sinceClockReadAtPump = ++session.sinceClockRead;
    Advance(IdleStep());
  }

  void Worked() override {
    session.sinceClockReadAtPump = ++session.sinceClockRead;
    session.idleRun = 0;
  }

  // While shots are pending the frame is kept, with every draw that waits done.
  void Present(const Surface& screen, const ScreenChanges&) override {
    TakeShotsBefore(session.clock);
    if (!session.shots.empty()) {
      FinishPendingDraws(&screen);
      session.lastFrame = CopyOf(screen);
    }
    if (session.options.frameLuminance) {
      FinishPendingDraws(&screen);
      session.frameLuminance.push_back(MeasureLuminance(screen).Mean());
    }
    ++session.frames;
    Advance(kFrameThirds);
  }

  int Now() override {
    session.sinceClockRead = 0;
    return NowMs();
  }
  bool PlaysSound() override { return false; }
  void Wait(int ms) override { Advance(static_cast<long long>(ms > 0 ? ms : 0) * kThirdsPerMs); }

  void SetClipboard(const std::string& utf8) override {
    const std::string& path = session.options.clipboardPath;
    if (path.empty()) return;
    if (!AppendToFile(path, utf8 + kClipboardCopyEnd)) {
      std::fprintf(stderr, "horozukimi-headless: cannot write %s\n", path.c_str());
    }
  }
};

}  // namespace

std::unique_ptr<Device> MakeHeadlessDevice() { return std::make_unique<HeadlessDevice>(); }
bool HeadlessSelected() { return session.selected; }
int HeadlessNow() { return NowMs(); }
bool HeadlessSpeechService() { return session.options.speechService; }

bool HeadlessDateTime(DateTime* out) {
  if (!session.hasClock) return false;
  std::time_t s = static_cast<std::time_t>(session.clockSeconds + NowMs() / 1000);
  std::tm t{};
  if (!gmtime_r(&s, &t)) return false;
  *out = DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  return true;
}

}  // namespace kit

bool ValidClock(const std::string& text) {
  long long seconds;
  return kit::ParseClock(text, &seconds);
}

void UseHeadlessDevice(const HeadlessOptions& options) {
  using kit::session;
  session = kit::Session{};
  session.selected = true;
  session.options = options;
  session.hasClock = kit::ParseClock(options.clock, &session.clockSeconds);
  ParseInputTimeline(options.inputTimeline, &session.events, nullptr);
  session.shots = options.shots;
  std::stable_sort(session.shots.begin(), session.shots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  kit::StartTrace(options.tracePath, options.traceToMemory);
}

void UseWindowDevice() {
  kit::StopTrace();
  kit::session = kit::Session{};
}

std::string HeadlessTrace() { return kit::TraceText(); }

int HeadlessFrames() { return kit::session.frames; }

std::vector<double> HeadlessFrameLuminance() { return kit::session.frameLuminance; }

void TraceProgramEnd(int code) {
  kit::TraceLine("end " + std::to_string(code) + " frames=" + std::to_string(kit::session.frames));
  kit::FinishTrace();
}
