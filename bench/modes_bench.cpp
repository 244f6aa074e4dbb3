// The reading modes: skipping 100 read pages of the demo game's story (its three chapters
// laid end to end in one script until they make more than 100 pages) on the headless
// device and, under a display, in the real window; and reading and writing the read marks
// of 20 scripts of 30,000 pages each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/scratch_folder.h"
#include "engine/read_marks.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "reading/reading.h"
#include "reading/startup.h"
#include "platform/device/headless.h"
#include "platform/kit.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSkippedPages = 100;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The demo's chapters without their chains and their end, once.
std::string Chapters() {
  std::string text;
  for (const char* name : {"000_0002.txt", "000_0003.txt", "000_0004.txt"}) {
    std::string chapter = ReadBytes(fs::path(HZ_GAME_DIR) / "data" / name);
    for (const char* cut : {"[000_0003.txt]", "[000_0004.txt]", "\x81\xa1"}) {  // ■
      for (size_t at; (at = chapter.find(cut)) != std::string::npos;) {
        chapter.erase(at, std::string(cut).size());
      }
    }
    text += chapter + "\r\n";
  }
  return text;
}

// A scratch game: every file of the demo's data/ linked, and a start script of the
// chapters twelve times over (about 120 pages), ending in ■.
class LongStory {
 public:
  LongStory() {
    fs::create_directory(scratch_.path() / "data");
    for (const auto& entry : fs::directory_iterator(fs::path(HZ_GAME_DIR) / "data")) {
      if (entry.path().filename() == "000_0001.txt") continue;
      fs::create_symlink(entry.path(), scratch_.path() / "data" / entry.path().filename());
    }
    std::string chapters = Chapters(), story;
    for (int i = 0; i < 12; ++i) story += chapters;
    std::ofstream(scratch_.path() / "data" / "000_0001.txt", std::ios::binary)
        << story << "\x81\xa1";
  }

 private:
  ScratchFolder scratch_;
};

struct PagesDone {};

// Ends the reading once the page after the 100 skipped ones begins.
void StopAfterHundredPages(ReadingEvent event) {
  if (event == ReadingEvent::kPageBegins && pageRecord.pageCount - 2 >= kSkippedPages) {
    throw PagesDone{};
  }
}

// Start-up with every page of the script marked read and skip on; then the timed part.
void SkipHundredPages(benchmark::State& state, bool window) {
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  LongStory story;
  for (auto _ : state) {
    state.PauseTiming();
    ResetEngineState();
    if (window) {
      UseWindowDevice();
    } else {
      UseHeadlessDevice(HeadlessOptions{});
    }
    if (StartUp() != 0) std::abort();
    for (int32_t page = 0; page < 2 * kSkippedPages; ++page) {
      MarkPageRead("data/000_0001.txt", page);
    }
    readingModes.skipMode = true;
    readingObserver = StopAfterHundredPages;
    state.ResumeTiming();
    try {
      RunReadingLoop();
    } catch (const PagesDone&) {
    }
    state.PauseTiming();
    readingObserver = nullptr;
    EndKit();
    state.ResumeTiming();
  }
  state.counters["pages"] = benchmark::Counter(
      static_cast<double>(kSkippedPages * state.iterations()), benchmark::Counter::kIsRate);
  UseWindowDevice();
}

void BM_SkipHundredReadPagesHeadless(benchmark::State& state) { SkipHundredPages(state, false); }
BENCHMARK(BM_SkipHundredReadPagesHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// Real time: the window presents each page once, at the display's pace.
void BM_SkipHundredReadPagesInTheWindow(benchmark::State& state) { SkipHundredPages(state, true); }
BENCHMARK(BM_SkipHundredReadPagesInTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The marks file of 20 scripts of 30,000 pages, every other page read, read whole and
// written again (one mark added, so that there is something to write).
void BM_ReadAndWriteReadMarks(benchmark::State& state) {
  ScratchFolder scratch;
  UseHeadlessDevice(HeadlessOptions{});
  if (InitKit() != 0) std::abort();
  ResetReadMarks();
  for (int s = 0; s < 20; ++s) {
    std::string script = "data/" + std::to_string(10000000 + s) + ".txt";
    for (int32_t page = 0; page < kMostMarkedPages; page += 2) MarkPageRead(script.c_str(), page);
  }
  WriteReadMarks();
  int32_t added = 0;
  for (auto _ : state) {
    ResetReadMarks();
    ReadReadMarks();
    MarkPageRead("data/00000000.txt", added++ % kMostMarkedPages);
    if (!WriteReadMarks()) std::abort();
  }
  state.counters["bytes"] = double(fs::file_size("read_marks.txt"));
  EndKit();
  UseWindowDevice();
}
BENCHMARK(BM_ReadAndWriteReadMarks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
