// The engine for the benchmarks that drive it: started on the headless device in a scratch
// folder whose data/ is the demo game's beside the build (HZ_GAME_DIR), so a benchmark runs
// from anywhere and writes nothing into the game. Ended and the folder removed on exit.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/startup.h"
#include "platform/headless.h"
#include "platform/kit.h"

class BenchGame {
 public:
  BenchGame() {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "hz-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    folder_ = folder;
    fs::create_directory_symlink(fs::path(HZ_GAME_DIR) / "data", folder_ / "data");
    fs::current_path(folder_);
    ResetEngineState();
    UseHeadlessDevice(HeadlessOptions{});
    if (StartUp() != 0) std::abort();
  }
  ~BenchGame() {
    EndKit();
    UseWindowDevice();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

 private:
  std::filesystem::path folder_;
};
