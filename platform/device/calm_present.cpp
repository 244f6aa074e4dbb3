// Calm presenting: the window's picture moves towards each presented screen by at most a
// small step of brightness a frame, in linear light, and goes on moving in the pumps that
// follow until it has arrived; the screen buffer itself, and so every capture, thumbnail
// and shot of the screen, is never touched.
//
// The guidelines on photosensitive seizures count a flash as a pair of opposing changes of
// relative luminance of 10% or more over a quarter of the screen or more, and allow no more
// than three flashes in any one second. Here no frame changes the mean luminance of any
// quarter of the window by more than 1%: the 60 frames of a second then change it by 60%
// at most, room for six changes of 10%, three flashes, never a fourth, whatever the
// pictures and effects and in whatever order they come. A larger change goes 0.9% a frame
// (the rest of the 1% is room for rounding the mixed levels), so a cut from black to white
// takes about 1.8 s.
#include "platform/device/calm_present.h"

#include <memory>
#include <utility>

#include "platform/device/device.h"
#include "platform/kit.h"
#include "platform/raster/luminance.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace kit {
namespace {

constexpr double kLargestStep = 0.01;  // of a quarter's relative luminance, per frame
constexpr double kSpreadStep = 0.009;  // a step of a change spread over frames

struct CalmPresenting {
  bool on = false;
  bool showWhole = false;          // calm was switched off: show the whole screen next
  std::unique_ptr<Surface> shown;  // what the window shows; null before the first present
  std::unique_ptr<Surface> target; // the screen last presented, which shown moves towards
  std::unique_ptr<Surface> mixed;  // the next step, made here before it is shown
  QuarterLuminance shownLight, targetLight;
  bool onItsWay = false;           // shown is not yet target
};

CalmPresenting calm;

ScreenChanges Whole(const Surface& screen) {
  ScreenChanges whole;
  whole.Add(PixelRect{0, 0, screen.width, screen.height}, screen.width, screen.height);
  return whole;
}

// The window moves to the target, or one spread step towards it when that is too far.
void Step(Device& device) {
  double change = calm.targetLight.LargestChange(calm.shownLight);
  if (change <= kLargestStep) {
    calm.shown->pixels = calm.target->pixels;
    calm.shownLight = calm.targetLight;
    calm.onItsWay = false;
  } else {
    MixInLinearLight(*calm.shown, *calm.target, kSpreadStep / change, calm.mixed.get());
    std::swap(calm.shown, calm.mixed);
    calm.shownLight = MeasureLuminance(*calm.shown);
    calm.onItsWay = true;
  }
  device.Present(*calm.shown, Whole(*calm.shown));
}

}  // namespace

void ResetCalmPresenting() { calm = CalmPresenting{}; }

void ShowScreen(Device& device, const Surface& screen, const ScreenChanges& changes) {
  if (!calm.on) {
    device.Present(screen, calm.showWhole ? Whole(screen) : changes);
    calm.showWhole = false;
    return;
  }
  FinishPendingDraws(&screen);
  if (!calm.shown) {
    calm.shown = std::make_unique<Surface>(screen);
    calm.target = std::make_unique<Surface>(screen);
    calm.mixed = std::make_unique<Surface>(screen);
    calm.shownLight = calm.targetLight = MeasureLuminance(screen);
    device.Present(screen, Whole(screen));
    return;
  }
  calm.target->pixels = screen.pixels;
  calm.targetLight = MeasureLuminance(screen);
  Step(device);
}

bool ShowNextCalmStep(Device& device) {
  if (!calm.on || !calm.onItsWay) return false;
  Step(device);
  return true;
}

}  // namespace kit

// Switching calm off shows the screen whole at the next present, over whatever step of the
// way the window stood at.
void SetCalmScreen(int on) {
  if ((on != 0) == kit::calm.on) return;
  kit::calm = kit::CalmPresenting{};
  kit::calm.on = on != 0;
  kit::calm.showWhole = !kit::calm.on;
}
