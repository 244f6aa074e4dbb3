// The headless device: the kit without a window, for the headless runner and the tests.
// Time is a virtual clock that only the program's own actions move (a present is one
// 60 Hz frame, an idle pump 1 ms, a waiting sound its length), input comes from a
// timeline of scripted events, and screenshots are taken of presented frames. A session
// (UseHeadlessDevice) may span several InitKit..EndKit runs; its clock, frame count and
// trace carry across them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/device.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
namespace {

// The clock counts thirds of a millisecond, so that a 60 Hz frame (50/3 ms) adds up
// exactly: sixty presents are 1000 ms.
constexpr long long kThirdsPerMs = 3;
constexpr long long kFrameThirds = 50;
constexpr int kAutoplayReleaseMs = 30;

struct Session {
  bool selected = false;
  HeadlessOptions options;
  std::vector<InputEvent> events;
  size_t nextEvent = 0;
  long long autoplayPresses = 0;   // autoplay clicks pressed so far
  long long autoplayReleases = 0;  // and released
  bool userClose = true;       // what EnableUserClose chose for the open device
  long long clock = 0;         // thirds of a ms
  int frames = 0;
  bool stopped = false;        // untilMs passed; the clock no longer throws
  std::vector<std::pair<int, std::string>> shots;  // pending, by time
  std::unique_ptr<Surface> lastFrame;  // kept only while shots are pending
};

Session session;

int NowMs() { return static_cast<int>(session.clock / kThirdsPerMs); }

// Moves the clock on. Once it passes untilMs the run stops there: the clock rests just
// past that time (a third of a ms), also when a long step (a waiting sound) overshoots.
void Advance(long long thirds) {
  session.clock += thirds;
  long long until = session.options.untilMs;
  if (until >= 0 && !session.stopped && session.clock > until * kThirdsPerMs) {
    session.stopped = true;
    session.clock = until * kThirdsPerMs + 1;
    throw RunStopped{};
  }
}

void Apply(const InputEvent& event, InputState& input) {
  switch (event.kind) {
    case InputEvent::kMove: input.mouseX = event.a; input.mouseY = event.b; break;
    case InputEvent::kDown: input.buttons |= event.a; break;
    case InputEvent::kUp: input.buttons &= ~event.a; break;
    case InputEvent::kKeyDown: input.keys[event.a & 0xFF] = true; break;
    case InputEvent::kKeyUp: input.keys[event.a & 0xFF] = false; break;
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
      input.buttons &= ~kMouseLeft;
      ++session.autoplayReleases;
    } else if (press <= now) {
      input.mouseX = 400;
      input.mouseY = 300;
      input.buttons |= kMouseLeft;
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
    int now = NowMs();
    while (session.nextEvent < session.events.size() &&
           session.events[session.nextEvent].timeMs <= now) {
      Apply(session.events[session.nextEvent++], input);
    }
    ApplyAutoplay(input);
  }

  void Idle() override { Advance(kThirdsPerMs); }

  void Present(const Surface& screen) override {
    TakeShotsBefore(session.clock);
    if (!session.shots.empty()) session.lastFrame = CopyOf(screen);
    ++session.frames;
    Advance(kFrameThirds);
  }

  int Now() override { return NowMs(); }
  bool PlaysSound() override { return false; }
  void Wait(int ms) override { Advance(static_cast<long long>(ms > 0 ? ms : 0) * kThirdsPerMs); }
};

}  // namespace

std::unique_ptr<Device> MakeHeadlessDevice() { return std::make_unique<HeadlessDevice>(); }
bool HeadlessSelected() { return session.selected; }
int HeadlessNow() { return NowMs(); }

}  // namespace kit

