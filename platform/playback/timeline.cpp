// The input timeline's parser (timeline.h). Every event is one row of a table: its name,
// its kind, how many words follow it and how each of them is read. Keys, gamepad buttons
// and axes go by SDL's names for them.
#include "platform/playback/timeline.h"

#include <SDL_gamecontroller.h>

#include <climits>
#include <sstream>

#include "platform/kit.h"
#include "platform/sdl_scan_codes.h"

namespace {

struct KeyName {
  const char* name;
  int code;
};

// The keys SDL names with more than one word.
const KeyName kKeyNames[] = {
    {"NUMPADENTER", scan::kNumpadEnter}, {"LSHIFT", scan::kLeftShift},
    {"RSHIFT", scan::kRightShift},       {"LCTRL", scan::kLeftCtrl},
    {"RCTRL", scan::kRightCtrl},
};

// A whole number of the int range, with an optional sign.
bool ParseInt(const std::string& word, int* value) {
  size_t start = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (start == word.size()) return false;
  long long limit = word[0] == '-' ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long v = 0;
  for (size_t i = start; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
    if (v > limit) return false;
  }
  *value = static_cast<int>(word[0] == '-' ? -v : v);
  return true;
}

bool ParseButton(const std::string& word, int* bit) {
  if (word == "left") *bit = kMouseLeft;
  else if (word == "right") *bit = kMouseRight;
  else return false;
  return true;
}

// SDL's own names of its game controller buttons and axes, exactly as SDL spells them.
bool ParsePadButton(const std::string& word, int* button) {
  SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(word.c_str());
  const char* name = SDL_GameControllerGetStringForButton(found);
  if (found == SDL_CONTROLLER_BUTTON_INVALID || !name || word != name) return false;
  *button = found;
  return true;
}

bool ParsePadAxis(const std::string& word, int* axis) {
  SDL_GameControllerAxis found = SDL_GameControllerGetAxisFromString(word.c_str());
  const char* name = SDL_GameControllerGetStringForAxis(found);
  if (found == SDL_CONTROLLER_AXIS_INVALID || !name || word != name) return false;
  *axis = found;
  return true;
}

bool ParseAxisValue(const std::string& word, int* value) {
  return ParseInt(word, value) && *value >= -32768 && *value <= 32767;
}

// A key of the kit's scan table by one of the names above or by SDL's name for it, in
// capitals: RETURN, ESCAPE, F1, TAB, A.
bool ParseKey(const std::string& word, int* code) {
  for (const KeyName& key : kKeyNames) {
    if (word == key.name) {
      *code = key.code;
      return true;
    }
  }
  for (char c : word) {
    if (c >= 'a' && c <= 'z') return false;
  }
  *code = kit::ScanCodeOf(SDL_GetScancodeFromName(word.c_str()));
  return *code != 0;
}

// How one word after an event's name is read, and what to say when it is not what it
// should be ("@" is the word).
struct WordSyntax {
  bool (*read)(const std::string& word, int* value);
  const char* bad;
};

constexpr WordSyntax kCoordinate = {ParseInt, "move takes x and y as integers, not '@'"};
constexpr WordSyntax kButton = {ParseButton, "unknown button '@' (left or right)"};
constexpr WordSyntax kKey = {ParseKey, "unknown key '@'"};
constexpr WordSyntax kPadButton = {ParsePadButton, "unknown gamepad button '@'"};

// One event of the timeline: its name, its kind and the words after it, read in turn into
// the event's a and b.
struct EventSyntax {
  const char* name;
  InputEvent::Kind kind;
  int words;
  const char* takes;
  WordSyntax word[2];
};

const EventSyntax kEvents[] = {
    {"move", InputEvent::kMove, 2, "x and y", {kCoordinate, kCoordinate}},
    {"down", InputEvent::kDown, 1, "left or right", {kButton}},
    {"up", InputEvent::kUp, 1, "left or right", {kButton}},
    {"keydown", InputEvent::kKeyDown, 1, "a key name", {kKey}},
    {"keyup", InputEvent::kKeyUp, 1, "a key name", {kKey}},
    {"wheel", InputEvent::kWheel, 1, "a number of notches",
     {{ParseInt, "wheel takes a whole number of notches, not '@'"}}},
    {"blur", InputEvent::kBlur, 0, "nothing more", {}},
    {"focus", InputEvent::kFocus, 0, "nothing more", {}},
    {"close", InputEvent::kClose, 0, "nothing more", {}},
    {"padadd", InputEvent::kPadAdd, 0, "nothing more", {}},
    {"padremove", InputEvent::kPadRemove, 0, "nothing more", {}},
    {"paddown", InputEvent::kPadDown, 1, "a gamepad button", {kPadButton}},
    {"padup", InputEvent::kPadUp, 1, "a gamepad button", {kPadButton}},
    {"padaxis", InputEvent::kPadAxis, 2, "an axis and a value",
     {{ParsePadAxis, "unknown gamepad axis '@'"},
      {ParseAxisValue, "an axis value is a whole number from -32768 to 32767, not '@'"}}},
};

}  // namespace

const char* TimelineEventName(int i) {
  constexpr int count = sizeof kEvents / sizeof kEvents[0];
  return i >= 0 && i < count ? kEvents[i].name : nullptr;
}

namespace {

std::string Fill(const char* pattern, const std::string& word) {
  std::string text = pattern;
  return text.replace(text.find('@'), 1, word);
}

// Parses the words after the time; returns an error text, empty when the event is good.
std::string ParseEvent(const std::vector<std::string>& words, InputEvent* event) {
  for (const EventSyntax& syntax : kEvents) {
    if (words[1] != syntax.name) continue;
    event->kind = syntax.kind;
    if (words.size() != size_t(syntax.words) + 2)
      return words[1] + " takes " + syntax.takes;
    int* values[] = {&event->a, &event->b};
    for (int i = 0; i < syntax.words; ++i) {
      const WordSyntax& word = syntax.word[i];
      if (!word.read(words[2 + i], values[i])) return Fill(word.bad, words[2 + i]);
    }
    return "";
  }
  return "unknown event '" + words[1] + "'";
}

// Gamepad input needs a gamepad, and there is one at most; returns an error text, empty
// when the event may come with the gamepad attached or not as said.
std::string CheckGamepad(const InputEvent& event, const std::string& name, bool* attached) {
  switch (event.kind) {
    case InputEvent::kPadAdd:
      if (*attached) return "a gamepad is attached already";
      *attached = true;
      return "";
    case InputEvent::kPadRemove:
    case InputEvent::kPadDown:
    case InputEvent::kPadUp:
    case InputEvent::kPadAxis:
      if (!*attached) return name + " needs a gamepad: padadd attaches one";
      if (event.kind == InputEvent::kPadRemove) *attached = false;
      return "";
    default: return "";
  }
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
  bool gamepad = false;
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
    if (why.empty()) why = CheckGamepad(event, words[1], &gamepad);
    if (!why.empty()) return fail(why);
    lastTime = event.timeMs;
    parsed.push_back(event);
  }
  if (events) *events = std::move(parsed);
  return true;
}
