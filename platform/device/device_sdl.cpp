// The SDL device: the real window of the player. The window is resizable and goes
// fullscreen (desktop size, no mode change) with F11 or Alt+Enter; the 800x600 screen is
// shown scaled to fit with its aspect kept and black bars, and the pointer is mapped back
// to screen coordinates, so the engine never sees the window's size. Presents show only
// what changed, nothing at all while the window is hidden, and keep the display's pace on
// a timer; an idle pump sleeps until an event or the next refresh. Keys are reported by
// the keyboard's scan codes (the kit's scan table); keys and buttons outside it still
// count as "any input". Gamepads come through SDL's game controller layer. The window's
// size and fullscreen choice, and the way of presenting measured on this machine, are
// kept in display.txt in the writable folder.
#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/device_sdl.h"
#include "platform/device/frame.h"
#include "platform/device/input.h"
#include "platform/device/present_log.h"
#include "platform/device/sdl_gamepad.h"
#include "platform/device/sdl_present.h"
#include "platform/device/window_fit.h"
#include "platform/files/file_writer.h"
#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"
#include "platform/sdl_scan_codes.h"

namespace kit {
namespace {

// The mouse button's place in the kit's mouse inputs: left 0, right 1, the others above.
int ButtonIndex(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 0;
  if (button == SDL_BUTTON_RIGHT) return 1;
  return 2 + button % 30;
}

const char kDisplayFile[] = "display.txt";
constexpr double kDefaultRefreshHz = 60;
// Idle pumps within this time of the last busy one wake every millisecond, so that a
// short Delay ends on time; after it they sleep until the next refresh or an event.
constexpr double kShortIdleMs = 100;
// A program that has drawn, loaded and played nothing, and had no event, for this long is
// waiting for the reader: its idle pumps, and presents with nothing to show, then sleep
// this many refreshes at a time. Input, a window event or the end of a sound wakes it at
// once; a gamepad does not wake it, so while one is connected the pumps keep the refresh
// pace. After an event the pumps keep the refresh pace again, so that a wait loop, which
// looks at the held buttons only after some of its pumps, sees a press before its release.
constexpr double kLongIdleMs = 1000;
constexpr int kLongIdleRefreshes = 6;

PresentPath chosenPath = PresentPath::kMeasure;

// The file is a few short lines; what lies past its first few kilobytes is not read.
DisplaySettings ReadDisplaySettings() {
  Stream in = OpenFileStream(kDisplayFile);
  if (!in) return DisplaySettings{};
  char text[4096];
  size_t size = SDL_RWread(in.get(), text, 1, sizeof text);
  return ParseDisplaySettings(std::string(text, size));
}

// Written through the kit's one writer, like every file of the player.
void WriteDisplaySettings(const DisplaySettings& settings) {
  std::string text = FormatDisplaySettings(settings);
  int file = CreateWriteFile(kDisplayFile);
  if (file < 0) return;
  if (WriteFileBytes(file, text.data(), static_cast<int>(text.size())) < 0) {
    DiscardWriteFile(file);
    return;
  }
  CloseWriteFile(file);
}

// What a measurement of the ways of presenting holds for: the video driver and display.
std::string DisplayKey() {
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(0, &bounds);
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* name = SDL_GetDisplayName(0);
  return std::string(driver ? driver : "?") + " " + std::to_string(bounds.w) + "x" +
         std::to_string(bounds.h) + " " + (name ? name : "?");
}

double NowMs() { return SDL_GetPerformanceCounter() * 1e3 / SDL_GetPerformanceFrequency(); }

bool IsFullscreenShortcut(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_F11) return true;
  bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
}

class SdlDevice;
SdlDevice* openDevice = nullptr;

class SdlDevice : public Device {
 public:
  bool Open(const DeviceSettings& settings) override;
  void Close() override;
  void Pump(InputState& input) override;
  void Idle() override;
  void Present(const Surface& screen, const ScreenChanges& changed) override;
  int Now() override { return static_cast<int>(SDL_GetTicks64() - startTicks_); }
  bool PlaysSound() override { return true; }
  void Wait(int ms) override { SDL_Delay(ms > 0 ? ms : 0); }
  void SetClipboard(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }

  WindowOutput* Output() { return output_.get(); }
  SDL_Window* Window() { return window_; }

