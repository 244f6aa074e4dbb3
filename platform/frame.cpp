// The kit's frame: the settings made before InitKit, InitKit and EndKit, the message pump
// with its idle rule, presenting the screen, and every input procedure of the kit. The
// engine calls these; the device (device_sdl.cpp or device_headless.cpp) does the work
// that needs a window or a clock.
#include "platform/frame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/device.h"
#include "platform/kit.h"
#include "platform/raster_blend.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace kit {
namespace {

// What the settings before InitKit chose, and the state of the open kit.
struct Frame {
  DeviceSettings settings;
  std::unique_ptr<Device> device;
  bool workSincePump = true;  // drawing, file or sound work since the last pump
  int lastMs = 0;             // the clock when the device was closed
  ScreenChanges changes;      // drawn on the screen since the last present
  int overlay = -1;           // SetScreenOverlay's picture, laid over each present
  int overlayX = 0, overlayY = 0;
};

Frame frame;

// Alt and the logo keys start the desktop's own shortcuts (Alt+Tab, Alt+Enter): held
// alone they are not the reader's "any input".
bool IsShortcutModifier(int scanCode) {
  return scanCode == 0x38 || scanCode == 0xB8 || scanCode == 0xDB || scanCode == 0xDC;
}

// Whether anything is held; a latched quick press counts as seen.
bool AnyInputHeld() {
  InputState& input = Input();
  input.keys.MarkAllRead();
  input.mouse.MarkAllRead();
  input.pad.MarkAllRead();
  if (input.mouse.Any() || input.pad.Any() || input.otherKeysHeld > 0) return true;
  for (int code = 0; code < 256; ++code) {
    if (input.keys.Held(code) && !IsShortcutModifier(code)) return true;
  }
  return false;
}

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

// A wait for input gives up once the window is gone or its close button was pressed, so
// that nothing waits for input that can no longer come.
bool WaitShouldEnd() {
  return PumpMessages() == -1 || Input().closeRequested;
}

}  // namespace

Device* CurrentDevice() { return frame.device.get(); }

InputState& Input() {
  static InputState input;
  return input;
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
using kit::AnyInputHeld;
using kit::WaitShouldEnd;

// ---- Settings before InitKit ----------------------------------------------------------

void SetGraphicsMode(int width, int height, int colourDepth, int refreshRate) {
  if (width > 0) frame.settings.width = width;
  if (height > 0) frame.settings.height = height;
}
void SetWindowed(int windowed) {}
void SetWaitVSync(int wait) { frame.settings.waitVSync = wait != 0; }
void SetAlwaysRun(int alwaysRun) {}
void ShowMouseCursor(int show) { frame.settings.showCursor = show != 0; }
void SetWindowCaption(const char* caption) {
  frame.settings.caption = caption ? kit::Cp932ToUtf8(caption) : "";
}
void SetHardwareDrawing(int on) {}
void SetPremultipliedGlyphs(int on) {}
void EnableUserClose(int enable) { frame.settings.userClose = enable != 0; }

// ---- InitKit and EndKit -----------------------------------------------------------------

int InitKit() {
  if (frame.device) EndKit();
  std::string error;
  if (!kit::FindDefaultFace(&error, !kit::HeadlessSelected())) {
    std::fprintf(stderr, "horozukimi: %s\n", error.c_str());
    return -1;
  }
  auto device = kit::HeadlessSelected() ? kit::MakeHeadlessDevice() : kit::MakeSdlDevice();
  if (!device->Open(frame.settings)) {
    kit::ReleaseAllFonts();
    return -1;
  }
  frame.device = std::move(device);
  frame.overlay = -1;
  // The window shows its first frame before it needs the pictures the start loads.
  kit::DecodePicturesWhenUsed(!kit::HeadlessSelected());
  Input() = kit::InputState{};
  frame.workSincePump = true;
  kit::CreateScreen(frame.settings.width, frame.settings.height);
  kit::ResetDrawState();
  frame.changes.Clear();
  frame.changes.Add(kit::PixelRect{0, 0, frame.settings.width, frame.settings.height},
                    frame.settings.width, frame.settings.height);
  return 0;
}

void EndKit() {
  if (!frame.device) return;
  frame.lastMs = frame.device->Now();
  kit::ReleaseAllSounds();
  kit::ReleaseAllFonts();
  kit::CloseAllFiles();
  kit::ForgetDecodedPictures();
  kit::DecodePicturesWhenUsed(false);
  // The device goes before the surfaces: the headless device writes its pending
  // screenshots as it closes.
  frame.device->Close();
  frame.device.reset();
  kit::ReleaseAllSurfaces();
}

// ---- Pump, close, focus, flip -----------------------------------------------------------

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

int CloseRequested(int reset) {
  int requested = Input().closeRequested ? 1 : 0;
  if (reset) Input().closeRequested = false;
  return requested;
}

int IsWindowActive() { return Input().active ? 1 : 0; }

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

// ---- Input ------------------------------------------------------------------------------

int IsKeyDown(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return 0;
  return Input().keys.Read(scanCode) ? 1 : 0;
}

int MouseButtons() { return static_cast<int>(Input().mouse.ReadBits(kMouseLeft | kMouseRight)); }

int PadButtons() { return static_cast<int>(Input().pad.ReadBits(~uint32_t{0})); }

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

void ForgetInputPresses() {
  Input().keys.ForgetPresses();
  Input().mouse.ForgetPresses();
  Input().pad.ForgetPresses();
}

int MousePosition(int* x, int* y) {
  if (x) *x = Input().mouseX;
  if (y) *y = Input().mouseY;
  return 0;
}

// Whole notches turned since the last reset; what is left of a notch stays for later.
// The tiny bias keeps sums of fractional wheel steps (0.1 ten times) from falling short.
// However far the wheel is turned, the count saturates at the ends of the int range.
int WheelNotches(int reset) {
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

int Milliseconds() {
  if (frame.device) return frame.device->Now();
  if (kit::HeadlessSelected()) return kit::HeadlessNow();
  return frame.lastMs;
}

int LocalDateTime(DateTime* out) {
  if (!out) return -1;
  if (kit::HeadlessSelected() && kit::HeadlessDateTime(out)) return 0;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return -1;
  *out = DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
  return 0;
}
