// The two ways of showing the screen in the SDL window (sdl_present.h) and the measurement
// that chooses between them.
#include "platform/device/sdl_present.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kit {
namespace {

// A renderer is given up for the window's surface only when a whole-screen present costs
// the CPU this much and at least kCostRatio times the surface's.
constexpr double kRendererCostLimitMs = 1.5;
constexpr double kCostRatio = 2.0;
constexpr int kMeasuredPresents = 8;

SDL_Rect ToSdl(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

PixelRect WholeScreen(const Surface& screen) { return PixelRect{0, 0, screen.width, screen.height}; }

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double WallMs() { return SDL_GetPerformanceCounter() * 1e3 / SDL_GetPerformanceFrequency(); }

// ---- Through a renderer ----------------------------------------------------------------

class RendererOutput : public WindowOutput {
 public:
  ~RendererOutput() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }

  bool Open(SDL_Window* window, int screenW, int screenH, bool vsync, double refreshMs) {
    screenW_ = screenW;
    screenH_ = screenH;
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, screenW, screenH);
    if (!texture_) return false;
    if (vsync) waitsForRefresh_ = PresentsWaitForRefresh(refreshMs);
    return true;
  }

  void Show(const Surface& screen, const ScreenChanges& changed, bool whole) override {
    for (const PixelRect& r : whole ? std::vector<PixelRect>{WholeScreen(screen)} : changed.Rects()) {
      SDL_Rect rect = ToSdl(r);
      SDL_UpdateTexture(texture_, &rect, screen.Row(r.y) + r.x, screen.width * 4);
    }
    ShowAgain();
  }

  // The texture holds the last shown frame.
  void ShowAgain() override {
    Place();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect picture = ToSdl(placement_.picture);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
  }

  void DrawableSize(int* w, int* h) override { SDL_GetRendererOutputSize(renderer_, w, h); }
  bool WaitsForRefresh() const override { return waitsForRefresh_; }

  bool ReadPixel(int x, int y, uint32_t* rgb) override {
    SDL_Rect one{x, y, 1, 1};
    uint32_t pixel = 0;
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return false;
    *rgb = pixel & 0xFFFFFF;
    return true;
  }

  std::string Name() const override {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return std::string("renderer ") + (info.name ? info.name : "?");
  }

 private:
  // The picture's place for the drawable's present size; sharp at whole multiples.
  void Place() {
    int w = 0, h = 0;
    DrawableSize(&w, &h);
    ScreenPlacement placement = PlaceScreen(screenW_, screenH_, w, h);
    if (placement.wholeMultiple != placement_.wholeMultiple || !placed_) {
      SDL_SetTextureScaleMode(texture_, placement.wholeMultiple ? SDL_ScaleModeNearest
                                                                : SDL_ScaleModeLinear);
    }
    placement_ = placement;
    placed_ = true;
  }

  // Three black frames: with a display that really waits for its refresh they take most
  // of three refresh periods.
  bool PresentsWaitForRefresh(double refreshMs) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    double start = WallMs();
    for (int i = 0; i < 3; ++i) {
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
    }
    return WallMs() - start >= 3 * refreshMs * 0.6;
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  ScreenPlacement placement_;
  bool placed_ = false;
  bool waitsForRefresh_ = false;
};

// ---- Into the window's surface ---------------------------------------------------------

// Formats whose pixels are laid out as ours (0x..RRGGBB in a 32-bit word).
bool SameLayout(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Copies a rectangle of the screen k times enlarged (every pixel a k x k block) into the
// window's surface with the picture's corner at (ox, oy): one row widened, then copied.
void CopyEnlarged(const Surface& screen, const PixelRect& r, SDL_Surface* out, int ox, int oy,
                  int k) {
  auto outRow = [&](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch);
  };
  size_t bytes = size_t(r.w) * k * 4;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* src = screen.Row(y) + r.x;
    uint32_t* first = outRow(oy + y * k) + ox + r.x * k;
    if (k == 1) {
      std::memcpy(first, src, bytes);
      continue;
    }
    uint32_t* dst = first;
    for (int i = 0; i < r.w; ++i) {
      for (int j = 0; j < k; ++j) *dst++ = src[i];
    }
    for (int j = 1; j < k; ++j) std::memcpy(outRow(oy + y * k + j) + ox + r.x * k, first, bytes);
  }
}

class SurfaceOutput : public WindowOutput {
 public:
  SurfaceOutput(SDL_Window* window, int screenW, int screenH)
      : window_(window), screenW_(screenW), screenH_(screenH) {}

