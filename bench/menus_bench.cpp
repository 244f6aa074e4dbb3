// The system menu, the confirmation dialog and the backlog: the work the menu does once
// before its first frame (capturing and blurring the screen), laying out a full backlog
// page from the script buffer, and the drawing of one fade frame of each screen (the
// present is the headless device's, which costs nothing; the window's is measured by
// kit_bench). The engine runs on the headless device over the demo game (bench_game.h).
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "engine/pacing.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "reading/startup.h"
#include "menus/menu_steps.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kPageCells = 16 * 20;

// The i-th kanji from CP932 0x89 0x40 on: second bytes 0x40-0x7E and 0x80-0xFC.
CharCell Kanji(int32_t i) {
  int32_t t = i % 188;
  int32_t second = t < 63 ? 0x40 + t : 0x80 + t - 63;
  return {{static_cast<unsigned char>(0x89 + i / 188), static_cast<unsigned char>(second), 0}};
}

// The engine started over the demo game with a picture on the screen and a script of
// distinct kanji, read up to the end of its first page.
class MenusGame : public BenchGame {
 public:
  MenusGame() {
    int32_t scene = LoadPicture("data/bg000001.jpg", 0);
    SetDrawTarget(kBackBuffer);
    DrawPicture(0, 0, scene, kOpaque);
    DeletePicture(scene);
    for (int32_t cell = 1; cell <= kPageCells; ++cell) ScriptBuffer[cell] = Kanji(cell - 1);
    loadedScript.cellCount = kPageCells + 1;
    reading.readPos = kPageCells;
  }
};

MenusGame& Game() {
  static MenusGame game;
  return game;
}

// Capture of the shown screen, the blur behind the strip, the third surface and the
// reread of config.txt; then the three surfaces are released again.
void BM_OpenMenu(benchmark::State& state) {
  Game();
  for (auto _ : state) {
    PrepareMenu();
    ReleaseMenu();
  }
}
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMillisecond);

// A full page: 16 columns of 19 kanji (a kanji never takes a column's last row), each
// drawn separately from its cell; the kit's glyph cache is warm after the first round.
void BM_LayOutBacklogPage(benchmark::State& state) {
  Game();
  PrepareBacklog();
  for (auto _ : state) LayOutBacklogPage(1);
  ReleaseBacklog();
  state.counters["glyphs"] = 16 * 19;
}
BENCHMARK(BM_LayOutBacklogPage)->Unit(benchmark::kMillisecond);

// The menu's fade frame: the blurred backdrop, the strip and two markers at alpha 128.
void BM_MenuFadeFrame(benchmark::State& state) {
  Game();
  int32_t backdrop = MakeSurface(800, 600, 1);
  SetDrawTarget(kBackBuffer);
  for (auto _ : state) {
    SetBlendMode(kBlendAlpha, 128);
    DrawPicture(0, 0, backdrop, kOpaque);
    DrawPicture(0, 0, resources.systemLeftPicture, kTransparent);
    DrawPicture(26, 346, resources.speedMenuPicture, kTransparent);
    DrawPicture(123, 263, resources.speedMenuPicture, kTransparent);
    PumpAndFlip();
  }
  DeletePicture(backdrop);
}
BENCHMARK(BM_MenuFadeFrame)->Unit(benchmark::kMicrosecond);

// The dialog's fade frame: the blurred screen (a picture without alpha, black keyed) and
// the 530x150 box.
void BM_DialogFadeFrame(benchmark::State& state) {
  Game();
  int32_t backdrop = MakeSurface(800, 600, 0), box = MakeSurface(530, 150, 1);
  SetDrawTarget(kBackBuffer);
  for (auto _ : state) {
    PumpMessages();
    SetBlendMode(kBlendAlpha, 128);
    DrawPicture(0, 0, backdrop, kTransparent);
    DrawPicture(136, 225, box, kTransparent);
    PumpAndFlip();
  }
  DeletePicture(box);
  DeletePicture(backdrop);
}
BENCHMARK(BM_DialogFadeFrame)->Unit(benchmark::kMicrosecond);

// The backlog's fade frame, also the fade back of the menu and the dialog: one
// full-screen picture at alpha 128.
void BM_BacklogFadeFrame(benchmark::State& state) {
  Game();
  int32_t page = MakeSurface(800, 600, 1);
  SetDrawTarget(kBackBuffer);
  for (auto _ : state) DrawFadeStep(page, 128, kOpaque);
  DeletePicture(page);
}
BENCHMARK(BM_BacklogFadeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
