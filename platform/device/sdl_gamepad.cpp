// The SDL device's gamepads (sdl_gamepad.h). SDL announces the gamepads connected at the
// start as added too, so one path opens them all.
#include "platform/device/sdl_gamepad.h"

namespace kit {

void Gamepads::Open() {
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// The update's events are taken by type, wherever they stand in the queue: an idle wait
// leaves SDL's end-of-poll mark there, after which a poll would see them only next time.
bool Gamepads::Pump(InputState& input, double nowMs) {
  if (!open_ || nowMs - lastReadMs_ < (Connected() ? kGamepadReadMs : kGamepadLookMs)) {
    return false;
  }
  lastReadMs_ = nowMs;
  SDL_GameControllerUpdate();
  bool changed = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1) == 1) {
    changed |= HandleEvent(event, input);
  }
  return changed;
}

void Gamepads::Close() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  held_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

bool Gamepads::HandleEvent(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (controllers_.count(id)) SDL_GameControllerClose(controllers_[id]);
        controllers_[id] = controller;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto found = controllers_.find(event.cdevice.which);
      if (found != controllers_.end()) {
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
      }
      held_.erase(event.cdevice.which);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (event.cbutton.button >= pad::kButtonCount) return true;
      uint32_t bit = uint32_t{1} << event.cbutton.button;
      uint32_t& held = held_[event.cbutton.which];
      held = event.type == SDL_CONTROLLERBUTTONDOWN ? held | bit : held & ~bit;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      uint32_t& held = held_[event.caxis.which];
      held = PadAxisBits(held, event.caxis.axis, event.caxis.value);
      break;
    }
    default: return false;
  }
  Report(input);
  return true;
}

void Gamepads::ForgetHeld() { held_.clear(); }

// Every gamepad together: a button reads held while any gamepad holds it.
void Gamepads::Report(InputState& input) const {
  uint32_t all = 0;
  for (const auto& [id, held] : held_) all |= held;
  SetPadButtons(input, all);
}

}  // namespace kit
