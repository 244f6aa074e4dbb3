// Saved games: listing three occupied slots (three thumbnails read, decoded, stretched,
// halved and drawn, the texts and labels), the listing's fade, and saving a slot (the
// thumbnail and the two text files, each replaced safely with fsync).
// The engine runs on the headless device over the demo game (bench_game.h).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_game.h"
#include "engine/base/resources.h"
#include "menus/saved_game.h"
#include "menus/slot_listing.h"
#include "menus/slot_screens.h"
#include "platform/kit.h"
#include "platform/surface.h"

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

// What the kit keeps decoded for loading again before a listing.
enum Kept { kNothing, kBackground, kEverything };

// Forgets the decoded pictures, then decodes the background again when it is to be kept.
void Keep(Kept kept) {
  if (kept == kEverything) return;
  kit::ForgetDecodedPictures();
  if (kept == kBackground) DeletePicture(LoadInterfacePicture(kSaveScreenLook.background));
}

// The save screen's listing without its fade: the page, the slot tests, the texts, the
// three thumbnails and the labels. kept 1 is the case of the target (the three thumbnails
// decoded, the background kept from the screen's earlier listing); 0 decodes the
// background too (the first listing after start-up); 2 decodes nothing.
void BM_ListThreeOccupiedSlots(benchmark::State& state) {
  Game();
  Kept kept = static_cast<Kept>(state.range(0));
  SlotScreen screen{&kSaveScreenLook};
  screen.backup = MakePicture(800, 600);
  screen.shown = true;
  for (auto _ : state) {
    state.PauseTiming();
    Keep(kept);
    state.ResumeTiming();
    BuildSlotPage(&screen);
  }
  CloseSlotScreen(&screen);
}
BENCHMARK(BM_ListThreeOccupiedSlots)
    ->Arg(kBackground)->Arg(kNothing)->Arg(kEverything)->ArgName("kept")
    ->Unit(benchmark::kMillisecond);

// The listing's fade: 13 + 1 full-screen draws over the previous listing, presented on
// the headless device (no window, no waiting for the display).
void BM_SlotPageFadeIn(benchmark::State& state) {
  Game();
  SlotScreen screen{&kSaveScreenLook};
  screen.backup = MakePicture(800, 600);
  screen.shown = true;
  BuildSlotPage(&screen);
  for (auto _ : state) FadeInSlotPage(&screen);
  CloseSlotScreen(&screen);
}
BENCHMARK(BM_SlotPageFadeIn)->Unit(benchmark::kMillisecond);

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