namespace {

struct KeyName {
  const char* name;
  int code;
};

const KeyName kKeyNames[] = {
    {"RETURN", scan::kReturn},    {"NUMPADENTER", scan::kNumpadEnter},
    {"SPACE", scan::kSpace},      {"LSHIFT", scan::kLeftShift},
    {"RSHIFT", scan::kRightShift}, {"LCTRL", scan::kLeftCtrl},
    {"RCTRL", scan::kRightCtrl},  {"LEFT", scan::kLeft},
    {"RIGHT", scan::kRight},      {"UP", scan::kUp},
    {"DOWN", scan::kDown},        {"ESCAPE", scan::kEscape},
};

bool ParseInt(const std::string& word, int* value) {
  if (word.empty() || word.size() > 10) return false;
  size_t start = word[0] == '-' || word[0] == '+' ? 1 : 0;
  if (start == word.size()) return false;
  long long v = 0;
  for (size_t i = start; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
  }
  if (word[0] == '-') v = -v;
  if (v < -2147483647LL || v > 2147483647LL) return false;
  *value = static_cast<int>(v);
  return true;
}

bool ParseButton(const std::string& word, int* bit) {
  if (word == "left") *bit = kMouseLeft;
  else if (word == "right") *bit = kMouseRight;
  else return false;
  return true;
}

bool ParseKey(const std::string& word, int* code) {
  for (const KeyName& key : kKeyNames) {
    if (word == key.name) {
      *code = key.code;
      return true;
    }
  }
  return false;
}

// Parses the words after the time; returns an error text, empty when the event is good.
std::string ParseEvent(const std::vector<std::string>& words, InputEvent* event) {
  const std::string& kind = words[1];
  size_t args = words.size() - 2;
  auto expect = [&](size_t n, const char* what) -> std::string {
    return args == n ? "" : kind + " takes " + what;
  };
  if (kind == "move") {
    event->kind = InputEvent::kMove;
    std::string error = expect(2, "x and y");
    if (error.empty() && !(ParseInt(words[2], &event->a) && ParseInt(words[3], &event->b)))
      error = "move takes x and y as integers";
    return error;
  }
  if (kind == "down" || kind == "up") {
    event->kind = kind == "down" ? InputEvent::kDown : InputEvent::kUp;
    std::string error = expect(1, "left or right");
    if (error.empty() && !ParseButton(words[2], &event->a))
      error = "unknown button '" + words[2] + "' (left or right)";
    return error;
  }
  if (kind == "keydown" || kind == "keyup") {
    event->kind = kind == "keydown" ? InputEvent::kKeyDown : InputEvent::kKeyUp;
    std::string error = expect(1, "a key name");
    if (error.empty() && !ParseKey(words[2], &event->a)) error = "unknown key '" + words[2] + "'";
    return error;
  }
  if (kind == "wheel") {
    event->kind = InputEvent::kWheel;
    std::string error = expect(1, "a number of notches");
    if (error.empty() && !ParseInt(words[2], &event->a))
      error = "wheel takes a whole number of notches, not '" + words[2] + "'";
    return error;
  }
  struct Bare { const char* name; InputEvent::Kind kind; };
  for (Bare bare : {Bare{"blur", InputEvent::kBlur}, Bare{"focus", InputEvent::kFocus},
                    Bare{"close", InputEvent::kClose}}) {
    if (kind == bare.name) {
      event->kind = bare.kind;
      return expect(0, "nothing more");
    }
  }
  return "unknown event '" + kind + "'";
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

}  // namespace

bool ParseInputTimeline(const std::string& text, std::vector<InputEvent>* events,
                        std::string* error) {
  std::vector<InputEvent> parsed;
  std::istringstream in(text);
  std::string line;
  int lastTime = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    InputEvent event;
    if (!ParseInt(words[0], &event.timeMs) || event.timeMs < 0 || words[0][0] == '+')
      return fail("the time '" + words[0] + "' is not a number of milliseconds");
    if (event.timeMs < lastTime)
      return fail("the time " + words[0] + " comes before the previous event's " +
                  std::to_string(lastTime));
    if (words.size() < 2) return fail("an event is missing after the time");
    std::string why = ParseEvent(words, &event);
    if (!why.empty()) return fail(why);
    lastTime = event.timeMs;
    parsed.push_back(event);
  }
  if (events) *events = std::move(parsed);
  return true;
}

void UseHeadlessDevice(const HeadlessOptions& options) {
  using kit::session;
  session = kit::Session{};
  session.selected = true;
  session.options = options;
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

void TraceProgramEnd(int code) {
  kit::TraceLine("end " + std::to_string(code) + " frames=" + std::to_string(kit::session.frames));
  kit::FinishTrace();
}

// ---- The runner's file system ----------------------------------------------------------

std::string CurrentFolder() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

bool ChangeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::current_path(path, error);
  return !error;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

bool ReadTextFile(const std::string& path, std::string* text) {
  return kit::ReadWholeFile(path, text);
}

bool CanCreateFile(const std::string& path) {
  return static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::trunc));
}
