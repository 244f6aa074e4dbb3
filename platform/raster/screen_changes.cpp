// What changed on the screen since the last present, and what a draw does when it is done:
// the work noted for the pump's idle rule, the change noted for the next present, and the
// present at once while the front buffer is the target.
#include "platform/raster/screen_changes.h"

#include <algorithm>

#include "platform/kit.h"
#include "platform/raster/surface.h"
#include "platform/work.h"

namespace kit {
namespace {

ScreenChanges changes;  // drawn on the screen since the last present

void ClearOnly() { changes.Clear(); }
void (*frontBufferPresenter)() = ClearOnly;

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

}  // namespace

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

void NoteScreenDrawn(const PixelRect& changed) {
  changes.Add(changed, Screen().width, Screen().height);
}

void NoteWholeScreenChanged() {
  changes.Clear();
  NoteScreenDrawn(PixelRect{0, 0, Screen().width, Screen().height});
}

const ScreenChanges& PendingScreenChanges() { return changes; }

void ClearScreenChanges() { changes.Clear(); }

void AfterDraw(const PixelRect& changed) {
  NoteWork();
  int target = CurrentTarget();
  if (target != kBackBuffer && target != kFrontBuffer) return;
  NoteScreenDrawn(changed);
  if (target == kFrontBuffer) PresentFrontBuffer();
}

void AfterDraw() { AfterDraw(PixelRect{0, 0, Screen().width, Screen().height}); }

void PresentFrontBuffer() { frontBufferPresenter(); }

void SetFrontBufferPresenter(void (*present)()) { frontBufferPresenter = present; }

}  // namespace kit
