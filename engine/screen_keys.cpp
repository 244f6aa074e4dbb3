// Keyboard and gamepad control of the screens (screen_keys.h): the keys and gamepad
// buttons read as what they ask, their new presses with a repeat for held moves, the focus
// over a screen's rows of buttons and its frame.
#include "engine/screen_keys.h"

#include <utility>

#include "engine/read_aloud.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kFirstRepeatMs = 400, kRepeatMs = 100;
constexpr int32_t kFrameWidth = 2;

int32_t screenOpenings = 0;      // screens opened so far (a watch's looks belong to one)
bool nextScreenByKeys = false;   // the screen opened next was asked for by a key

struct KeyMeaning {
  uint32_t asks;
  int scanCode;   // 0: none
  int padButtons;
};

const KeyMeaning kMeanings[] = {
    {kArrowUp, scan::kUp, 0},
    {kArrowDown, scan::kDown, 0},
    {kArrowLeft, scan::kLeft, 0},
    {kArrowRight, scan::kRight, 0},
    {kPadUp, 0, pad::kUp | pad::kStickUp},
    {kPadDown, 0, pad::kDown | pad::kStickDown},
    {kPadLeft, 0, pad::kLeft | pad::kStickLeft},
    {kPadRight, 0, pad::kRight | pad::kStickRight},
    {kKeyPress, scan::kReturn, pad::kA},
    {kKeyPress, scan::kNumpadEnter, 0},
    {kKeyPress, scan::kSpace, 0},
    {kKeyBack, scan::kEscape, pad::kB},
    {kKeyMenu, scan::kEscape, pad::kStart},
    {kKeyHelp, scan::kF1, pad::kBack},
    {kKeyOlder, 0, pad::kRightShoulder},
    {kKeyNewer, 0, pad::kLeftShoulder},
    {kKeyGoBack, scan::kBackspace, pad::kY},
    {kKeyVoice, scan::kV, pad::kLeftTrigger},
};

void MoveFocus(ScreenFocus* focus, uint32_t moves, const int32_t* rowLengths, int32_t rows) {
  if (moves & kMoveUp) focus->row = (focus->row + rows - 1) % rows;
  if (moves & kMoveDown) focus->row = (focus->row + 1) % rows;
  if (moves & kMoveLeft) focus->column -= 1;
  if (moves & kMoveRight) focus->column += 1;
  int32_t last = rowLengths[focus->row] - 1;
  if (focus->column > last) focus->column = last;
  if (focus->column < 0) focus->column = 0;
}

// Moving the mouse hides the focus: the reader has gone back to the mouse.
void FollowMouse(ScreenFocus* focus) {
  int x = 0, y = 0;
  MousePosition(&x, &y);
  if (x == focus->mouseX && y == focus->mouseY) return;
  focus->shown = false;
  focus->mouseX = x;
  focus->mouseY = y;
}

}  // namespace

// Held keys are looked at without being read, so that a quick press stays for a screen's
// own test of the same key (the backlog's arrow keys and Escape).
uint32_t HeldKeys() {
  if (!IsWindowActive()) return 0;
  int padHeld = PadButtonsFor(0);
  uint32_t held = 0;
  for (const KeyMeaning& key : kMeanings) {
    if ((key.scanCode != 0 && PeekKeyDown(key.scanCode)) || (padHeld & key.padButtons) != 0) {
      held |= key.asks;
    }
  }
  return held;
}

// What a key asks, all its meanings together (Escape is back and the menu at once).
uint32_t AsksOfKey(int scanCode) {
  uint32_t asks = 0;
  for (const KeyMeaning& key : kMeanings) {
    if (key.scanCode == scanCode) asks |= key.asks;
  }
  return asks;
}

// The keys and buttons that went down since their presses were last taken; takes them.
uint32_t TakeKeyPresses() {
  uint32_t presses = 0;
  for (const KeyMeaning& key : kMeanings) {
    if (key.scanCode != 0 && TakeKeyPress(key.scanCode) != 0) presses |= AsksOfKey(key.scanCode);
    if (key.padButtons != 0 && TakePadPress(key.padButtons) != 0) presses |= key.asks;
  }
  return presses;
}

