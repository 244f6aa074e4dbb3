// The kit's frame: the one open device, the message pump with its idle rule, the work
// noted since the last pump, and presenting the screen with what changed on it and the
// overlay. The engine pumps and flips through these; the kit's life opens and closes the
// device; the device (device_sdl.cpp or device_headless.cpp) does the work that needs a
// window or a clock.
#include "platform/device/frame.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/surface.h"

namespace kit {
namespace {

// The open device and what the frame knows of the screen and the pumps.
struct Frame {
  std::unique_ptr<Device> device;
  bool workSincePump = true;  // drawing, file or sound work since the last pump
  int lastMs = 0;             // the clock when the device was closed
  ScreenChanges changes;      // drawn on the screen since the last present
  int overlay = -1;           // SetScreenOverlay's picture, laid over each present
  int overlayX = 0, overlayY = 0;
};

Frame frame;

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

Device* CurrentDevice() { return frame.device.get(); }

int LastDeviceMs() { return frame.lastMs; }

bool OpenDevice(std::unique_ptr<Device> device, const DeviceSettings& settings) {
  if (!device->Open(settings)) return false;
  frame.device = std::move(device);
  frame.overlay = -1;
  frame.workSincePump = true;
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

void NoteWholeScreenChanged(int width, int height) {
  frame.changes.Clear();
  frame.changes.Add(PixelRect{0, 0, width, height}, width, height);
}

// A rectangle that touches one already there grows it; with too many, all become one.
void ScreenChanges::Add(PixelRect r, int screenW, int screenH) {
  int x2 = std::min(r.x + r.w, screenW), y2 = std::min(r.y + r.h, screenH);
  r.x = std::max(r.x, 0);
  r.y = std::max(r.y, 0);
  r.w = x2 - r.x;
  r.h = y2 - r.y;
  if (r.Empty()) return;
  for (;;) {
    auto touching = std::find_if(rects_.begin(), rects_.end(),
                                 [&](const PixelRect& old) { return Overlaps(old, r); });
    if (touching == rects_.end()) break;
    r = Bounds(r, *touching);
    rects_.erase(touching);
  }
  rects_.push_back(r);
  if (rects_.size() > kMostRects) {
    PixelRect all = rects_.front();
    for (const PixelRect& each : rects_) all = Bounds(all, each);
    rects_.assign(1, all);
  }
}

void ScreenChanges::Add(const ScreenChanges& other, int screenW, int screenH) {
  for (const PixelRect& r : other.rects_) Add(r, screenW, screenH);
}

void NoteWork() { frame.workSincePump = true; }

void NoteScreenDrawn(const PixelRect& changed) {
  frame.changes.Add(changed, Screen().width, Screen().height);
}

void AfterDraw(const PixelRect& changed) {
  NoteWork();
  int target = CurrentTarget();
  if (target != kBackBuffer && target != kFrontBuffer) return;
  NoteScreenDrawn(changed);
  if (target == kFrontBuffer) PresentScreen();
}

void AfterDraw() { AfterDraw(PixelRect{0, 0, Screen().width, Screen().height}); }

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
    frame.device->Present(screen, frame.changes);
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
  frame.changes.Add(PixelRect{r.x, r.y, r.w, r.h}, screen.width, screen.height);
  frame.device->Present(screen, frame.changes);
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
      frame.device->Present(Screen(), frame.changes);
    }
  }
  frame.changes.Clear();
}

const ScreenChanges& PendingScreenChanges() { return frame.changes; }

}  // namespace kit

using kit::frame;
using kit::Input;

// ---- Pump and flip -----------------------------------------------------------

// A pump that follows another with no work in between is idle: the device gives the CPU
// away for a moment (or the headless clock moves on 1 ms), so a wait loop costs nothing
// while a script load, which pumps once per character, runs at full speed.
int PumpMessages() {
  if (!frame.device) return -1;
  if (!frame.workSincePump) frame.device->Idle();
  frame.workSincePump = false;
  kit::BeginInputPump(Input(), frame.device->Now());
  frame.device->Pump(Input());
  return Input().gone ? -1 : 0;
}

int PollMessages() {
  frame.workSincePump = true;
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
