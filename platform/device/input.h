// The kit's input state (input.cpp): what the device's pump fills (its latch:
// input_latch.h), each pump's start, and the gamepads' buttons and axes read as buttons.
// Shared by the devices and the frame's pump, never seen by the engine.
#pragma once

#include <cstdint>

#include "platform/device/input_latch.h"

namespace kit {

// ---- Input state, filled by the device's pump (input.cpp) -------------------------------
struct InputState {
  LatchedInputs<256> keys;  // by scan code
  LatchedInputs<32> mouse;  // index 0 left, 1 right, above: the others (middle, side)
  LatchedInputs<32> pad;    // the pad:: bits of every gamepad together
  int otherKeysHeld = 0;    // held keys outside the scan-code table
  int mouseX = 400, mouseY = 300;
  double wheel = 0;        // notches not yet read, + away from the reader
  bool active = true;
  bool closeRequested = false;
  bool gone = false;       // the window no longer exists
  bool polled = false;     // the program looked at the input since the last pump
};
InputState& Input();
// Starts a pump of the device: lets latched presses that were read go (input_latch.h).
void BeginInputPump(InputState& input, int nowMs);
// Ends a pump while the window is not active: what came in was not the reader's to see.
void ForgetUnseenInput(InputState& input);
// Sets the gamepad bits to down, all gamepads together, reporting each change.
void SetPadButtons(InputState& input, uint32_t down);
// The pad:: bits of one stick or trigger axis after it moved to value (-32768..32767),
// given the bits before: a direction counts once past half way and until back under a
// third, so a stick resting near a threshold does not flicker.
uint32_t PadAxisBits(uint32_t bits, int axis, int value);

}  // namespace kit
