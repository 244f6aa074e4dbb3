// Saved games: listing three occupied slots (three thumbnails read, decoded, stretched,
// halved and drawn, the texts and labels, and the 14 draws of the listing's fade) and
// saving a slot (the thumbnail and the two text files, each replaced safely with fsync).
// The engine runs on the headless device in a scratch folder whose data/ is the demo
// game's; run from anywhere: bench/saves_bench finds the game beside the build.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/startup.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "menus/slot_listing.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace {

namespace fs = std::filesystem;

// The engine started over the demo game, with three occupied slots.
class SavesGame {
 public:
  SavesGame() {
    std::string folder = (fs::temp_directory_path() / "hz-saves-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    folder_ = folder;
    fs::create_directory_symlink(fs::path(HZ_GAME_DIR) / "data", folder_ / "data");
    fs::current_path(folder_);
    ResetEngineState();
    UseHeadlessDevice(HeadlessOptions{});
    if (StartUp() != 0) std::abort();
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
  ~SavesGame() {
    EndKit();
    UseWindowDevice();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

 private:
  fs::path folder_;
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
