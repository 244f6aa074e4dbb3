// The kit's input: the input state the device's pump fills and each pump's start, the
// buttons of all gamepads together, a gamepad's stick and triggers read as buttons, and
// every input procedure the engine calls (keys, buttons, pointer, wheel, the waits for any
// input, the close button and focus).
#include <SDL_gamecontroller.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/device/input.h"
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

// A wait for input gives up once the window is gone or its close button was pressed, so
// that nothing waits for input that can no longer come.
bool WaitShouldEnd() {
  return PumpMessages() == -1 || Input().closeRequested;
}

// Whether anything is held; a latched quick press counts as seen. Alt and the logo keys
// start the desktop's own shortcuts: held alone they are not the reader's "any input".
bool AnyInputHeld() {
  InputState& input = Input();
  input.polled = true;
  input.keys.MarkAllRead();
  input.mouse.MarkAllRead();
  input.pad.MarkAllRead();
  if (input.mouse.Any() || input.pad.Any() || input.otherKeysHeld > 0) return true;
  for (int code = 0; code < 256; ++code) {
    if (input.keys.Held(code) && !scan::IsDesktopModifier(code)) return true;
  }
  return false;
}

}  // namespace

InputState& Input() {
  static InputState input;
  return input;
}


void BeginInputPump(InputState& input, int nowMs) {
  input.keys.BeginPump(nowMs);
  input.mouse.BeginPump(nowMs);
  input.pad.BeginPump(nowMs);
}

void ForgetUnseenInput(InputState& input) {
  input.keys.ForgetUnseen();
  input.mouse.ForgetUnseen();
  input.pad.ForgetUnseen();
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

using kit::Input;
using kit::AnyInputHeld;
using kit::WaitShouldEnd;

int CloseRequested(int reset) {
  int requested = Input().closeRequested ? 1 : 0;
  if (reset) Input().closeRequested = false;
  return requested;
}

int IsWindowActive() { return Input().active ? 1 : 0; }

// ---- Input ------------------------------------------------------------------------------

int IsKeyDown(int scanCode) {
  Input().polled = true;
  if (scanCode < 0 || scanCode > 255) return 0;
  return Input().keys.Read(scanCode) ? 1 : 0;
}

int PeekKeyDown(int scanCode) {
  Input().polled = true;
  return Input().keys.Held(scanCode) ? 1 : 0;
}

int MouseButtons() {
  Input().polled = true;
  return static_cast<int>(Input().mouse.ReadBits(kMouseLeft | kMouseRight));
}

int PadButtons() {
  Input().polled = true;
  return static_cast<int>(Input().pad.ReadBits(~uint32_t{0}));
}

int MouseButtonsFor(int acted) {
  return static_cast<int>(Input().mouse.ReadBits(kMouseLeft | kMouseRight, acted));
}

int PadButtonsFor(int acted) {
  return static_cast<int>(Input().pad.ReadBits(~uint32_t{0}, static_cast<uint32_t>(acted)));
}

int TakeKeyPress(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return 0;
  return Input().keys.TakePress(scanCode) ? 1 : 0;
}

int TakePadPress(int buttons) {
  return Input().pad.TakePresses(static_cast<uint32_t>(buttons)) ? 1 : 0;
}

int TakeMousePress(int buttons) {
  return Input().mouse.TakePresses(static_cast<uint32_t>(buttons)) ? 1 : 0;
}

int TakeAnyPress() {
  kit::InputState& input = Input();
  bool any = input.mouse.TakePresses(~uint32_t{0}) | input.pad.TakePresses(~uint32_t{0});
  for (int code = 0; code < 256; ++code) {
    if (input.keys.TakePress(code) && !scan::IsDesktopModifier(code)) any = true;
  }
  return any ? 1 : 0;
}

int PeekMousePress(int buttons) {
  return Input().mouse.AnyPressed(static_cast<uint32_t>(buttons)) ? 1 : 0;
}

void LatchPendingPresses() {
  Input().keys.LatchPendingPresses();
  Input().mouse.LatchPendingPresses();
  Input().pad.LatchPendingPresses();
}

void ForgetInputPresses() {
  Input().keys.ForgetPresses();
  Input().mouse.ForgetPresses();
  Input().pad.ForgetPresses();
}

int MousePosition(int* x, int* y) {
  Input().polled = true;
  if (x) *x = Input().mouseX;
  if (y) *y = Input().mouseY;
  return 0;
}

// Whole notches turned since the last reset; what is left of a notch stays for later.
// The tiny bias keeps sums of fractional wheel steps (0.1 ten times) from falling short.
// However far the wheel is turned, the count saturates at the ends of the int range.
int WheelNotches(int reset) {
  Input().polled = true;
  double& wheel = Input().wheel;
  wheel = std::clamp<double>(wheel, INT_MIN, INT_MAX);
  double whole = std::trunc(wheel + std::copysign(1e-9, wheel));
  if (reset) wheel -= whole;
  return static_cast<int>(whole);
}

namespace {

// All input released, then any pressed; -1 as soon as the wait is to end early.
int WaitReleaseThenPress(bool (*endsEarly)()) {
  while (AnyInputHeld()) {
    if (endsEarly()) return -1;
  }
  while (!AnyInputHeld()) {
    if (endsEarly()) return -1;
  }
  return 0;
}

bool WindowGone() { return PumpMessages() == -1; }

}  // namespace

int WaitAnyInput() { return WaitReleaseThenPress(WaitShouldEnd); }

int WaitAnyInputOnly() { return WaitReleaseThenPress(WindowGone); }
