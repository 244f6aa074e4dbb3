// The kit's input state between the devices and the latch: each pump's start, the buttons
// of all gamepads together, and a gamepad's stick and triggers read as buttons. The input
// procedures the engine calls are in frame.cpp.
#include <SDL_gamecontroller.h>

#include "platform/frame.h"
#include "platform/kit.h"

namespace kit {
namespace {

// A stick direction or a trigger counts once past half way, and until back under a third.
constexpr int kAxisPressAt = 16384;
constexpr int kAxisReleaseBelow = 10923;

// The bits a value of the axis sets, given the axis's bits before: (negative, positive).
uint32_t UpdateDirection(uint32_t bits, uint32_t negative, uint32_t positive, int value) {
  auto held = [&](uint32_t bit, int toward) {
    int reach = value * toward;
    bool wasHeld = (bits & bit) != 0;
    return bit != 0 && (reach >= kAxisPressAt || (wasHeld && reach >= kAxisReleaseBelow));
  };
  uint32_t now = bits & ~(negative | positive);
  if (held(negative, -1)) now |= negative;
  if (held(positive, 1)) now |= positive;
  return now;
}

}  // namespace

void BeginInputPump(InputState& input, int nowMs) {
  input.keys.BeginPump(nowMs);
  input.mouse.BeginPump(nowMs);
  input.pad.BeginPump(nowMs);
}

void SetPadButtons(InputState& input, uint32_t down) {
  uint32_t changed = down ^ input.pad.DownBits();
  for (int i = 0; i < 32; ++i) {
    if (changed >> i & 1) input.pad.Set(i, (down >> i & 1) != 0);
  }
}

// The left stick's two axes and the triggers; the right stick names nothing.
uint32_t PadAxisBits(uint32_t bits, int axis, int value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return UpdateDirection(bits, pad::kStickLeft, pad::kStickRight, value);
    case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
      return UpdateDirection(bits, pad::kStickUp, pad::kStickDown, value);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return UpdateDirection(bits, 0, pad::kLeftTrigger, value);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return UpdateDirection(bits, 0, pad::kRightTrigger, value);
    default: return bits;
  }
}

}  // namespace kit
