// Auto mode at the top floor: A or the gamepad's Y switches it, and at each wait its delay
// passes the wait by itself. The mode's state is the base's (engine/reading_modes.h).
#pragma once

#include <cstdint>

// A or Y: auto mode on or off.
void SwitchAuto();

// Auto mode's delay at one wait: 1 s and autoMsPerCharacter for each character drawn
// since the last wait, counted once the wait has begun, no voice plays, nothing is read
// aloud and auto mode is on; screens opened over the wait do not count. While auto mode
// is off the clock is not looked at, so that a wait for input alone lets the headless
// clock pass idle time.
class AutoDelay {
 public:
  AutoDelay();
  // True once the delay has passed; called in every pass of the wait.
  bool Due();
  // Whether the delay ended the wait (Due said true), rather than the reader going on.
  bool Passed() const { return passed_; }

 private:
  void Restart();
  bool restart_ = false;  // auto mode was off, or a voice or speech played: the delay
                          // starts anew
  bool passed_ = false;
  int32_t start_ = 0;
  int32_t openedAtStart_ = 0;
  int32_t delay_ = 0;
};
