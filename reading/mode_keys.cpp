// The reading modes at the top floor: the keys that switch them, skip and auto mode in the
// waits, and the click that finishes the page while text is drawn. Nothing here reads
// more than the keys of the modes while every mode and setting is off, so the waits and
// the text keep their pace exactly.
#include "reading/mode_keys.h"

#include "engine/notices.h"
#include "engine/pacing.h"
#include "engine/player_settings.h"
#include "engine/program_end.h"
#include "engine/reading_modes.h"
#include "engine/screen_keys.h"
#include "engine/sound_channels.h"
#include "engine/voice_replay.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kAutoBaseDelayMs = 1000;

// What the mode keys were at their last reading, so that a press acts once.
struct ModeKeys {
  bool finishInput = false;  // a finishing input was down at the last look
  bool skipArmed = false;    // every input was released once since skip was switched on
  int32_t openedMs = 0;      // time spent in screens opened over the reading
  bool stripSpent = false;   // a page of the player's own closed with the pointer in the
                             // strip, which has not left it since
};
ModeKeys modeKeys;

bool Pressed(bool down, bool* wasDown) {
  bool pressed = down && !*wasDown;
  *wasDown = down;
  return pressed;
}

bool KeyHeld(int scanCode) { return IsKeyDown(scanCode) != 0; }

// The keys of the modes themselves, and the desktop's modifiers, are not "any input".
bool IsModeOrDesktopKey(int code) {
  return code == scan::kA || code == scan::kS || code == scan::kTab || code == scan::kF2 ||
         scan::IsDesktopModifier(code);
}

// The gamepad's Y and right trigger are the modes' own buttons.
bool ReaderInputHeld() {
  if (MouseButtons() != 0) return true;
  if ((PadButtons() & ~(pad::kY | pad::kRightTrigger)) != 0) return true;
  for (int code = 1; code < 256; ++code) {
    if (!IsModeOrDesktopKey(code) && KeyHeld(code)) return true;
  }
  return false;
}

bool FinishInputHeld() {
  return (MouseButtonsFor(kMouseLeft) & kMouseLeft) != 0 || KeyHeld(scan::kReturn) ||
         KeyHeld(scan::kSpace) || (PadButtonsFor(pad::kA) & pad::kA) != 0;
}

void SwitchAuto() {
  readingModes.autoMode = !readingModes.autoMode;
  ShowModeMark();
}

// Notches turned before skip began are not the input that stops it. On a page that holds
// skip back, skip does not begin, and the reader is told why.
void SwitchSkip() {
  if (!readingModes.skipMode && PageHoldsSkipBack()) {
    ShowBriefNotice(Notice::kSkipHeldBack);
    return;
  }
  readingModes.skipMode = !readingModes.skipMode;
  modeKeys.skipArmed = false;
  if (readingModes.skipMode) WheelStep();
  ShowModeMark();
}

void StopSkip() {
  if (!readingModes.skipMode) return;
  readingModes.skipMode = false;
  ShowModeMark();
}

// A switched skip ends at the first input pressed once everything held when it began has
// been released; a notch of the wheel is such an input too. A held skip ends only when
// its key is let go.
bool StopSkipOnInput() {
  if (!readingModes.skipMode) return false;
  bool held = ReaderInputHeld();
  if (WheelStep() != 0) held = true;
  if (!held) {
    modeKeys.skipArmed = true;
    return false;
  }
  if (!modeKeys.skipArmed) return false;
  StopSkip();
  return true;
}

}  // namespace

void ResetModeKeys() { modeKeys = ModeKeys{}; }

// The switches act on presses, also those made while nothing looked at the keys.
void ReadModeKeys() {
  if (TakeKeyPress(scan::kA) | TakePadPress(pad::kY)) SwitchAuto();
  if (TakeKeyPress(scan::kS)) SwitchSkip();
  int padHeld = PadButtonsFor(pad::kRightTrigger);
  bool held = KeyHeld(scan::kTab) || (padHeld & pad::kRightTrigger) != 0;
  if (held != readingModes.skipHeld) {
    readingModes.skipHeld = held;
    ShowModeMark();
    if (held && PageHoldsSkipBack()) ShowBriefNotice(Notice::kSkipHeldBack);
  }
  if (TakeKeyPress(scan::kF2)) {
    OpenNextScreenByKeys();
    OpenPlayerPage(SettingsPage);
  }
  if (TakeKeyPress(scan::kF5)) QuickSave();
  if (TakeKeyPress(scan::kF9)) OpenOverReading(QuickLoad);
}