 private:
  PresentPath ChoosePresentPath();
  bool OpenWindow(const std::string& caption);
  bool OpenOutput(PresentPath path);
  void HandleEvent(const SDL_Event& event, InputState& input);
  void HandleKey(const SDL_KeyboardEvent& key, InputState& input);
  void HandleButton(const SDL_MouseButtonEvent& button, InputState& input);
  void HandleWindowEvent(const SDL_WindowEvent& event, InputState& input);
  void ReleaseEverything(InputState& input);
  void RequestClose(InputState& input);
  void ToggleFullscreen();
  bool Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  void UpdateMouse(InputState& input);
  void WaitForEvent();
  int IdleTimeoutMs(double now) const;
  bool WaitingForReader(double now) const {
    return now - std::max(lastBusyMs_, lastEventMs_) >= kLongIdleMs;
  }
  void WaitForRefresh();
  void WaitForEventOrLaterRefresh();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowOutput> output_;
  DisplaySettings display_, displayAsRead_;
  int screenW_ = 800, screenH_ = 600;
  bool userClose_ = true;
  bool paced_ = true;            // presents keep the display's pace (SetWaitVSync)
  Uint64 startTicks_ = 0;
  // Presenting: what was drawn but not shown yet, and whether the window needs all of it.
  ScreenChanges unshown_;
  bool visible_ = true;
  bool showAll_ = true;
  bool shownOnce_ = false;  // a first frame was shown: there is something to show again
  // Pacing: the refresh period, the time of the last refresh a present kept, and of the
  // last pump that followed work.
  double refreshMs_ = 1000 / kDefaultRefreshHz;
  double lastRefreshMs_ = 0;
  double lastBusyMs_ = 0;
  double lastEventMs_ = 0;
  bool idledBeforePump_ = false;
  std::bitset<SDL_NUM_SCANCODES> otherKeys_;  // held keys outside the scan table
  Gamepads gamepads_;
  PresentLog log_;
};

bool SdlDevice::Open(const DeviceSettings& settings) {
  // The player reads keys, never typed text: the input method X opens with the video needs
  // no compose table, which X would otherwise parse for the locale (thousands of lines, a
  // fifth of the time to the first frame). A table the reader chose is left alone.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "horozukimi: cannot start the video: %s\n", SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to drawing off screen, which would leave the reader
  // with a program and no window; that driver is only taken when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "offscreen") == 0 && !SDL_getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "horozukimi: no display to open the window on (is DISPLAY set?)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // The window's own surface is written by us, never through a hidden renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  screenW_ = settings.width;
  screenH_ = settings.height;
  userClose_ = settings.userClose;
  paced_ = settings.waitVSync;
  display_ = displayAsRead_ = ReadDisplaySettings();
  PresentPath path = ChoosePresentPath();
  if (!OpenWindow(settings.caption) || !OpenOutput(path)) {
    std::fprintf(stderr, "horozukimi: cannot open the window: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_ShowWindow(window_);
  SDL_ShowCursor(settings.showCursor ? SDL_ENABLE : SDL_DISABLE);
  gamepads_.Open();
  startTicks_ = SDL_GetTicks64();
  lastRefreshMs_ = lastBusyMs_ = lastEventMs_ = NowMs();
  if (const char* path = SDL_getenv("HOROZUKIMI_PRESENT_LOG")) log_.path = path;
  log_.stretchStartMs = lastRefreshMs_;
  openDevice = this;
  return true;
}

// The way of presenting measured for this display before, or measured now.
PresentPath SdlDevice::ChoosePresentPath() {
  if (chosenPath != PresentPath::kMeasure) return chosenPath;
  std::string key = DisplayKey();
  if (display_.presentFor == key) {
    return display_.present == "surface" ? PresentPath::kSurface : PresentPath::kRenderer;
  }
  PresentCosts costs;
  PresentPath path = MeasurePresentPaths(screenW_, screenH_, &costs);
  display_.present = path == PresentPath::kSurface ? "surface" : "renderer";
  display_.presentFor = key;
  return path;
}

// The remembered window when it still fits the desktop, else the largest whole multiple
// of the screen that fits; opened hidden until it can show something.
bool SdlDevice::OpenWindow(const std::string& caption) {
  SDL_Rect usable{0, 0, screenW_, screenH_};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = FirstWindowScale(screenW_, screenH_, usable.w, usable.h);
  int w = screenW_ * scale, h = screenH_ * scale;
  if (display_.windowW > 0 && display_.windowW <= usable.w && display_.windowH <= usable.h) {
    w = display_.windowW;
    h = display_.windowH;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, screenW_ / 4, screenH_ / 4);
  if (display_.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshMs_ = 1000.0 / mode.refresh_rate;
  }
  return true;
}

bool SdlDevice::OpenOutput(PresentPath path) {
  if (path == PresentPath::kRenderer) {
    output_ = MakeRendererOutput(window_, screenW_, screenH_, paced_, refreshMs_);
  }
  if (!output_) output_ = MakeSurfaceOutput(window_, screenW_, screenH_);
  return output_ != nullptr;
}

void SdlDevice::Close() {
  if (openDevice == this) openDevice = nullptr;
  if (window_ && !(display_ == displayAsRead_)) WriteDisplaySettings(display_);
  log_.Write();
  gamepads_.Close();
  output_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last part of SDL to go also releases what SDL keeps for the whole process (its
  // session bus connection among others); InitKit starts it again when needed.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// ---- Events -----------------------------------------------------------------------------

void SdlDevice::Pump(InputState& input) {
  if (!idledBeforePump_) lastBusyMs_ = NowMs();
  idledBeforePump_ = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    HandleEvent(event, input);
    lastEventMs_ = NowMs();
  }
  if (gamepads_.Pump(input, NowMs())) lastEventMs_ = NowMs();
  UpdateMouse(input);
  // A window resized or exposed while the program waits without presenting (a page
  // wait) shows its last frame again at once.
  if (showAll_ && visible_ && shownOnce_) {
    output_->ShowAgain();
    showAll_ = false;
  }
}

// Sleeps until an event arrives or, once the program has been idle for a while, until
// the next refresh: a waiting program wakes about as often as the display refreshes.
void SdlDevice::Idle() {
  idledBeforePump_ = true;
  WaitForEvent();
}

void SdlDevice::WaitForEvent() {
  double now = NowMs();
  SDL_WaitEventTimeout(nullptr, IdleTimeoutMs(now));
  log_.Waited(now, NowMs());
}

// A millisecond just after work, so that a short Delay ends on time; then until the next
// refresh; and once the program waits for the reader, a few refreshes.
int SdlDevice::IdleTimeoutMs(double now) const {
  double idleMs = now - lastBusyMs_;
  if (idleMs < kShortIdleMs) return 1;
  double timeout = refreshMs_ - std::fmod(std::max(now - lastRefreshMs_, 0.0), refreshMs_);
  if (WaitingForReader(now) && !gamepads_.Connected()) {
    timeout += refreshMs_ * (kLongIdleRefreshes - 1);
  }
  return std::max(1, static_cast<int>(std::ceil(timeout)));
}

// With user close disabled the close button (and a quit request of the session) only
// raises the flag the program looks for; otherwise the window goes at once.
void SdlDevice::RequestClose(InputState& input) {
  if (!userClose_) {
    input.closeRequested = true;
    return;
  }
  if (window_) SDL_HideWindow(window_);
  input.gone = true;
}

void SdlDevice::HandleEvent(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_QUIT: RequestClose(input); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window, input); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key, input); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleButton(event.button, input); break;
    case SDL_MOUSEWHEEL: {
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.wheel += notches;
      break;
    }
    default: gamepads_.HandleEvent(event, input); break;
  }
}

// F11 and Alt+Enter only switch fullscreen. Keys of the scan table are the engine's;
// the others are only counted, so that any key ends a wait for any input.
void SdlDevice::HandleKey(const SDL_KeyboardEvent& key, InputState& input) {
  bool down = key.type == SDL_KEYDOWN;
  if (IsFullscreenShortcut(key.keysym)) {
    if (down && !key.repeat) ToggleFullscreen();
    return;
  }
  int code = ScanCodeOf(key.keysym.scancode);
  if (code != 0) {
    input.keys.Set(code, down);
    return;
  }
  int other = key.keysym.scancode;
  if (other < 0 || other >= SDL_NUM_SCANCODES || otherKeys_[other] == down) return;
  otherKeys_[other] = down;
  input.otherKeysHeld += down ? 1 : -1;
}

void SdlDevice::HandleButton(const SDL_MouseButtonEvent& button, InputState& input) {
  input.mouse.Set(ButtonIndex(button.button), button.type == SDL_MOUSEBUTTONDOWN);
}

// Keys and buttons released while another window has the focus never reach us.
void SdlDevice::ReleaseEverything(InputState& input) {
  input.keys.ReleaseAll();
  input.mouse.ReleaseAll();
  input.pad.ReleaseAll();
  input.otherKeysHeld = 0;
  otherKeys_.reset();
  gamepads_.ForgetHeld();
}

void SdlDevice::HandleWindowEvent(const SDL_WindowEvent& event, InputState& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestClose(input); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: input.active = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input.active = false;
      ReleaseEverything(input);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      visible_ = true;
      showAll_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      showAll_ = true;
      Uint32 flags = SDL_GetWindowFlags(window_);
      if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
        display_.windowW = event.data1;
        display_.windowH = event.data2;
      }
      break;
    }
    default: break;
  }
}

