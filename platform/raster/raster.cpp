// The compositor's state and its drawing operations: the handle table of pictures and
// surfaces, the screen, the draw target, blend mode and brightness, and the kit's drawing
// calls that copy, blend, stretch and turn pictures. Pure memory: everything here works
// before InitKit too (tests and the demo generator make pictures without a window).
//
// Drawing calls end with AfterDraw (screen_changes.cpp) and the rectangle they changed, which notes
// the work for the idle-pump rule, remembers what changed on the screen for the next
// present, and presents at once while the front buffer is the target. Calls that change a
// picture other than the target (captures, filters) only note the work. Draws of pictures
// and clears may wait until their pixels are needed (raster_pending.cpp): the lookups of
// surfaces for anything else let them happen first.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"
#include "platform/work.h"

namespace kit {
namespace {

// The handle table: slot i holds handle i; slot 0 is never used. Freed slots are reused.
struct SurfaceTable {
  std::vector<std::unique_ptr<Surface>> slots{1};
  std::vector<int> freeSlots;
};
SurfaceTable& Table() {
  static SurfaceTable table;
  return table;
}

// The kit's drawing state; it persists from call to call.
struct DrawState {
  int target = kFrontBuffer;
  int blendParam = 255;
  int brightR = 255, brightG = 255, brightB = 255;
};
DrawState& State() {
  static DrawState state;
  return state;
}

bool IsScreenHandle(int handle) { return handle == kBackBuffer || handle == kFrontBuffer; }

// The surface in a handle's slot, as it is.
Surface* Slot(int handle) {
  SurfaceTable& table = Table();
  if (handle <= 0 || handle >= int(table.slots.size())) return nullptr;
  return table.slots[handle].get();
}

void FreeSlot(int handle) {
  Table().slots[handle].reset();
  Table().freeSlots.push_back(handle);
}

// The lookups as they are, with draws possibly still waiting on the surfaces: for sizes,
// checks and the draws that may wait themselves. A picture that waits to be decoded is
// decoded now; when it cannot be, its handle goes, as if its load had failed.
Surface* Entry(int handle) {
  Surface* surface = Slot(handle);
  if (surface && !surface->encoded.empty() && !DecodeWaitingPicture(surface)) {
    FreeSlot(handle);
    return nullptr;
  }
  return surface;
}

Surface* SourceEntry(int handle) {
  if (IsScreenHandle(handle)) return Screen().width > 0 ? &Screen() : nullptr;
  return Entry(handle);
}

}  // namespace

// ---- The handle table -----------------------------------------------------------------

int AddSurface(std::unique_ptr<Surface> surface) {
  SurfaceTable& table = Table();
  if (!table.freeSlots.empty()) {
    int handle = table.freeSlots.back();
    table.freeSlots.pop_back();
    table.slots[handle] = std::move(surface);
    return handle;
  }
  table.slots.push_back(std::move(surface));
  return int(table.slots.size()) - 1;
}

Surface* FindSurface(int handle) {
  Surface* surface = Entry(handle);
  if (surface) FinishPendingDraws(surface);
  return surface;
}

bool ReleaseSurface(int handle) {
  Surface* surface = Slot(handle);
  if (!surface) return false;
  FinishPendingDraws(surface);
  KeepReleasedPicture(std::move(Table().slots[handle]));
  FreeSlot(handle);
  // A released draw target leaves the back buffer as target.
  if (State().target == handle) State().target = kBackBuffer;
  return true;
}

void ReleaseAllSurfaces() {
  FinishPendingDraws();
  Table() = SurfaceTable();
  State().target = kFrontBuffer;
}

Surface* SourceSurface(int handle) {
  Surface* surface = SourceEntry(handle);
  if (surface) FinishPendingDraws(surface);
  return surface;
}

// ---- Screen and draw state ------------------------------------------------------------

Surface& Screen() {
  static Surface screen;
  return screen;
}

void CreateScreen(int width, int height) {
  FinishPendingDraws();
  Surface& screen = Screen();
  screen.width = std::max(width, 0);
  screen.height = std::max(height, 0);
  screen.hasAlpha = false;
  screen.drawable = true;
  screen.pixels.assign(size_t(screen.width) * screen.height, 0xFF000000u);
}

int CurrentTarget() { return State().target; }

Surface* TargetSurface() { return SourceSurface(State().target); }

Surface* DrawableTargetAsIs() {
  Surface* target = SourceEntry(State().target);
  return target && target->drawable ? target : nullptr;
}

Surface* DrawableTarget() {
  Surface* target = TargetSurface();
  return target && target->drawable ? target : nullptr;
}

void ResetDrawState() { State() = DrawState(); }

BlendFactors CurrentBlend(const Surface& target) {
  const DrawState& s = State();
  BlendFactors f;
  f.alpha = uint32_t(s.blendParam);
  f.red = Div255(uint32_t(s.brightR) * f.alpha);
  f.green = Div255(uint32_t(s.brightG) * f.alpha);
  f.blue = Div255(uint32_t(s.brightB) * f.alpha);
  f.targetAlpha = target.hasAlpha;
  return f;
}

void TraceDraw(const Surface& source, int x, int y) {
  if (source.path.empty() || !Tracing()) return;
  TraceLine("draw " + TraceTargetName(State().target) + " " + std::to_string(x) + " " +
            std::to_string(y) + " " + TracePath(source.path));
}

}  // namespace kit

