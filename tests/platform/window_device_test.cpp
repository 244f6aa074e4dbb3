// The SDL window device on SDL's dummy video driver: what it presents (through a renderer
// and through the window's surface), that it uploads only what changed and nothing while
// hidden, the pointer through a scaled window, every key and button ending WaitAnyInput
// while F11 only switches fullscreen, quick presses latched, a gamepad plugged in,
// display.txt remembering the window, and the choice of the way of presenting by its
// measured costs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/device/device_sdl.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/device/sdl_gamepad.h"
#include "platform/device/sdl_present.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

class WindowDeviceTest : public ::testing::TestWithParam<kit::PresentPath> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a real window in the unit tests
    // display.txt is written where the player runs: here, a folder of the test's own.
    folder_ = std::filesystem::temp_directory_path() /
              ("hz_window_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    UseWindowDevice();
    kit::SetPresentPath(GetParam());
    SetGraphicsMode(800, 600, 32, 60);
    SetWaitVSync(0);
    EnableUserClose(0);
  }
  void TearDown() override {
    EndKit();
    kit::SetPresentPath(kit::PresentPath::kMeasure);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  static SDL_Window* Window() { return static_cast<SDL_Window*>(kit::OpenSdlWindow()); }
  static uint32_t Shown(int x, int y) {
    uint32_t rgb = 0xDEAD;
    EXPECT_TRUE(kit::ReadWindowPixel(x, y, &rgb));
    return rgb;
  }
  static void Push(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&event);
  }
  static void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&event);
  }
  std::filesystem::path folder_, previous_;
};

TEST_P(WindowDeviceTest, ShowsWhatWasDrawnAndOpensAgainAfterEndKit) {
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(InitKit(), 0) << "run " << run;
    ASSERT_NE(Window(), nullptr);
    SDL_SetWindowSize(Window(), 800, 600);
    EXPECT_EQ(PumpMessages(), 0);
    DrawBox(10, 20, 30, 40, MakeColor(255, 255, 255), 1);  // the front buffer: shown at once
    EXPECT_EQ(Shown(10, 20), kWhite);
    EXPECT_EQ(Shown(29, 39), kWhite);
    EXPECT_EQ(Shown(30, 40), 0u);
    EXPECT_EQ(CloseRequested(0), 0);
    EndKit();
  }
  EXPECT_EQ(PumpMessages(), -1);  // no window after EndKit
}

TEST_P(WindowDeviceTest, ScalesTheScreenIntoTheWindowWithBlackBars) {
  ASSERT_EQ(InitKit(), 0);
  SDL_SetWindowSize(Window(), 1700, 1200);  // 2x with 50-pixel bars left and right
  PumpMessages();
  SetDrawTarget(kBackBuffer);
  DrawBox(0, 0, 800, 600, MakeColor(255, 255, 255), 1);
  DrawBox(1, 1, 2, 2, MakeColor(0, 0, 0), 1);
  FlipScreen();
  EXPECT_EQ(Shown(49, 0), 0u);       // the bar
  EXPECT_EQ(Shown(50, 0), kWhite);   // the screen's (0, 0), twice as large
  EXPECT_EQ(Shown(51, 1), kWhite);
  EXPECT_EQ(Shown(52, 2), 0u);       // (1, 1), sharp
  EXPECT_EQ(Shown(53, 3), 0u);
  EXPECT_EQ(Shown(54, 4), kWhite);
  EXPECT_EQ(Shown(1649, 1199), kWhite);
  EXPECT_EQ(Shown(1650, 600), 0u);
}

