// horozukimi-tool against its targets: check over a generated game of 20 scripts of 100,000
// cells with 2,000 commands each (under 1 s), and the contact sheet of the demo game
// (under 10 s). Both work on copies in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hztool/check.h"
#include "hztool/sheet.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScripts = 20;
constexpr int kCellsPerScript = 100000;
constexpr int kCommandsPerScript = 2000;

// Commands of every group whose files the demo game has.
const char* const kCommands[] = {
    "[bg000001.jpg]", "[bg000002.jp1]", "[bg000003.jp2]", "[bg000004.jp3]", "[bg000005.jp4]",
    "[ov000001.jpa]", "[BGM_0001.wav]", "[BGM_0002.mp2]", "[se000001.wa3]", "[se000002.mp4]",
    "[vo000001.wa4]", "[frame_on.com]", "[bright_u.com]", "[txtwrite.com]", "[bgm_fade.com]",
};

fs::path TempFolder(const char* name) {
  fs::path folder = fs::temp_directory_path() / (name + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A script of exactly kCellsPerScript cells: lines of 20 characters (two cells of ruby in
// every line), a command after every few lines, a click mark now and then, and at the end
// the chain to the next script or ■.
std::string GeneratedScript(int number) {
  const std::string kana = "\x82\xA0\x82\xA2\x82\xA4\x8C\x8E\x82\xAA";  // あいう月が
  std::string script;
  int cells = 0, commands = 0;
  auto add = [&](const std::string& bytes, int count) {
    script += bytes;
    cells += count;
  };
  int reserved = 15;  // the last command or ■ and the line end
  for (int line = 0; cells < kCellsPerScript - reserved - 60; ++line) {
    add("{\x82\xC2\x82\xAB}", 4);  // {つき}
    for (int i = 0; i < 19; ++i) add(kana.substr(i % 5 * 2, 2), 1);
    if (line % 8 == 0) add("\x81\xA3", 1);  // ▲
    if (commands < kCommandsPerScript - 1 && line % 2 == 0) {
      add(kCommands[commands % (sizeof kCommands / sizeof kCommands[0])], 14);
      ++commands;
    }
    add("\r\n", 1);
  }
  while (cells < kCellsPerScript - reserved) add("\x82\xA0", 1);
  char chain[32];
  std::snprintf(chain, sizeof chain, "[000_%04d.txt]", number + 1);
  if (number < kScripts) {
    add(chain, 14);
  } else {
    add("\x81\xA1", 1);
    while (cells < kCellsPerScript - 1) add("\x82\xA0", 1);
  }
  add("\r\n", 1);
  return script;
}

fs::path MakeGeneratedGame() {
  fs::path game = TempFolder("hz-check-bench-");
  fs::path demo = fs::path(HZ_GAME_DIR) / "data";
  fs::copy(demo, game / "data", fs::copy_options::recursive);
  for (auto& entry : fs::directory_iterator(game / "data"))
    if (entry.path().extension() == ".txt") fs::remove(entry.path());
  for (int n = 1; n <= kScripts; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "000_%04d.txt", n);
    std::ofstream(game / "data" / name, std::ios::binary) << GeneratedScript(n);
  }
  return game;
}

void BM_CheckGeneratedGame(benchmark::State& state) {
  fs::path game = MakeGeneratedGame();
  for (auto _ : state) {
    CheckResult result;
    std::string error;
    if (!CheckGame(game.string(), &result, &error)) state.SkipWithError(error.c_str());
    if (!result.findings.empty()) state.SkipWithError(result.findings[0].message.c_str());
    benchmark::DoNotOptimize(result.scripts);
  }
  state.counters["cells"] = double(kScripts) * kCellsPerScript;
  state.counters["commands"] = double(kScripts) * kCommandsPerScript;
  fs::remove_all(game);
}
BENCHMARK(BM_CheckGeneratedGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SheetOfTheDemo(benchmark::State& state) {
  fs::path game = TempFolder("hz-sheet-bench-");
  fs::copy(fs::path(HZ_GAME_DIR) / "data", game / "data", fs::copy_options::recursive);
  for (auto _ : state) {
    SheetOptions options;
    options.gameDir = game.string();
    options.out = (game / "sheet.png").string();
    SheetResult result;
    std::string error;
    if (!MakeSheet(options, &result, &error)) state.SkipWithError(error.c_str());
    state.counters["pages"] = result.pages;
    state.counters["pictures"] = result.pictures;
  }
  fs::remove_all(game);
}
BENCHMARK(BM_SheetOfTheDemo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
