// The headless runner against real time, in-process: a generated novel of 100,000 cells
// (a background, then text that fills page after page, each page ending in its page wait)
// clicked through by autoplay every 300 ms, with whole pages at once (text speed 30) and
// a character a frame (text speed 1); and the demo game's autoplay run of ten virtual
// minutes. Each reports "x_real_time": virtual seconds played per second of wall time, and
// "page_scenes_bytes": the memory of the per-page record at the end of the run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "bench/scratch_folder.h"
#include "engine/page_scenes.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCells = 100000;

// [bg000001.jpg], kana and kanji up to the last cell but two, ■, CR LF: 100,000 cells.
std::string GeneratedNovel() {
  const char* const kCharacters[] = {"\x82\xA0", "\x82\xA2", "\x82\xA4", "\x8C\x8E", "\x82\xAA"};
  std::string script = "[bg000001.jpg]";
  for (int cell = 14; cell < kCells - 2; ++cell) script += kCharacters[cell % 5];
  return script + "\x81\xA1\r\n";
}

// A copy of the demo game's data in the scratch folder; with the novel as its story when
// asked, and the text speed of config.txt.
void MakeGame(const fs::path& game, bool novel, int textSpeed) {
  fs::create_directories(game);
  fs::copy(fs::path(HZ_GAME_DIR) / "data", game / "data", fs::copy_options::recursive);
  if (novel) {
    for (const auto& entry : fs::directory_iterator(game / "data"))
      if (entry.path().extension() == ".txt") fs::remove(entry.path());
    std::ofstream(game / "data" / "000_0001.txt", std::ios::binary) << GeneratedNovel();
  }
  if (textSpeed > 0)
    std::ofstream(game / "config.txt", std::ios::binary) << textSpeed << "\r\n0\r\n";
}

// Plays the game to untilMs of virtual time on every iteration.
void PlayAgainstRealTime(benchmark::State& state, bool novel, int textSpeed, int untilMs) {
  ScratchFolder scratch;
  fs::path game = scratch.path() / "game";
  MakeGame(game, novel, textSpeed);
  std::vector<std::string> args = {"--game", game.string(), "--autoplay", "300", "--until",
                                   std::to_string(untilMs)};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunnerMain(args, out, err) != 3) state.SkipWithError(("the run ended early: " + err.str()).c_str());
  }
  state.counters["x_real_time"] =
      benchmark::Counter(untilMs / 1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
  // What the pages of the script being read began with, kept for going back to them.
  state.counters["page_scenes_bytes"] = double(PageScenesBytes());
}

// The novel's story lasts about 198 virtual seconds with whole pages and 1,876 with a
// character a frame; the runs stop before its end.
void BM_NovelWholePages(benchmark::State& state) { PlayAgainstRealTime(state, true, 30, 195000); }
void BM_NovelCharacterAFrame(benchmark::State& state) { PlayAgainstRealTime(state, true, 1, 1800000); }
void BM_DemoAutoplay(benchmark::State& state) { PlayAgainstRealTime(state, false, 0, 600000); }

BENCHMARK(BM_NovelWholePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NovelCharacterAFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DemoAutoplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
