// Saved games: listing three occupied slots (three thumbnails read, decoded, stretched,
// halved and drawn, the texts and labels, and the 14 draws of the listing's fade) and
// saving a slot (the thumbnail and the two text files, each replaced safely with fsync).
// The engine runs on the headless device over the demo game (bench_game.h).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_game.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "menus/slot_listing.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace {

// The engine started over the demo game, with three occupied slots.
class SavesGame : public BenchGame {
 public:
  SavesGame() {
    menuBackup = MakeSurface(800, 600, 1);
    int32_t scene = LoadPicture("data/bg000001.jpg", 0);
    SetDrawTarget(menuBackup);
    DrawPicture(0, 0, scene, 0);
    SetDrawTarget(kBackBuffer);
    DeletePicture(scene);
    for (int32_t slot = 1; slot <= 3; ++slot) {
      if (!WriteOccupiedSlot(slot, CaptureSavedGame({2024, 1, 3, 9, 5, 0}), menuBackup)) {
        std::abort();
      }
    }
  }
};

SavesGame& Game() {
  static SavesGame game;
  return game;
}

// The save screen's listing as it runs after a save; the pictures kept for loading again
// are forgotten first, so every thumbnail is decoded anew.
void BM_ListThreeOccupiedSlots(benchmark::State& state) {
  Game();
  SlotScreen screen{&kSaveScreenLook};
  screen.backup = MakePicture(800, 600);
  screen.shown = true;
  for (auto _ : state) {
    state.PauseTiming();
    kit::ForgetDecodedPictures();
    state.ResumeTiming();
    ListSlots(&screen);
  }
  CloseSlotScreen(&screen);
}
BENCHMARK(BM_ListThreeOccupiedSlots)->Unit(benchmark::kMillisecond);

// Saving into a slot without the dialog: the thumbnail, the page list, save_0N.txt.
void BM_SaveSlot(benchmark::State& state) {
  Game();
  SavedGame game = CaptureSavedGame({2024, 1, 3, 9, 5, 0});
  for (auto _ : state) {
    if (!WriteOccupiedSlot(1, game, menuBackup)) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