// Skip holds still while the screen is offered (its fades and presents are its own); a
// screen that opened took time, and that ends a switched skip and counts apart from auto
// mode's delay. The mode mark is hidden under the screen; a screen that did not open
// showed nothing, so the mark is simply laid back.
void OpenOverReading(void (*screen)()) {
  readingModes.screensOpen += 1;
  HideModeMarkUnderScreen();
  int32_t t0 = Milliseconds();
  screen();
  ForgetInputPresses();  // the keys that closed the screen were its own
  int32_t spent = Milliseconds() - t0;
  readingModes.screensOpen -= 1;
  if (spent == 0) {
    UpdateModeMark(false);
    return;
  }
  StopSkip();
  modeKeys.openedMs += spent;
  UpdateModeMark();
}

void OpenPlayerPage(void (*page)()) {
  OpenOverReading(page);
  modeKeys.stripSpent = PointerAtMenuStrip();
}

void OfferSystemMenu() {
  if (!PointerAtMenuStrip()) {
    modeKeys.stripSpent = false;
  } else if (!modeKeys.stripSpent) {
    OpenOverReading(SystemMenu);
  }
}

bool SkipPassesWait(bool present) {
  if (!readingModes.skipMode && !readingModes.skipHeld) return false;
  if (!Skipping()) {
    StopSkip();
    return false;
  }
  if (present) FlipScreen();
  PollMessages();
  if (IsWindowActive()) {
    ReadModeKeys();
    OfferSystemMenu();
    if (StopSkipOnInput()) return false;
  }
  return Skipping();
}

AutoDelay::AutoDelay() { Restart(); }

void AutoDelay::Restart() {
  start_ = Milliseconds();
  openedAtStart_ = modeKeys.openedMs;
  delay_ = kAutoBaseDelayMs + readingModes.charsSinceWait * playerSettings.autoMsPerCharacter;
}

bool AutoDelay::Due() {
  if (!readingModes.autoMode || IsSoundPlaying(channels.voiceHandle) == 1) {
    restart_ = true;
    return false;
  }
  if (restart_) {
    restart_ = false;
    Restart();
  }
  int32_t opened = modeKeys.openedMs - openedAtStart_;
  return Milliseconds() - start_ - opened >= delay_;
}

// With the setting off no input is looked at here, so that nothing the waits read is
// taken from them.
WaitScope::~WaitScope() {
  StopVoiceReplay();  // the reader goes on
  readingModes.charsSinceWait = 0;
  readingModes.finishingPage = false;
  if (playerSettings.clickFinishesPage == 1) modeKeys.finishInput = FinishInputHeld();
}

void ReleaseFinishingInput() {
  if (!readingModes.finishingPage) return;
  while (FinishInputHeld()) {
    if (PumpMessages() == -1) return;
    EndProgramIfClosed();
  }
  modeKeys.finishInput = false;
}

void OfferFinishingInput() {
  if (playerSettings.clickFinishesPage != 1) return;
  if (Pressed(FinishInputHeld(), &modeKeys.finishInput)) readingModes.finishingPage = true;
}

// Skip that was running and meets a page not read before says why it stopped; a held skip
// that meets a read page again shows its mark again.
void NoteCharacterDrawn(bool pageStart) {
  readingModes.charsSinceWait += 1;
  if (!pageStart || (!readingModes.skipMode && !readingModes.skipHeld)) return;
  bool wasSkipping = ModeMarkShowsSkip();
  if (readingModes.skipMode && !Skipping()) readingModes.skipMode = false;
  UpdateModeMark();
  if (wasSkipping && PageHoldsSkipBack()) ShowBriefNotice(Notice::kSkipHeldBack);
}
