// Draws held back: the draws of pictures and glyphs and the clears wait until something
// needs their pixels, and those whose result is covered before anybody looks are never
// done. A page of text is drawn twice and then cleared, a fade draws the same picture
// over the whole screen again and again, and on the headless device nobody looks at the
// screen unless a shot, a capture or an effect that reads the screen asks: so most of
// that work is never done, while everything anybody sees is exactly what it would be.
//
// The rules: the draws wait in the order they were asked for, with the blend and the
// brightness of their time. Whatever else touches the pixels of a surface first lets the
// waiting draws it depends on happen (FinishPendingDraws): the kit's lookups of surfaces
// do it (raster.cpp), and so does every reader of the screen (the devices, the tool's
// copies). Those are the draws that read or write the surface, and, earlier than each of
// them, the draws that read or write what it writes or write what it reads; the others
// go on waiting, in their order. Before draws are done, and when very many wait, those
// whose target is later replaced whole (by a clear or an opaque draw at full strength)
// before any waiting draw reads it are dropped.
#include <algorithm>

#include "platform/raster/raster_blend.h"

namespace kit {
namespace {

// Enough waiting draws for a page of text with its fade (seven draws a character). When
// there are this many, the covered ones are dropped; when half of them are left, all
// are done.
constexpr size_t kMostPending = 4096;

std::vector<PendingDraw> pending;
bool holdingBack = true;

// The result does not depend on what the target held.
bool ReplacesTarget(const PendingDraw& draw) {
  const CopyRect& r = draw.rect;
  bool whole = r.x == 0 && r.y == 0 && r.w == draw.target->width && r.h == draw.target->height;
  return whole &&
         (!draw.source || (draw.kind == SourceKind::kOpaque && draw.factors.alpha == 255));
}

// Walks the waiting draws from the last: a draw whose target is replaced later without
// being read in between is dropped. Every surface counts as read after the last draw.
void DropCoveredDraws() {
  std::vector<const Surface*> covered;  // replaced later, not read since
  auto isCovered = [&](const Surface* s) {
    return std::find(covered.begin(), covered.end(), s) != covered.end();
  };
  std::vector<PendingDraw> kept;
  for (size_t i = pending.size(); i-- > 0;) {
    const PendingDraw& draw = pending[i];
    if (isCovered(draw.target)) continue;
    if (ReplacesTarget(draw)) covered.push_back(draw.target);
    covered.erase(std::remove(covered.begin(), covered.end(), draw.source), covered.end());
    kept.push_back(draw);
  }
  std::reverse(kept.begin(), kept.end());
  pending.swap(kept);
}

}  // namespace

void RunDraw(const PendingDraw& draw) {
  Surface* target = draw.target;
  const CopyRect& r = draw.rect;
  if (!draw.source) {
    uint32_t fill = target->hasAlpha ? 0u : 0xFF000000u;
    std::fill(target->pixels.begin(), target->pixels.end(), fill);
    return;
  }
  std::vector<uint32_t> flipped(draw.mirrored ? size_t(r.w) : 0);
  for (int row = 0; row < r.h; ++row) {
    const uint32_t* src = draw.source->Row(r.sy + row) + r.sx;
    if (draw.mirrored) {
      std::reverse_copy(src, src + r.w, flipped.begin());
      src = flipped.data();
    }
    BlendSpan(target->Row(r.y + row) + r.x, src, r.w, draw.kind, draw.factors);
  }
}

void DrawOrHoldBack(const PendingDraw& draw) {
  if (draw.source == draw.target) {
    // A surface drawn onto itself reads its pixels as they were before the draw.
    FinishPendingDraws(draw.target);
    Surface copy = *draw.source;
    PendingDraw fromCopy = draw;
    fromCopy.source = &copy;
    RunDraw(fromCopy);
    return;
  }
  if (!holdingBack) {
    RunDraw(draw);
    return;
  }
  pending.push_back(draw);
  if (pending.size() >= kMostPending) {
    DropCoveredDraws();
    if (pending.size() >= kMostPending / 2) FinishPendingDraws();
  }
}

// Marks the waiting draws that must happen before the surface is read or written (all of
// them for null); false when there are none.
bool MarkDrawsBefore(const Surface* surface, std::vector<char>* now) {
  std::vector<const Surface*> touched = {surface};
  auto isTouched = [&](const Surface* s) {
    return s && std::find(touched.begin(), touched.end(), s) != touched.end();
  };
  now->assign(pending.size(), 0);
  bool any = false;
  for (size_t i = pending.size(); i-- > 0;) {
    const PendingDraw& draw = pending[i];
    if (surface && !isTouched(draw.target) && !isTouched(draw.source)) continue;
    (*now)[i] = 1;
    any = true;
    if (!isTouched(draw.target)) touched.push_back(draw.target);
    if (draw.source && !isTouched(draw.source)) touched.push_back(draw.source);
  }
  return any;
}

void FinishPendingDraws(const Surface* surface) {
  std::vector<char> now;
  if (pending.empty() || !MarkDrawsBefore(surface, &now)) return;
  DropCoveredDraws();
  if (!MarkDrawsBefore(surface, &now)) return;
  std::vector<PendingDraw> draws, later;
  for (size_t i = 0; i < pending.size(); ++i) (now[i] ? draws : later).push_back(pending[i]);
  pending.swap(later);
  for (const PendingDraw& draw : draws) RunDraw(draw);
}

void HoldBackDraws(bool on) {
  FinishPendingDraws();
  holdingBack = on;
}

}  // namespace kit