using kit::Surface;

using kit::DrawableTarget;

namespace {

bool IsValidTarget(int target) {
  if (target == kBackBuffer || target == kFrontBuffer) return true;
  Surface* s = kit::Entry(target);
  return s && s->drawable;
}

std::unique_ptr<Surface> NewSurface(int width, int height, bool alpha, bool drawable) {
  auto s = std::make_unique<Surface>();
  s->width = width;
  s->height = height;
  s->hasAlpha = alpha;
  s->drawable = drawable;
  if (!alpha) s->pixels.assign(size_t(width) * height, 0xFF000000u);
  return s;
}

}  // namespace

// ---- Targets --------------------------------------------------------------------------

int SetDrawTarget(int target) {
  if (!IsValidTarget(target)) return -1;
  int previous = kit::CurrentTarget();
  kit::State().target = target;
  if (previous == kFrontBuffer && target != kFrontBuffer && kit::Screen().width > 0) {
    kit::PresentFrontBuffer();
  }
  return 0;
}

int DrawTarget() { return kit::CurrentTarget(); }

int CaptureDrawTarget(int x1, int y1, int x2, int y2, int pic, int ignored) {
  Surface* from = kit::TargetSurface();
  Surface* to = kit::FindSurface(pic);
  if (!from || !to || from == to) return -1;
  kit::CopyRect r{0, 0, x1, y1, x2 - x1, y2 - y1};
  if (!kit::ClipCopy(&r, to->width, to->height, from->width, from->height)) return 0;
  to->fileDigest = 0;
  uint32_t forceAlpha = to->hasAlpha ? 0u : 0xFF000000u;
  for (int row = 0; row < r.h; ++row) {
    const uint32_t* src = from->Row(r.sy + row) + r.sx;
    uint32_t* dst = to->Row(r.y + row) + r.x;
    for (int i = 0; i < r.w; ++i) dst[i] = src[i] | forceAlpha;
  }
  kit::NoteWork();
  return 0;
}

int ClearDrawTarget() {
  Surface* target = kit::DrawableTargetAsIs();
  if (!target) return -1;
  kit::CopyRect whole{0, 0, 0, 0, target->width, target->height};
  kit::DrawOrHoldBack({target, nullptr, whole, kit::SourceKind::kOpaque, {}, false, nullptr});
  kit::AfterDraw();
  return 0;
}

// ---- Making and releasing pictures ----------------------------------------------------

int MakeSurface(int width, int height, int alpha) {
  if (width <= 0 || height <= 0) return -1;
  return kit::AddSurface(NewSurface(width, height, alpha != 0, true));
}

int MakePicture(int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  return kit::AddSurface(NewSurface(width, height, false, false));
}

int MakeSubPicture(int x, int y, int width, int height, int source) {
  Surface* from = kit::SourceSurface(source);
  if (!from || width <= 0 || height <= 0) return -1;
  auto sub = NewSurface(width, height, from->hasAlpha, false);
  kit::CopyRect r{0, 0, x, y, width, height};
  if (kit::ClipCopy(&r, width, height, from->width, from->height)) {
    for (int row = 0; row < r.h; ++row) {
      std::memcpy(sub->Row(r.y + row) + r.x, from->Row(r.sy + row) + r.sx,
                  size_t(r.w) * sizeof(uint32_t));
    }
  }
  return kit::AddSurface(std::move(sub));
}

int GetPictureSize(int pic, int* width, int* height) {
  Surface* s = kit::SourceEntry(pic);
  if (!s) return -1;
  if (width) *width = s->width;
  if (height) *height = s->height;
  return 0;
}