void StartKeyWatch(KeyWatch* watch) {
  watch->opening = ++screenOpenings;
  watch->held = HeldKeys();
  watch->repeatAt = Milliseconds() + kFirstRepeatMs;
  TakeKeyPresses();
}

// Presses are counted from the kit's record of them, not from the held keys between two
// looks, so that a key pressed and let go between looks, or again after a look that saw
// it held, counts once. The clock is read only while a moving key repeats, so that a wait
// with no key held lets the headless clock pass idle time.
uint32_t NewKeyPresses(KeyWatch* watch) {
  uint32_t held = HeldKeys();
  if (watch->opening != screenOpenings) {
    watch->opening = screenOpenings;
    watch->held = held;
    watch->repeatAt = Milliseconds() + kFirstRepeatMs;
    TakeKeyPresses();
    return 0;
  }
  uint32_t presses = TakeKeyPresses();
  uint32_t heldMoves = held & watch->held & kMoves;
  if (presses & kMoves) {
    watch->repeatAt = Milliseconds() + kFirstRepeatMs;
  } else if (heldMoves != 0 && Milliseconds() - watch->repeatAt >= 0) {
    presses |= heldMoves;
    watch->repeatAt = Milliseconds() + kRepeatMs;
  }
  watch->held = held;
  return presses;
}

void ForgetHeldKeys() { ++screenOpenings; }

// A new opening, so that no watch of an earlier run counts keys held then.
void ResetScreenKeys() {
  ++screenOpenings;
  nextScreenByKeys = false;
}

void OpenNextScreenByKeys(bool byKeys) { nextScreenByKeys = byKeys; }

namespace {

// A frame shown on a button other than the one read last: its text is read aloud.
void SpeakFocusWhenMoved(ScreenFocus* focus) {
  if (!focus->label || !focus->shown) return;
  if (focus->row == focus->spokenRow && focus->column == focus->spokenColumn) return;
  focus->spokenRow = focus->row;
  focus->spokenColumn = focus->column;
  SpeakFocusLabel(focus->label(focus->row, focus->column));
}

}  // namespace

void StartFocus(ScreenFocus* focus, int32_t row, int32_t column, FocusLabel label) {
  ForgetInputPresses();
  *focus = ScreenFocus{};
  focus->row = row;
  focus->column = column;
  focus->label = std::move(label);
  focus->shown = nextScreenByKeys;
  nextScreenByKeys = false;
  MousePosition(&focus->mouseX, &focus->mouseY);
  StartKeyWatch(&focus->keys);
}

uint32_t ReadFocusKeys(ScreenFocus* focus, const int32_t* rowLengths, int32_t rows,
                       uint32_t moves) {
  SpeakFocusWhenMoved(focus);
  FollowMouse(focus);
  uint32_t presses = NewKeyPresses(&focus->keys);
  uint32_t asks = presses & (moves | kKeyPress);
  if (asks != 0 && !focus->shown) {
    focus->shown = true;
    return presses & ~asks;
  }
  MoveFocus(focus, presses & moves, rowLengths, rows);
  return presses;
}

void ScreenOpened() { LatchPendingPresses(); }

bool FocusChanged(const ScreenFocus& focus) {
  if (focus.shown != focus.drawn) return true;
  return focus.shown && (focus.row != focus.drawnRow || focus.column != focus.drawnColumn);
}

void NoteFocusDrawn(ScreenFocus* focus) {
  focus->drawn = focus->shown;
  focus->drawnRow = focus->row;
  focus->drawnColumn = focus->column;
}

void NoteFocusErased(ScreenFocus* focus) { focus->drawn = false; }

uint32_t FocusGold() { return MakeColor(255, 233, 168); }

void DrawFocusFrame(const ScreenArea& area, uint32_t colour) {
  const int32_t w = kFrameWidth;
  const int32_t x1 = area.x1, y1 = area.y1, x2 = area.x2, y2 = area.y2;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(x1 - w, y1 - w, x2 + 1 + w, y1, colour, 1);
  DrawBox(x1 - w, y2 + 1, x2 + 1 + w, y2 + 1 + w, colour, 1);
  DrawBox(x1 - w, y1, x1, y2 + 1, colour, 1);
  DrawBox(x2 + 1, y1, x2 + 1 + w, y2 + 1, colour, 1);
}
