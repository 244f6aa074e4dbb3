// The kit's hot loops against their yardsticks: a full-screen blend against memcpy and
// pixman's OVER with a solid mask, the menu blur, and presenting through the SDL device
// on the real display (everything changed, nothing changed, one glyph drawn).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/scratch_folder.h"

#include "platform/device/device_sdl.h"
#include "platform/device/sdl_present.h"
#include "platform/kit.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr size_t kScreenBytes = size_t(kWidth) * kHeight * 4;  // 1.92 MB

// An opaque picture with some structure, so nothing is a constant.
int MakeTestPicture() {
  int pic = MakePicture(kWidth, kHeight);
  kit::Surface* s = kit::FindSurface(pic);
  for (size_t i = 0; i < s->pixels.size(); ++i) s->pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  return pic;
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenBytes));
}
BENCHMARK(BM_Memcpy);

// A fade step: an opaque picture over the screen at half strength.
void BM_BlendFullScreen(benchmark::State& state) {
  kit::CreateScreen(kWidth, kHeight);
  kit::ResetDrawState();
  int pic = MakeTestPicture();
  SetDrawTarget(kBackBuffer);
  SetBlendMode(1, 128);
  for (auto _ : state) {
    DrawPicture(0, 0, pic, 0);
    benchmark::ClobberMemory();
  }
  DeletePicture(pic);
}
BENCHMARK(BM_BlendFullScreen);

void BM_PixmanOverFullScreen(benchmark::State& state) {
  std::vector<uint32_t> src(size_t(kWidth) * kHeight), dst(src.size(), 0xFF204060u);
  for (size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
  pixman_color_t half = {0, 0, 0, 128 * 257};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask);
  pixman_image_unref(d);
  pixman_image_unref(s);
}
BENCHMARK(BM_PixmanOverFullScreen);

// The blur behind the confirmation dialog.
void BM_BlurMenu(benchmark::State& state) {
  int pic = MakeTestPicture();
  for (auto _ : state) {
    ApplyFilter(pic, 1, 32, 1500);
    benchmark::ClobberMemory();
  }
  DeletePicture(pic);
}
BENCHMARK(BM_BlurMenu)->Unit(benchmark::kMillisecond);

// Presenting through the SDL device on the real display, in a window of 1 or 3 times the
// screen's size, through a renderer or the window's surface; skipped without a display
// (run under xvfb-run -s "-screen 0 2560x1920x24" to measure under Xvfb). CPU time is the
// process's: a renderer emulated on the CPU works in threads of its own.
enum class Drawn { kEverything, kNothing, kOneGlyph };

void Present(benchmark::State& state, Drawn drawn) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  auto path = state.range(0) == 0 ? kit::PresentPath::kRenderer : kit::PresentPath::kSurface;
  int scale = int(state.range(1));
  ScratchFolder scratch;  // the window keeps its size in display.txt there
  kit::SetPresentPath(path);
  SetWaitVSync(0);
  if (InitKit() != 0) {
    state.SkipWithError("InitKit failed");
    return;
  }
  SDL_SetWindowSize(static_cast<SDL_Window*>(kit::OpenSdlWindow()), kWidth * scale, kHeight * scale);
  PumpMessages();
  SetDrawTarget(kBackBuffer);
  int font = CreateFont(nullptr, 24, 4, 34, -1, -1, 0, -1);
  FlipScreen();
  for (auto _ : state) {
    if (drawn == Drawn::kEverything) kit::NoteScreenDrawn(kit::PixelRect{0, 0, kWidth, kHeight});
    if (drawn == Drawn::kOneGlyph) DrawTextWithFont(400, 300, MakeColor(255, 255, 255), font, "%s", "\x82\xa0");
    FlipScreen();
  }
  EndKit();
  kit::SetPresentPath(kit::PresentPath::kMeasure);
}

void BM_Present(benchmark::State& state) { Present(state, Drawn::kEverything); }
void BM_PresentNothingChanged(benchmark::State& state) { Present(state, Drawn::kNothing); }
void BM_PresentOneGlyph(benchmark::State& state) { Present(state, Drawn::kOneGlyph); }
// Arguments: the way of presenting (0 renderer, 1 window surface) and the window's scale.
void PresentCases(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1}, {1, 3}})->ArgNames({"surface", "scale"});
  b->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Present)->Apply(PresentCases);
BENCHMARK(BM_PresentNothingChanged)->Apply(PresentCases);
BENCHMARK(BM_PresentOneGlyph)->Apply(PresentCases);

}  // namespace

BENCHMARK_MAIN();