  // The changed rectangles go into the copy of the shown frame and from there, enlarged
  // or stretched, into the window.
  void Show(const Surface& screen, const ScreenChanges& changed, bool whole) override {
    std::vector<PixelRect> rects = whole ? std::vector<PixelRect>{WholeScreen(screen)} : changed.Rects();
    if (shown_.pixels.empty()) {
      shown_ = screen;
      whole = true;
    }
    for (const PixelRect& r : rects) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        std::memcpy(shown_.Row(y) + r.x, screen.Row(y) + r.x, size_t(r.w) * 4);
      }
    }
    Draw(rects, whole);
  }

  void ShowAgain() override {
    if (!shown_.pixels.empty()) Draw({}, true);
  }

  void DrawableSize(int* w, int* h) override {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    *w = out ? out->w : 0;
    *h = out ? out->h : 0;
  }

  bool WaitsForRefresh() const override { return false; }

  bool ReadPixel(int x, int y, uint32_t* rgb) override {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out || x < 0 || y < 0 || x >= out->w || y >= out->h || out->format->BytesPerPixel != 4)
      return false;
    uint32_t pixel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch)[x];
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, out->format, &r, &g, &b);
    *rgb = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    return true;
  }

  std::string Name() const override { return "window surface"; }

 private:
  void Draw(const std::vector<PixelRect>& rects, bool whole) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    ScreenPlacement placement = PlaceScreen(screenW_, screenH_, out->w, out->h);
    if (out != lastSurface_ || out->w != lastW_ || out->h != lastH_) whole = true;
    lastSurface_ = out;
    lastW_ = out->w;
    lastH_ = out->h;
    if (whole) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    std::vector<SDL_Rect> drawn;
    if (placement.wholeMultiple) {
      for (const PixelRect& r : whole ? std::vector<PixelRect>{WholeScreen(shown_)} : rects) {
        drawn.push_back(ShowEnlarged(shown_, r, out, placement));
      }
    } else if (whole || !rects.empty()) {
      drawn.push_back(ShowStretched(shown_, out, placement));
    }
    if (whole) {
      SDL_UpdateWindowSurface(window_);
    } else if (!drawn.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, drawn.data(), int(drawn.size()));
    }
  }

  // A whole multiple: only the changed rectangle, its pixels copied sharp.
  SDL_Rect ShowEnlarged(const Surface& screen, const PixelRect& r, SDL_Surface* out,
                        const ScreenPlacement& placement) {
    int k = placement.picture.w / screenW_;
    const PixelRect& p = placement.picture;
    SDL_Rect to{p.x + r.x * k, p.y + r.y * k, r.w * k, r.h * k};
    if (SameLayout(out)) {
      CopyEnlarged(screen, r, out, p.x, p.y, k);
    } else {
      SDL_Surface* from = Wrap(screen);
      SDL_Rect rect = ToSdl(r);
      SDL_BlitScaled(from, &rect, out, &to);
      SDL_FreeSurface(from);
    }
    return to;
  }

  // Any other size: the whole picture, filtered.
  SDL_Rect ShowStretched(const Surface& screen, SDL_Surface* out, const ScreenPlacement& placement) {
    SDL_Rect to = ToSdl(placement.picture);
    SDL_Surface* from = Wrap(screen);
    if (!(SameLayout(out) && SDL_SoftStretchLinear(from, nullptr, out, &to) == 0)) {
      SDL_BlitScaled(from, nullptr, out, &to);
    }
    SDL_FreeSurface(from);
    return to;
  }

  // The screen's pixels seen as an SDL surface without copying them; the screen is
  // opaque, so its alpha byte is ignored.
  SDL_Surface* Wrap(const Surface& screen) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen.pixels.data()),
                                              screen.width, screen.height, 32, screen.width * 4,
                                              SDL_PIXELFORMAT_RGB888);
  }

  SDL_Window* window_;
  int screenW_, screenH_;
  Surface shown_;  // the frame the window shows, at the screen's size
  SDL_Surface* lastSurface_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
};

// CPU ms per whole-screen present of an output, after one present to warm it up.
double CostOfPresents(WindowOutput& output, int screenW, int screenH) {
  Surface screen;
  screen.width = screenW;
  screen.height = screenH;
  screen.pixels.resize(size_t(screenW) * screenH);
  for (size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  ScreenChanges all;
  all.Add(WholeScreen(screen), screenW, screenH);
  output.Show(screen, all, true);
  double start = CpuMs();
  for (int i = 0; i < kMeasuredPresents; ++i) output.Show(screen, all, false);
  return (CpuMs() - start) / kMeasuredPresents;
}

SDL_Window* MeasuringWindow(int w, int h) {
  return SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                          SDL_WINDOW_HIDDEN);
}

}  // namespace

std::unique_ptr<WindowOutput> MakeRendererOutput(SDL_Window* window, int screenW, int screenH,
                                                 bool vsync, double refreshMs) {
  auto output = std::make_unique<RendererOutput>();
  if (!output->Open(window, screenW, screenH, vsync, refreshMs)) return nullptr;
  return output;
}

std::unique_ptr<WindowOutput> MakeSurfaceOutput(SDL_Window* window, int screenW, int screenH) {
  if (!SDL_GetWindowSurface(window)) return nullptr;
  return std::make_unique<SurfaceOutput>(window, screenW, screenH);
}

PresentPath ChooseByCosts(const PresentCosts& costs) {
  if (costs.rendererMs < 0) return PresentPath::kSurface;
  if (costs.surfaceMs < 0) return PresentPath::kRenderer;
  bool rendererCostly = costs.rendererMs >= kRendererCostLimitMs &&
                        costs.rendererMs >= kCostRatio * costs.surfaceMs;
  return rendererCostly ? PresentPath::kSurface : PresentPath::kRenderer;
}

PresentPath MeasurePresentPaths(int screenW, int screenH, PresentCosts* costs) {
  if (SDL_Window* window = MeasuringWindow(screenW, screenH)) {
    if (auto output = MakeSurfaceOutput(window, screenW, screenH)) {
      costs->surfaceMs = CostOfPresents(*output, screenW, screenH);
    }
    SDL_DestroyWindow(window);
  }
  if (SDL_Window* window = MeasuringWindow(screenW, screenH)) {
    double start = WallMs();
    if (auto output = MakeRendererOutput(window, screenW, screenH, false, 0)) {
      costs->rendererOpenMs = WallMs() - start;
      costs->rendererName = output->Name();
      costs->rendererMs = CostOfPresents(*output, screenW, screenH);
    }
    SDL_DestroyWindow(window);
  }
  return ChooseByCosts(*costs);
}

}  // namespace kit