TEST_P(WindowDeviceTest, MapsThePointerThroughTheScale) {
  ASSERT_EQ(InitKit(), 0);
  // The dummy driver gives the window no mouse focus: the pointer is read as a desktop
  // position less the window's.
  SDL_SetWindowSize(Window(), 1600, 1200);
  SDL_SetWindowPosition(Window(), 20, 30);
  SDL_WarpMouseInWindow(Window(), 20 + 121, 30 + 1000);
  PumpMessages();
  int x = 0, y = 0;
  MousePosition(&x, &y);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 500);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, WindowDeviceTest,
                         ::testing::Values(kit::PresentPath::kRenderer, kit::PresentPath::kSurface),
                         [](const auto& info) {
                           return info.param == kit::PresentPath::kRenderer ? "Renderer" : "Surface";
                         });

// What the window's own surface shows can be marked behind the device's back: a mark that
// survives a present was not uploaded over.
class SurfacePathTest : public WindowDeviceTest {
 protected:
  static void Mark(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    SDL_Rect one{x, y, 1, 1};
    SDL_FillRect(surface, &one, SDL_MapRGB(surface->format, 0, 0, 255));
  }
};

TEST_P(SurfacePathTest, UploadsOnlyWhatChangedAndNothingWhileHidden) {
  ASSERT_EQ(InitKit(), 0);
  SDL_SetWindowSize(Window(), 800, 600);
  PumpMessages();
  SetDrawTarget(kBackBuffer);
  FlipScreen();
  Mark(5, 5);
  Mark(500, 500);
  FlipScreen();  // nothing drawn: nothing uploaded
  EXPECT_EQ(Shown(5, 5), 0x0000FFu);
  DrawBox(0, 0, 10, 10, MakeColor(255, 255, 255), 1);
  FlipScreen();  // only the box
  EXPECT_EQ(Shown(5, 5), kWhite);
  EXPECT_EQ(Shown(500, 500), 0x0000FFu);

  SDL_HideWindow(Window());
  PumpMessages();
  DrawBox(400, 400, 600, 600, MakeColor(255, 255, 255), 1);
  FlipScreen();
  EXPECT_EQ(Shown(500, 500), 0x0000FFu);  // hidden: not shown
  SDL_ShowWindow(Window());
  PumpMessages();
  FlipScreen();
  EXPECT_EQ(Shown(500, 500), kWhite);  // shown again: everything drawn meanwhile
}

INSTANTIATE_TEST_SUITE_P(Surface, SurfacePathTest, ::testing::Values(kit::PresentPath::kSurface));

