// Finding the game's names whatever their case, with a data folder of 10,000 files beside
// the demo game's: the start (the engine started on the headless device up to its first
// page, the data folder changed before each so its listing is read again) and one lookup
// (FileSize of one of the 10,000), with every name as the scripts give it ("exact", one
// stat as ever) and with every name in upper case as a disc copy gives it ("upper").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/scratch_folder.h"
#include "platform/device/headless.h"
#include "platform/files/folders.h"
#include "platform/kit.h"
#include "reading/startup.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExtraFiles = 10000;

std::string Upper(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The demo game's data and 10,000 small files, named as given or in upper case.
fs::path MakeGame(const fs::path& game, bool upper) {
  auto name = [upper](const std::string& n) { return upper ? Upper(n) : n; };
  fs::path data = game / name("data");
  fs::create_directories(data / name("system"));
  for (const auto& entry : fs::directory_iterator(fs::path(HZ_GAME_DIR) / "data")) {
    std::string file = entry.path().filename().string();
    if (entry.is_directory()) {
      for (const auto& inner : fs::directory_iterator(entry.path()))
        fs::copy_file(inner.path(), data / name("system") / name(inner.path().filename().string()));
    } else {
      fs::copy_file(entry.path(), data / name(file));
    }
  }
  char file[32];
  for (int i = 0; i < kExtraFiles; ++i) {
    std::snprintf(file, sizeof file, "se%06d.wav", i);
    std::ofstream(data / name(file)) << "x";
  }
  return data;
}

// A new modification time for the folder, as a change to it gives.
void Touch(const fs::path& folder) {
  static long long nanoseconds = 0;
  timespec times[2] = {{0, UTIME_OMIT}, {1700000000, ++nanoseconds % 1000000000}};
  utimensat(AT_FDCWD, folder.c_str(), times, 0);
}

void BM_StartUp(benchmark::State& state, bool upper) {
  ScratchFolder scratch;
  fs::path data = MakeGame(scratch.path() / "game", upper);
  for (auto _ : state) {
    state.PauseTiming();
    Touch(data);
    ResetEngineState();
    UseGameFolders({(scratch.path() / "game").string(), (scratch.path() / "saves").string()});
    UseHeadlessDevice(HeadlessOptions{});
    state.ResumeTiming();
    if (StartUp() != 0) state.SkipWithError("the engine did not start");
    state.PauseTiming();
    EndKit();
    UseWindowDevice();
    UseGameFolders({});
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_StartUp, exact, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_StartUp, upper, true)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Lookup(benchmark::State& state, bool upper) {
  ScratchFolder scratch;
  MakeGame(scratch.path() / "game", upper);
  UseGameFolders({(scratch.path() / "game").string(), (scratch.path() / "saves").string()});
  if (FileSize("data/se005000.wav") != 1) state.SkipWithError("the file is not found");
  for (auto _ : state) benchmark::DoNotOptimize(FileSize("data/se005000.wav"));
  UseGameFolders({});
}
BENCHMARK_CAPTURE(BM_Lookup, exact, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lookup, upper, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
