// The SDL device: the real window of the player. The screen buffer is uploaded to one
// streaming texture and presented with vsync; keys are reported by the keyboard's scan
// codes (the kit's scan table), the mouse by its true position relative to the client
// area, also outside the window; the close button only raises a flag when the program
// asked for that.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/device.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
namespace {

struct ScanPair {
  SDL_Scancode sdl;
  int code;
};

// SDL scancodes (USB usage ids) to the keyboard scan codes the engine names keys by.
const ScanPair kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};

int ScanCodeOf(SDL_Scancode sdl) {
  for (const ScanPair& pair : kScanCodes) {
    if (pair.sdl == sdl) return pair.code;
  }
  return 0;
}

int ButtonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return kMouseLeft;
  if (button == SDL_BUTTON_RIGHT) return kMouseRight;
  return 0;
}

class SdlDevice : public Device {
 public:
  bool Open(const DeviceSettings& settings) override;
  void Close() override;
  void Pump(InputState& input) override;
  void Idle() override { SDL_Delay(1); }
  void Present(const Surface& screen) override;
  int Now() override { return static_cast<int>(SDL_GetTicks64() - startTicks_); }
  bool PlaysSound() override { return true; }
  void Wait(int ms) override { SDL_Delay(ms > 0 ? ms : 0); }

 private:
  void HandleEvent(const SDL_Event& event, InputState& input);
  void HandleWindowEvent(const SDL_WindowEvent& event, InputState& input);
  void RequestClose(InputState& input);
  void UpdateMouse(InputState& input);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool userClose_ = true;
  Uint64 startTicks_ = 0;
};

bool SdlDevice::Open(const DeviceSettings& settings) {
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
  userClose_ = settings.userClose;
  window_ = SDL_CreateWindow(settings.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, settings.width, settings.height, 0);
  Uint32 flags = settings.waitVSync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, settings.width, settings.height);
  }
  if (!texture_) {
    std::fprintf(stderr, "horozukimi: cannot open the window: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_ShowCursor(settings.showCursor ? SDL_ENABLE : SDL_DISABLE);
  startTicks_ = SDL_GetTicks64();
  return true;
}

void SdlDevice::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last part of SDL to go also releases what SDL keeps for the whole process (its
  // session bus connection among others); InitKit starts it again when needed.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlDevice::Pump(InputState& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, input);
  UpdateMouse(input);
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
    case SDL_KEYUP: {
      int code = ScanCodeOf(event.key.keysym.scancode);
      if (code != 0) input.keys[code] = event.type == SDL_KEYDOWN;
      break;
    }
    case SDL_MOUSEBUTTONDOWN: input.buttons |= ButtonBit(event.button.button); break;
    case SDL_MOUSEBUTTONUP: input.buttons &= ~ButtonBit(event.button.button); break;
    case SDL_MOUSEWHEEL: {
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.wheel += notches;
      break;
    }
    default: break;
  }
}

void SdlDevice::HandleWindowEvent(const SDL_WindowEvent& event, InputState& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestClose(input); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: input.active = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys and buttons released while another window has the focus never reach us.
      input.active = false;
      for (bool& key : input.keys) key = false;
      input.buttons = 0;
      break;
    default: break;
  }
}

// The pointer's position relative to the client area, wherever it is: inside the window
// SDL knows it exactly; outside, the desktop position minus the window's.
void SdlDevice::UpdateMouse(InputState& input) {
  if (!window_) return;
  int x = 0, y = 0;
  if (SDL_GetMouseFocus() == window_) {
    SDL_GetMouseState(&x, &y);
  } else {
    int wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window_, &wx, &wy);
    x -= wx;
    y -= wy;
  }
  input.mouseX = x;
  input.mouseY = y;
}

void SdlDevice::Present(const Surface& screen) {
  if (!texture_ || screen.pixels.empty()) return;
  SDL_UpdateTexture(texture_, nullptr, screen.pixels.data(), screen.width * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Device> MakeSdlDevice() { return std::make_unique<SdlDevice>(); }

}  // namespace kit
