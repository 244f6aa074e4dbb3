// The engine for the benchmarks that drive it: started on the headless device in a scratch
// folder whose data/ is the demo game's beside the build (HZ_GAME_DIR), so a benchmark runs
// from anywhere and writes nothing into the game. Ended and the folder removed on exit.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "bench/scratch_folder.h"
#include "reading/startup.h"
#include "platform/device/headless.h"
#include "platform/kit.h"

class BenchGame {
 public:
  BenchGame() {
    std::filesystem::create_directory_symlink(std::filesystem::path(HZ_GAME_DIR) / "data",
                                              scratch_.path() / "data");
    ResetEngineState();
    UseHeadlessDevice(HeadlessOptions{});
    if (StartUp() != 0) std::abort();
  }
  ~BenchGame() {
    EndKit();
    UseWindowDevice();
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

 private:
  ScratchFolder scratch_;
};
