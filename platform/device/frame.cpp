// The kit's frame: the one open device, the message pump with its idle rule (work.cpp
// notes the work), and presenting the screen's changes (screen_changes.cpp) with the
// overlay. The engine pumps and flips through these; the kit's life opens and closes the
// device; the device (device_sdl.cpp or device_headless.cpp) does the work that needs a
// window or a clock.
#include "platform/device/frame.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/device/input.h"
#include "platform/device/work.h"
#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace kit {
namespace {

// The open device and what the frame knows of the screen and the pumps.
struct Frame {
  std::unique_ptr<Device> device;
  int lastMs = 0;             // the clock when the device was closed
  int overlay = -1;           // SetScreenOverlay's picture, laid over each present
  int overlayX = 0, overlayY = 0;
};

Frame frame;

}  // namespace

Device* CurrentDevice() { return frame.device.get(); }

int LastDeviceMs() { return frame.lastMs; }

bool OpenDevice(std::unique_ptr<Device> device, const DeviceSettings& settings) {
  if (!device->Open(settings)) return false;
  frame.device = std::move(device);
  frame.overlay = -1;
  NoteWork();
  return true;
}

void CloseDevice() {
  if (!frame.device) return;
  frame.device->Close();
  frame.device.reset();
}

void NoteDeviceEnd() {
  if (frame.device) frame.lastMs = frame.device->Now();
}



namespace {

PixelRect OverlayRect() {
  const Surface* overlay = FindSurface(frame.overlay);
  if (!overlay) return PixelRect{};
  return PixelRect{frame.overlayX, frame.overlayY, overlay->width, overlay->height};
}

// Lays the overlay over the screen for one present, then gives the screen its own pixels
// back, so that nothing but the window ever holds the overlay. The draws that wait on the
// screen happen first: the pixels kept and given back are the screen's whole.
void PresentWithOverlay(const Surface& overlay) {
  Surface& screen = Screen();
  FinishPendingDraws(&screen);
  CopyRect r{frame.overlayX, frame.overlayY, 0, 0, overlay.width, overlay.height};
  if (!ClipCopy(&r, screen.width, screen.height, overlay.width, overlay.height)) {
    frame.device->Present(screen, PendingScreenChanges());
    return;
  }
  std::vector<uint32_t> saved(size_t(r.w) * r.h);
  BlendFactors f;
  f.targetAlpha = false;
  for (int y = 0; y < r.h; ++y) {
    uint32_t* row = screen.Row(r.y + y) + r.x;
    std::copy(row, row + r.w, saved.begin() + size_t(y) * r.w);
    BlendSpan(row, overlay.Row(r.sy + y) + r.sx, r.w, SourceKind::kAlpha, f);
  }
  NoteScreenDrawn(PixelRect{r.x, r.y, r.w, r.h});
  frame.device->Present(screen, PendingScreenChanges());
  for (int y = 0; y < r.h; ++y) {
    std::copy(saved.begin() + size_t(y) * r.w, saved.begin() + size_t(y + 1) * r.w,
              screen.Row(r.y + y) + r.x);
  }
}

}  // namespace

void PresentScreen() {
  if (frame.device) {
    const Surface* overlay = FindSurface(frame.overlay);
    if (overlay) {
      PresentWithOverlay(*overlay);
    } else {
      frame.device->Present(Screen(), PendingScreenChanges());
    }
  }
  ClearScreenChanges();
}

}  // namespace kit

using kit::frame;
using kit::Input;

// ---- Pump and flip -----------------------------------------------------------

// A pump that follows another with no work in between is idle: the device gives the CPU
// away for a moment (or the headless clock moves on 1 ms), so a wait loop costs nothing
// while a script load, which pumps once per character, runs at full speed.
int PumpMessages() {
  if (!frame.device) return -1;
  if (!kit::TakeWorkNoted()) frame.device->Idle();
  kit::BeginInputPump(Input(), frame.device->Now());
  frame.device->Pump(Input());
  return Input().gone ? -1 : 0;
}

int PollMessages() {
  kit::NoteWork();
  return PumpMessages();
}

int FlipScreen() {
  if (!frame.device) return -1;
  kit::PresentScreen();
  return 0;
}

// Where the overlay was and where it goes are shown anew at the next present.
int SetScreenOverlay(int pic, int x, int y) {
  if (!frame.device) return -1;
  kit::NoteScreenDrawn(kit::OverlayRect());
  frame.overlay = kit::FindSurface(pic) ? pic : -1;
  frame.overlayX = x;
  frame.overlayY = y;
  kit::NoteScreenDrawn(kit::OverlayRect());
  return frame.overlay == -1 && pic != -1 ? -1 : 0;
}
