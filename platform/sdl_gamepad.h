// The gamepads of the SDL device: SDL's game controller layer (its built-in mappings and
// those of SDL_GAMECONTROLLERCONFIG), gamepads plugged in and out at any time, each one's
// buttons, left stick and triggers merged into the kit's pad:: bits.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/frame.h"
#include "platform/kit.h"

namespace kit {

class Gamepads {
 public:
  // Starts SDL's game controller layer; without it the player simply has no gamepads.
  void Open();
  void Close();
  // Takes a gamepad's event (a gamepad added or removed, a button, an axis) into input;
  // false for any other event.
  bool HandleEvent(const SDL_Event& event, InputState& input);
  // Forgets what is held (the window lost the focus); input is released by the caller.
  void ForgetHeld();

 private:
  void Report(InputState& input) const;

  bool open_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::map<SDL_JoystickID, uint32_t> held_;  // pad:: bits of each gamepad
};

}  // namespace kit
