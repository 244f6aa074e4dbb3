// The reading modes at the top floor: the reader's keys that switch them, their part in
// the click and page waits (reading/waits.cpp) and while text is drawn
// (reading/glyph.cpp). The modes' state is the base's (engine/reading_modes.h).
#pragma once

#include <cstdint>

// First values: no key seen down, no time spent in screens.
void ResetModeKeys();

// Reads the mode keys once: A (gamepad Y) switches auto mode, S switches skip, Tab or the
// gamepad's right trigger held holds skip on, F2 opens the settings page, F5 and F9 save
// and load the quick slot. Skip asked for on a page it may not pass says "未読のため停止"
// instead. Called in every
// pass of the waits while the window is active and with every character drawn at a
// paced speed.
void ReadModeKeys();

// Offers a screen over the reading (the system menu, the backlog, the bare picture, the
// help and settings pages; screen may open it or not): skip holds still meanwhile; when it
// opened, switched skip ends and the time it stayed open does not count towards auto
// mode's delay.
void OpenOverReading(void (*screen)());

// Opens a page of the player's own (the help page, the settings page) over the reading.
// The click that closes it is used up: a pointer it leaves in the strip at the left edge
// (a click outside the settings panel there) opens the system menu only once it has left
// the strip and come back.
void OpenPlayerPage(void (*page)());

// Opens the system menu over the reading when the pointer lies in the strip at the left
// edge. Whether it opened is the pointer's test, never the time the offer took: in the
// window the clock moves while nothing opens.
void OfferSystemMenu();

// Skip at a wait: true when the wait is to be passed at once. The page is presented once
// when present is set (the page waits); input, the system menu (the pointer at the left
// edge) or a page not read before end a switched skip here.
bool SkipPassesWait(bool present);

// Auto mode's delay at one wait: 1 s and autoMsPerCharacter for each character drawn
// since the last wait, counted once the wait has begun, no voice plays and auto mode is
// on; screens opened over the wait do not count. While auto mode is off the clock is not
// looked at, so that a wait for input alone lets the headless clock pass idle time.
class AutoDelay {
 public:
  AutoDelay();
  // True once the delay has passed; called in every pass of the wait.
  bool Due();

 private:
  void Restart();
  bool restart_ = false;  // auto mode was off or a voice played: the delay starts anew
  int32_t start_ = 0;
  int32_t openedAtStart_ = 0;
  int32_t delay_ = 0;
};

// A wait ends (however it ends): the count of characters begins again, a click that
// finished the page is forgotten and a voice replayed in it stops.
class WaitScope {
 public:
  WaitScope() = default;
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

// At a wait's start: the input that finished the page is released before the wait looks
// at input, so that it does not count as passing the wait.
void ReleaseFinishingInput();

// While text is drawn at a paced speed: with the setting on, a click, Return, Space or
// gamepad A pressed now shows the rest of the text up to the next wait at once.
void OfferFinishingInput();

// A character is drawn; at a page's first, a switched skip ends when the page was not
// read before, a held one shows it by its mark, and either says "未読のため停止" when it
// was running until then.
void NoteCharacterDrawn(bool pageStart);
