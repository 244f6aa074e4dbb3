// The device behind the kit: the window (or its stand-in), its events, the clock and the
// presenting of the screen. frame.cpp owns the one open device and calls it; there are two
// implementations, the SDL window (device_sdl.cpp) and the headless device of the runner
// and the tests (device_headless.cpp). Also the few hooks by which EndKit and the headless
// session reach the sound, file and trace parts of the kit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/frame.h"
#include "platform/kit.h"
#include "platform/surface.h"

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
};

std::unique_ptr<Device> MakeSdlDevice();

// How the SDL device shows the screen: chosen by measurement (once per machine, kept in
// display.txt), or fixed by tests and benchmarks.
enum class PresentPath;
void SetPresentPath(PresentPath path);
// What the open SDL window shows at (x, y) of its drawable, as 0xRRGGBB; for tests.
bool ReadWindowPixel(int x, int y, uint32_t* rgb);
// The open SDL window (an SDL_Window*), for tests that move it; null when none.
void* OpenSdlWindow();
// The headless device of the session that UseHeadlessDevice started.
std::unique_ptr<Device> MakeHeadlessDevice();
bool HeadlessSelected();   // true while UseHeadlessDevice is in force
int HeadlessNow();         // the session's virtual clock in ms, also between runs
// The session's fixed local time (its clock option) plus the virtual clock; false when
// the session has none, and the real local time counts.
bool HeadlessDateTime(DateTime* out);

Device* CurrentDevice();   // the open device, or null outside InitKit..EndKit (frame.cpp)

// EndKit's releases of the sound and file parts.
void ReleaseAllSounds();   // stops and frees every sound and closes the audio (sound.cpp)
void CloseAllFiles();      // closes every file; unfinished written files are dropped

// The trace's destinations, set by the headless session (trace.cpp).
void StartTrace(const std::string& path, bool toMemory);  // false-y path: no file
void FinishTrace();        // flushes a coalesced volume line and closes the file
void StopTrace();          // FinishTrace, and no more tracing; the memory text stays
std::string TraceText();   // the trace kept in memory

}  // namespace kit