int GetPixel(int pic, int x, int y, uint32_t* argb) {
  Surface* s = kit::SourceSurface(pic);
  if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return -1;
  if (argb) *argb = s->Row(y)[x];
  return 0;
}

// ---- Blend mode, brightness, colours --------------------------------------------------

int SetBlendMode(int mode, int param) {
  // Modes 1 and 17 are the same premultiplied "over" in this compositor.
  kit::State().blendParam = std::clamp(param, 0, 255);
  return 0;
}

int BlendParam() { return kit::State().blendParam; }

int SetDrawBrightness(int r, int g, int b) {
  kit::State().brightR = std::clamp(r, 0, 255);
  kit::State().brightG = std::clamp(g, 0, 255);
  kit::State().brightB = std::clamp(b, 0, 255);
  return 0;
}

uint32_t MakeColor(int r, int g, int b) {
  return 0xFF000000u | (uint32_t(std::clamp(r, 0, 255)) << 16) |
         (uint32_t(std::clamp(g, 0, 255)) << 8) | uint32_t(std::clamp(b, 0, 255));
}

int DrawBox(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
  Surface* target = DrawableTarget();
  if (!target) return -1;
  auto fill = [&](int ax, int ay, int bx, int by) {
    ax = std::max(ax, 0), ay = std::max(ay, 0);
    bx = std::min(bx, target->width), by = std::min(by, target->height);
    if (ax >= bx) return;
    std::vector<uint32_t> row(size_t(bx - ax), colour | 0xFF000000u);
    kit::BlendFactors f = kit::CurrentBlend(*target);
    for (int y = ay; y < by; ++y) {
      kit::BlendSpan(target->Row(y) + ax, row.data(), bx - ax, kit::SourceKind::kOpaque, f);
    }
  };
  if (filled) {
    fill(x1, y1, x2, y2);
  } else if (x1 < x2 && y1 < y2) {
    fill(x1, y1, x2, y1 + 1);
    if (y2 - 1 > y1) fill(x1, y2 - 1, x2, y2);
    fill(x1, y1 + 1, x1 + 1, y2 - 1);
    if (x2 - 1 > x1) fill(x2 - 1, y1 + 1, x2, y2 - 1);
  }
  kit::AfterDraw(kit::PixelRect{x1, y1, x2 - x1, y2 - y1});
  return 0;
}

// ---- Drawing pictures -----------------------------------------------------------------

namespace {

// Clips a draw of the source rectangle (sx, sy, w, h) at (x, y). A mirrored draw puts the
// source's right end at the left, so a cut on one side comes off the other side's source.
bool ClipDraw(kit::CopyRect* r, const Surface& target, const Surface& source, bool mirrored) {
  if (!mirrored) return kit::ClipCopy(r, target.width, target.height, source.width, source.height);
  if (r->sy < 0) { r->y -= r->sy; r->h += r->sy; r->sy = 0; }
  if (r->sy + r->h > source.height) r->h = source.height - r->sy;
  if (r->y < 0) { r->sy -= r->y; r->h += r->y; r->y = 0; }
  if (r->y + r->h > target.height) r->h = target.height - r->y;
  if (r->sx < 0) { r->w += r->sx; r->sx = 0; }
  if (r->sx + r->w > source.width) { int cut = r->sx + r->w - source.width; r->x += cut; r->w -= cut; }
  if (r->x < 0) { r->w += r->x; r->x = 0; }
  if (r->x + r->w > target.width) { int cut = r->x + r->w - target.width; r->sx += cut; r->w -= cut; }
  return r->w > 0 && r->h > 0;
}

}  // namespace

int DrawPictureRect(int x, int y, int sx, int sy, int width, int height, int pic, int trans,
                    int mirrored) {
  Surface* target = kit::DrawableTargetAsIs();
  Surface* source = kit::SourceEntry(pic);
  if (!target || !source) return -1;
  kit::TraceDraw(*source, x, y);
  kit::CopyRect r{x, y, sx, sy, width, height};
  kit::PixelRect drawn;
  if (ClipDraw(&r, *target, *source, mirrored != 0)) {
    kit::DrawOrHoldBack({target, source, r, kit::KindFor(*source, trans),
                         kit::CurrentBlend(*target), mirrored != 0, nullptr});
    drawn = kit::PixelRect{r.x, r.y, r.w, r.h};
  }
  kit::AfterDraw(drawn);
  return 0;
}

int DrawPicture(int x, int y, int pic, int trans) {
  Surface* found = kit::SourceEntry(pic);
  if (!found) return -1;
  return DrawPictureRect(x, y, 0, 0, found->width, found->height, pic, trans, 0);
}