TEST_P(SurfacePathTest, AnyKeyOrButtonEndsAWaitForAnyInputButTheFullscreenKeysDoNot) {
  ASSERT_EQ(InitKit(), 0);
  struct Input { const char* what; SDL_Scancode key; Uint8 button; };
  const Input inputs[] = {
      {"a letter", SDL_SCANCODE_A, 0},
      {"henkan", SDL_SCANCODE_INTERNATIONAL4, 0},
      {"muhenkan", SDL_SCANCODE_INTERNATIONAL5, 0},
      {"katakana/hiragana", SDL_SCANCODE_INTERNATIONAL2, 0},
      {"a function key", SDL_SCANCODE_F5, 0},
      {"the middle button", SDL_SCANCODE_UNKNOWN, SDL_BUTTON_MIDDLE},
      {"a side button", SDL_SCANCODE_UNKNOWN, SDL_BUTTON_X1},
  };
  for (const Input& input : inputs) {
    if (input.button) {
      PushButton(SDL_MOUSEBUTTONDOWN, input.button);
    } else {
      Push(SDL_KEYDOWN, input.key);
    }
    EXPECT_EQ(WaitAnyInput(), 0) << input.what;
    if (input.button) {
      PushButton(SDL_MOUSEBUTTONUP, input.button);
    } else {
      Push(SDL_KEYUP, input.key);
    }
    PumpMessages();
    EXPECT_EQ(MouseButtons(), 0) << input.what;  // the engine's buttons are left and right
  }
  // F11 switches fullscreen and is no key of the engine's.
  Push(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(0x57), 0);
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  Push(SDL_KEYUP, SDL_SCANCODE_F11);
  Push(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PumpMessages();
  EXPECT_EQ(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

// A key and a button pressed and released before the next pump read as held once, then
// as released; losing the focus lets even such a press go.
TEST_P(SurfacePathTest, QuickPressesReadHeldOnceThenReleased) {
  ASSERT_EQ(InitKit(), 0);
  Push(SDL_KEYDOWN, SDL_SCANCODE_A);
  Push(SDL_KEYUP, SDL_SCANCODE_A);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(0x1E), 1);
  EXPECT_EQ(MouseButtons(), kMouseLeft);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(0x1E), 0);
  EXPECT_EQ(MouseButtons(), 0);

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  focus.window.windowID = SDL_GetWindowID(Window());
  SDL_PushEvent(&focus);
  PumpMessages();
  EXPECT_EQ(MouseButtons(), 0);
}

// A gamepad plugged in while the player runs: its buttons and left stick through SDL's game
// controller layer, and nothing held once it is unplugged. The pumps are kGamepadReadMs
// apart, so that each one reads the gamepads.
TEST_P(SurfacePathTest, AGamepadPluggedInAtAnyTimeIsHeard) {
  // The dummy driver's window never has the focus, without which SDL drops gamepad events.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(InitKit(), 0);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);  // the test's hand on the gamepad
  ASSERT_NE(joystick, nullptr);
  auto pumpAfterRead = [] {
    SDL_Delay(static_cast<Uint32>(kit::kGamepadReadMs) + 1);
    PumpMessages();
  };
  pumpAfterRead();  // the gamepad is announced and opened
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pumpAfterRead();
  EXPECT_EQ(PadButtons(), pad::kA | pad::kStickUp);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  pumpAfterRead();
  EXPECT_EQ(PadButtons(), pad::kStart | pad::kStickUp);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  pumpAfterRead();
  EXPECT_EQ(PadButtons(), 0);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST_P(SurfacePathTest, RemembersFullscreenAndTheWindowSizeInDisplayTxt) {
  ASSERT_EQ(InitKit(), 0);
  SDL_SetWindowSize(Window(), 1000, 700);
  Push(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PumpMessages();
  EndKit();
  std::ifstream in("display.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("fullscreen 1\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("window 1000 700\n"), std::string::npos) << text.str();
  ASSERT_EQ(InitKit(), 0);  // opens as it was left
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

// The way of presenting chosen from the measured CPU cost of each: the renderer unless it
// costs at least 1.5 ms a present and at least twice the surface's; a way that could not
// be measured (a negative cost) is never chosen while the other could.
struct CostCase {
  const char* name;
  double rendererMs, surfaceMs;
  kit::PresentPath chosen;
};

const CostCase kCostCases[] = {
    {"NoRenderer", -1, 0.5, kit::PresentPath::kSurface},
    {"NoSurface", 10, -1, kit::PresentPath::kRenderer},
    {"NeitherMeasured", -1, -1, kit::PresentPath::kSurface},
    {"CheapRendererIsKept", 1.4, 0.1, kit::PresentPath::kRenderer},
    {"AtTheLimitAndTwiceTheSurface", 1.5, 0.75, kit::PresentPath::kSurface},
    {"AtTheLimitButLessThanTwice", 1.5, 0.76, kit::PresentPath::kRenderer},
    {"CostlyButTheSurfaceToo", 10, 6, kit::PresentPath::kRenderer},
    {"CostlyAndFarAboveTheSurface", 10, 4, kit::PresentPath::kSurface},
};

TEST(ChooseByCostsTest, TakesTheRendererUnlessItCostsClearlyMore) {
  for (const CostCase& c : kCostCases) {
    kit::PresentCosts costs;
    costs.rendererMs = c.rendererMs;
    costs.surfaceMs = c.surfaceMs;
    EXPECT_EQ(kit::ChooseByCosts(costs), c.chosen) << c.name;
  }
}

}  // namespace
