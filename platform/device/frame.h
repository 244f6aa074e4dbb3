// The frame (frame.cpp): the one open device, the work done since the last pump, what
// changed on the screen since the last present and presenting; and the input state the
// device's pump fills (input.cpp; its latch: input_latch.h). Shared by the drawing code,
// the loaders, the sounds, the devices and the kit's life, never seen by the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/input_latch.h"

namespace kit {

// ---- What changed on the screen since the last present ----------------------------------
// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect& o) const {
    return x == o.x && y == o.y && w == o.w && h == o.h;
  }
};

// The parts of the screen drawn on since they were last shown: a few rectangles, merged
// into one bounding box when there would be more than kMostRects.
class ScreenChanges {
 public:
  static constexpr size_t kMostRects = 4;
  // Adds a rectangle, clipped to a screen of the given size.
  void Add(PixelRect rect, int screenW, int screenH);
  void Add(const ScreenChanges& other, int screenW, int screenH);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }

 private:
  std::vector<PixelRect> rects_;
};

// ---- The open device -------------------------------------------------------------------
class Device;
struct DeviceSettings;
Device* CurrentDevice();   // the open device, or null outside InitKit..EndKit
// Opens the device for InitKit and makes it the current one; false when it cannot open.
bool OpenDevice(std::unique_ptr<Device> device, const DeviceSettings& settings);
void NoteDeviceEnd();      // EndKit: the clock's last reading, kept for Milliseconds
void CloseDevice();        // EndKit: closes the device; no device is open after
int LastDeviceMs();        // the clock when the device was last closed
// InitKit: the whole screen counts as changed, for the first present.
void NoteWholeScreenChanged(int width, int height);

// ---- Work, presenting and the idle rule ------------------------------------------------
void NoteWork();           // drawing, file or sound work happened since the last pump
void NoteScreenDrawn(const PixelRect& changed);  // the screen changed there
// NoteWork; the rectangle of the draw target that changed counts as drawn when the target
// is the screen; then a present when the target is the front buffer.
void AfterDraw(const PixelRect& changed);
void AfterDraw();          // the same for a change of the whole target
void PresentScreen();      // copies the screen to the device; counts a frame
const ScreenChanges& PendingScreenChanges();  // drawn since the last present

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
};
InputState& Input();
// Starts a pump of the device: lets latched presses that were read go (input_latch.h).
void BeginInputPump(InputState& input, int nowMs);
// Sets the gamepad bits to down, all gamepads together, reporting each change.
void SetPadButtons(InputState& input, uint32_t down);
// The pad:: bits of one stick or trigger axis after it moved to value (-32768..32767),
// given the bits before: a direction counts once past half way and until back under a
// third, so a stick resting near a threshold does not flicker.
uint32_t PadAxisBits(uint32_t bits, int axis, int value);

}  // namespace kit
