// The device behind the kit: the window (or its stand-in), its events, the clock and the
// presenting of the screen. frame.cpp owns the one open device and calls it; there are two
// implementations, the SDL window (device_sdl.cpp) and the headless device of the runner
// and the tests (device_headless.cpp).
#pragma once

#include <memory>
#include <string>

#include "platform/device/input.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace kit {

// The settings made before InitKit that a device needs when it opens.
struct DeviceSettings {
  int width = 800, height = 600;
  std::string caption;
  bool waitVSync = true;
  bool showCursor = true;
  bool userClose = true;    // false: the close button only raises closeRequested
};

class Device {
 public:
  virtual ~Device() = default;
  // Opens the window (or the headless stand-in); false when that is impossible.
  virtual bool Open(const DeviceSettings& settings) = 0;
  // Closes the window. Called once, by EndKit.
  virtual void Close() = 0;
  // Moves the pending events into the input state. Called by PumpMessages.
  virtual void Pump(InputState& input) = 0;
  // A pump with no work since the previous one: give the CPU away until an event comes,
  // for 1 ms at first (short delays end on time), later until the next refresh.
  virtual void Idle() = 0;
  // A pump that follows work (drawing, file or sound work): the headless clock starts
  // looking anew for idle stretches it may pass at once.
  virtual void Worked() {}
  // Shows the screen buffer, of which only the changed parts differ from what was shown
  // last; waits for the display's next refresh when asked to.
  virtual void Present(const Surface& screen, const ScreenChanges& changed) = 0;
  // Milliseconds of the device's clock.
  virtual int Now() = 0;
  // True when sounds really play; false on the headless device, where a sound's playing
  // state follows the clock and a waiting sound lets its length pass (Wait).
  virtual bool PlaysSound() = 0;
  // Lets ms of device time pass without presenting (the headless wait for a sound).
  virtual void Wait(int ms) = 0;
  // Puts UTF-8 text on the clipboard (CopyTextToClipboard).
  virtual void SetClipboard(const std::string& utf8) = 0;
};

}  // namespace kit