// Desktop fullscreen and back; SDL gives the window its earlier size again.
void SdlDevice::ToggleFullscreen() {
  bool on = !Fullscreen();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  display_.fullscreen = on;
  showAll_ = true;
}

// The pointer in screen coordinates, wherever it is: inside the window SDL knows its
// position exactly; outside, it is the desktop position minus the window's.
void SdlDevice::UpdateMouse(InputState& input) {
  if (!window_) return;
  PointerReading reading;
  reading.overWindow = SDL_GetMouseFocus() == window_;
  if (reading.overWindow) {
    SDL_GetMouseState(&reading.x, &reading.y);
  } else {
    SDL_GetGlobalMouseState(&reading.x, &reading.y);
    SDL_GetWindowPosition(window_, &reading.windowX, &reading.windowY);
  }
  SDL_GetWindowSize(window_, &reading.windowW, &reading.windowH);
  output_->DrawableSize(&reading.drawableW, &reading.drawableH);
  reading.clampToPicture = Fullscreen();
  PointerOnScreen(reading, screenW_, screenH_, &input.mouseX, &input.mouseY);
}

// ---- Presenting -------------------------------------------------------------------------

// Waits for the next refresh on the timer. A present that comes late keeps the beat when
// it is less than a refresh late, and starts a new one otherwise.
void SdlDevice::WaitForRefresh() {
  if (!paced_) return;
  double now = NowMs();
  double due = lastRefreshMs_ + refreshMs_;
  if (now < due) {
    SDL_Delay(static_cast<Uint32>(due - now));
    lastRefreshMs_ = due;
  } else {
    lastRefreshMs_ = now - due > refreshMs_ ? now : due;
  }
}

