// The resizable window's arithmetic (window_fit.h): placing the screen, mapping the
// pointer, the first window's size and the display.txt format.
#include "platform/device/window_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kit {

ScreenPlacement PlaceScreen(int screenW, int screenH, int drawableW, int drawableH) {
  ScreenPlacement placement;
  if (screenW <= 0 || screenH <= 0 || drawableW <= 0 || drawableH <= 0) return placement;
  PixelRect& p = placement.picture;
  // Wider than the screen's aspect: full height, bars left and right; otherwise full
  // width, bars above and below.
  if (int64_t(drawableW) * screenH > int64_t(drawableH) * screenW) {
    p.h = drawableH;
    p.w = int(int64_t(drawableH) * screenW / screenH);
  } else {
    p.w = drawableW;
    p.h = int(int64_t(drawableW) * screenH / screenW);
  }
  p.x = (drawableW - p.w) / 2;
  p.y = (drawableH - p.h) / 2;
  placement.wholeMultiple = p.w % screenW == 0 && p.h % screenH == 0 &&
                            p.w / screenW == p.h / screenH;
  return placement;
}

void PointerOnScreen(const PointerReading& r, int screenW, int screenH, int* x, int* y) {
  double wx = r.overWindow ? r.x : r.x - r.windowX;
  double wy = r.overWindow ? r.y : r.y - r.windowY;
  if (r.windowW <= 0 || r.windowH <= 0) {
    *x = int(wx);
    *y = int(wy);
    return;
  }
  PixelRect p = PlaceScreen(screenW, screenH, r.drawableW, r.drawableH).picture;
  if (p.Empty()) p = PixelRect{0, 0, screenW, screenH};
  // Window points to drawable pixels, then into the picture and down to screen pixels.
  double px = wx * r.drawableW / r.windowW, py = wy * r.drawableH / r.windowH;
  *x = int(std::floor((px - p.x) * screenW / p.w));
  *y = int(std::floor((py - p.y) * screenH / p.h));
  if (r.clampToPicture) {
    *x = std::clamp(*x, 0, screenW - 1);
    *y = std::clamp(*y, 0, screenH - 1);
  }
}

int FirstWindowScale(int screenW, int screenH, int usableW, int usableH) {
  if (screenW <= 0 || screenH <= 0) return 1;
  int byWidth = int(usableW * 0.9) / screenW;
  int byHeight = int(usableH * 0.9) / screenH;
  return std::max(1, std::min(byWidth, byHeight));
}

namespace {

bool InWindowRange(int size) { return size >= kSmallestWindow && size <= kLargestWindow; }

// One "name value..." line; a line whose values make no sense changes nothing.
void ApplyLine(const std::string& line, DisplaySettings* s) {
  std::istringstream in(line);
  std::string name, extra;
  in >> name;
  if (name == "fullscreen") {
    int on = -1;
    if (in >> on && !(in >> extra) && (on == 0 || on == 1)) s->fullscreen = on == 1;
  } else if (name == "window") {
    int w = 0, h = 0;
    if (in >> w >> h && !(in >> extra) && InWindowRange(w) && InWindowRange(h)) {
      s->windowW = w;
      s->windowH = h;
    }
  } else if (name == "present") {
    std::string how, display;
    if (in >> how && (how == "renderer" || how == "surface") && std::getline(in >> std::ws, display) &&
        !display.empty()) {
      s->present = how;
      s->presentFor = display;
    }
  }
}

}  // namespace

DisplaySettings ParseDisplaySettings(const std::string& text) {
  DisplaySettings settings;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ApplyLine(line, &settings);
  }
  return settings;
}

std::string FormatDisplaySettings(const DisplaySettings& s) {
  std::string text = "fullscreen " + std::to_string(s.fullscreen ? 1 : 0) + "\n";
  if (s.windowW > 0) text += "window " + std::to_string(s.windowW) + " " + std::to_string(s.windowH) + "\n";
  if (!s.present.empty()) text += "present " + s.present + " " + s.presentFor + "\n";
  return text;
}

}  // namespace kit
