// What changed on the screen since the last present (screen_changes.cpp): the rectangles
// the draws noted, which the next present shows and then clears, and what a draw does
// when it is done (AfterDraw). Shared by the drawing code, the text, the frame's presents
// and the devices, never seen by the engine.
#pragma once

#include <cstddef>
#include <vector>

namespace kit {

// ---- What changed on the screen since the last present ----------------------------------
// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect& o) const {
    return x == o.x && y == o.y && w == o.w && h == o.h;
  }
};

// The parts of the screen drawn on since they were last shown: a few rectangles, merged
// into one bounding box when there would be more than kMostRects.
class ScreenChanges {
 public:
  static constexpr size_t kMostRects = 4;
  // Adds a rectangle, clipped to a screen of the given size.
  void Add(PixelRect rect, int screenW, int screenH);
  void Add(const ScreenChanges& other, int screenW, int screenH);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }

 private:
  std::vector<PixelRect> rects_;
};

// ---- The screen's changes ---------------------------------------------------------------
void NoteScreenDrawn(const PixelRect& changed);  // the screen changed there
void NoteWholeScreenChanged();                   // all of it changed (a new screen)
const ScreenChanges& PendingScreenChanges();     // drawn since the last present
void ClearScreenChanges();                       // a present showed them

// ---- After a draw -------------------------------------------------------------------------
// NoteWork; the rectangle of the draw target that changed counts as drawn when the target
// is the screen; then the front buffer is presented when it is the target.
void AfterDraw(const PixelRect& changed);
void AfterDraw();          // the same for a change of the whole target
// Presents the screen drawn on as the front buffer, through the presenter the kit's life
// gives (the frame's PresentScreen); before one is given, the changes are only cleared.
void PresentFrontBuffer();
void SetFrontBufferPresenter(void (*present)());

}  // namespace kit
