// Saved games: listing three occupied slots (three thumbnails read, decoded, stretched,
// halved and drawn, the texts and labels), the listing's fade, saving a slot (the
// thumbnail and the two text files, put in place together with their flushes, and the
// same without the flushes), and the peak memory of a listing of three true slots against
// three slots with a bomb in every file.
// The engine runs on the headless device over the demo game (bench_game.h).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_game.h"
#include "engine/resources.h"
#include "menus/saved_game.h"
#include "menus/slot_listing.h"
#include "menus/slot_screens.h"
#include "platform/files/file_writer.h"
#include "platform/kit.h"
#include "platform/raster/surface.h"

namespace {

// The engine started over the demo game, with three occupied slots.
class SavesGame : public BenchGame {
 public:
  SavesGame() {
    menuPictures.backup = MakeSurface(800, 600, 1);
    int32_t scene = LoadPicture("data/bg000001.jpg", 0);
    SetDrawTarget(menuPictures.backup);
    DrawPicture(0, 0, scene, 0);
    SetDrawTarget(kBackBuffer);
    DeletePicture(scene);
    for (int32_t slot = 1; slot <= 3; ++slot) {
      SavedGame game = CaptureSavedGame({2024, 1, 3, 9, 5, 0});
      if (!WriteOccupiedSlot(slot, game, menuPictures.backup)) {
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
// the headless device (no window, no waiting for the display). Every draw is done at
// once, as in the window, where each step of the fade is shown; the headless device
// alone would hold them back and do only the last.
void BM_SlotPageFadeIn(benchmark::State& state) {
  Game();
  SlotScreen screen{&kSaveScreenLook};
  screen.backup = MakePicture(800, 600);
  screen.shown = true;
  BuildSlotPage(&screen);
  kit::HoldBackDraws(false);
  for (auto _ : state) FadeInSlotPage(&screen);
  kit::HoldBackDraws(true);
  CloseSlotScreen(&screen);
}
BENCHMARK(BM_SlotPageFadeIn)->Unit(benchmark::kMillisecond);

// Saving into a slot without the dialog: the thumbnail, the page list and save_0N.txt,
// put in place together. flushes 1 is the save as the player makes it; 0 leaves out every
// flush of the files and the folder, to show what making the save durable costs.
void BM_SaveSlot(benchmark::State& state) {
  Game();
  SavedGame game = CaptureSavedGame({2024, 1, 3, 9, 5, 0});
  kit::FileCalls noFlushes = kit::kSystemFileCalls;
  noFlushes.fsync = [](int) { return 0; };
  if (state.range(0) == 0) kit::SetFileCalls(&noFlushes);
  for (auto _ : state) {
    if (!WriteOccupiedSlot(1, game, menuPictures.backup)) state.SkipWithError("the save failed");
  }
  kit::SetFileCalls(nullptr);
}
BENCHMARK(BM_SaveSlot)->Arg(1)->Arg(0)->ArgName("flushes")->Unit(benchmark::kMillisecond);

// Slots with a bomb in every file: save_0N.txt and save_list_0N.txt end in 8 MB without a
// line end, and save0N.bmp is a picture of 4000x4000 pixels.
void WriteHostileSlots() {
  int32_t huge = MakeSurface(4000, 4000, 0);
  SetDrawTarget(huge);
  DrawBox(0, 0, 4000, 4000, MakeColor(200, 30, 60), 1);
  SetDrawTarget(kBackBuffer);
  for (int32_t slot = 1; slot <= 3; ++slot) {
    SlotFiles files = SlotFilesOf(slot);
    std::string tail(8 << 20, 'x');
    std::ofstream(files.game, std::ios::binary) << "2024\r\ndata/000_0001.txt\r\n" << tail;
    std::ofstream(files.pageList, std::ios::binary) << tail;
    SavePicturePng(huge, files.thumbnail);
  }
  DeletePicture(huge);
}

// What a child process does before it ends.
enum Listed { kNoListing, kTrueSlots, kHostileSlots, kBombsDecoded };

// The load screen's listing in a process of its own, forked from the started engine, with
// nothing decoded kept; the child's peak resident memory in MB. kNoListing is the child
// that only ends; kBombsDecoded loads the three bomb thumbnails as any picture, as the
// listing did before it looked at their form.
double ChildPeakMb(Listed listed) {
  pid_t child = fork();
  if (child == 0) {
    kit::ForgetDecodedPictures();
    if (listed == kBombsDecoded) {
      for (int32_t slot = 1; slot <= 3; ++slot) LoadPicture(SlotFilesOf(slot).thumbnail, 0);
    } else if (listed != kNoListing) {
      SlotScreen screen{&kLoadScreenLook};
      screen.backup = MakePicture(800, 600);
      screen.shown = true;
      BuildSlotPage(&screen);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss / 1024.0;
}

// peak_MB: the listing child's peak; listing_MB: what the listing added to a child that
// only ends, forked at the same point.
void BM_ListThreeSlotsPeakMemory(benchmark::State& state) {
  Game();
  Listed listed = static_cast<Listed>(state.range(0));
  if (listed != kTrueSlots) WriteHostileSlots();
  double peak = 0, floor = 0;
  for (auto _ : state) {
    floor = ChildPeakMb(kNoListing);
    peak = ChildPeakMb(listed);
  }
  state.counters["peak_MB"] = peak;
  state.counters["listing_MB"] = peak - floor;
  for (int32_t slot = 1; slot <= 3; ++slot) {
    WriteOccupiedSlot(slot, CaptureSavedGame({2024, 1, 3, 9, 5, 0}), menuPictures.backup);
  }
}
BENCHMARK(BM_ListThreeSlotsPeakMemory)
    ->Arg(kTrueSlots)->Arg(kHostileSlots)->Arg(kBombsDecoded)->ArgName("listed")
    ->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
