// The gamepads of the SDL device: SDL's game controller layer (its built-in mappings and
// those of SDL_GAMECONTROLLERCONFIG), gamepads plugged in and out at any time, each one's
// buttons, left stick and triggers merged into the kit's pad:: bits. The device reads them
// at its own pumps, at most every kGamepadReadMs, and looks for a first one every
// kGamepadLookMs: SDL would otherwise read them and look for new ones at every pump of
// its own, several times for each of ours, and a volume ramp or a short delay pumps every
// millisecond.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/device/input.h"
#include "platform/kit.h"

namespace kit {

// Connected gamepads are read at most this often: the rate at which most gamepads report.
constexpr double kGamepadReadMs = 8;
// With none connected, a gamepad plugged in is looked for this often.
constexpr double kGamepadLookMs = 250;

class Gamepads {
 public:
  // Starts SDL's game controller layer; without it the player simply has no gamepads.
  void Open();
  void Close();
  // Reads the gamepads (and looks for new ones) and takes what changed into input, when
  // kGamepadReadMs (kGamepadLookMs with none connected) have passed since they were last
  // read; true when something changed.
  bool Pump(InputState& input, double nowMs);
  // A gamepad is connected: presses on it do not wake an idle wait, so waits stay short.
  bool Connected() const { return !controllers_.empty(); }
  // Takes a gamepad's event (a gamepad added or removed, a button, an axis) into input;
  // false for any other event.
  bool HandleEvent(const SDL_Event& event, InputState& input);
  // Forgets what is held (the window lost the focus); input is released by the caller.
  void ForgetHeld();

 private:
  void Report(InputState& input) const;

  bool open_ = false;
  double lastReadMs_ = -kGamepadLookMs;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::map<SDL_JoystickID, uint32_t> held_;  // pad:: bits of each gamepad
};

}  // namespace kit