// A present with nothing to show while the program waits for the reader: sleeps a few
// refreshes or until an event, then goes on at the refresh it woke in.
void SdlDevice::WaitForEventOrLaterRefresh() {
  WaitForEvent();
  double passed = std::max(NowMs() - lastRefreshMs_, 0.0);
  lastRefreshMs_ += std::floor(passed / refreshMs_) * refreshMs_;
}

// Shows what was drawn since the last present, all of it after the window was resized,
// exposed or restored, and nothing while it is hidden: then, and when nothing was drawn,
// the present only keeps the pace. A renderer whose presents wait for the refresh
// themselves sets the beat.
void SdlDevice::Present(const Surface& screen, const ScreenChanges& changed) {
  if (!output_ || screen.pixels.empty()) return;
  FinishPendingDraws(&screen);
  double startMs = NowMs();
  unshown_.Add(changed, screen.width, screen.height);
  bool show = visible_ && (showAll_ || !unshown_.Empty());
  bool vsync = show && paced_ && output_->WaitsForRefresh();
  if (!show && paced_ && WaitingForReader(NowMs())) {
    WaitForEventOrLaterRefresh();
  } else if (!vsync) {
    WaitForRefresh();
  }
  log_.Note(show, startMs, NowMs());
  if (!show) return;
  output_->Show(screen, unshown_, showAll_ || !shownOnce_);
  unshown_.Clear();
  showAll_ = false;
  shownOnce_ = true;
  if (vsync) lastRefreshMs_ = NowMs();
}

}  // namespace

std::unique_ptr<Device> MakeSdlDevice() { return std::make_unique<SdlDevice>(); }

void SetPresentPath(PresentPath path) { chosenPath = path; }

bool ReadWindowPixel(int x, int y, uint32_t* rgb) {
  return openDevice && openDevice->Output() && openDevice->Output()->ReadPixel(x, y, rgb);
}

void* OpenSdlWindow() { return openDevice ? openDevice->Window() : nullptr; }

}  // namespace kit
