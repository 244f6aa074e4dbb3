// The kit's hot loops against their yardsticks: a full-screen blend against memcpy and
// pixman's OVER with a solid mask, the menu blur, and presenting through the SDL device
// (run under SDL_VIDEODRIVER=dummy when there is no display).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"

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

// Uploading the screen to the window and presenting it.
void BM_Present(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SetWaitVSync(0);
  if (InitKit() != 0) {
    state.SkipWithError("InitKit failed");
    return;
  }
  for (auto _ : state) kit::PresentScreen();
  EndKit();
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
