// Loading pictures and sounds the way the engine does, on the headless device: an
// 800x600 JPEG and PNG of the demo game decoded (and served again from the pictures kept
// after a load), a huge picture refused by its header, a WAV and a 3-minute MP3 loaded
// (what the reading thread pays before music starts), starting music on the SDL device,
// and the first play of that MP3 as a voice, which decodes it whole.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/raster/surface.h"

namespace {

const std::string kData = HZ_GAME_DIR "/data/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The demo's 27-second music seven times over: a 3-minute MP3 of the same frames.
std::string ThreeMinuteMp3() {
  std::string path = "/tmp/horozukimi-bench-3min.mp3";
  std::string once = ReadFile(kData + "BGM_0002.mp3");
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 7; ++i) out << once;
  return path;
}

struct HeadlessKit {
  HeadlessKit() {
    UseHeadlessDevice({});
    InitKit();
  }
  ~HeadlessKit() {
    EndKit();
    UseWindowDevice();
  }
};

void LoadPictureOnce(benchmark::State& state, const std::string& path, bool kept) {
  HeadlessKit kit;
  for (auto _ : state) {
    if (!kept) kit::ForgetDecodedPictures();
    int pic = LoadPicture(path.c_str(), 0);
    if (pic == -1) state.SkipWithError(("cannot load " + path).c_str());
    DeletePicture(pic);
  }
}

void BM_LoadPicture(benchmark::State& state, const char* name, bool kept) {
  LoadPictureOnce(state, kData + name, kept);
}

// The checks before decoding: a PNG whose header says 20000 x 20000 is refused after
// reading its first bytes.
void BM_RefusePicture(benchmark::State& state) {
  std::string path = "/tmp/horozukimi-bench-huge.png";
  std::ofstream(path, std::ios::binary)
      << std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x4E\x20\x08\x02\0\0\0", 29)
      << std::string(100000, '\x55');
  HeadlessKit kit;
  for (auto _ : state) {
    if (LoadPicture(path.c_str(), 0) != -1) state.SkipWithError("a huge picture was loaded");
  }
}
BENCHMARK(BM_RefusePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, jpeg_800x600, "bg000001.jpg", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, png_800x600, "ov000001.png", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, jpeg_800x600_again, "bg000001.jpg", true)->Unit(benchmark::kMillisecond);

void BM_LoadSound(benchmark::State& state, const std::string& path) {
  HeadlessKit kit;
  for (auto _ : state) {
    int sound = LoadSound(path.c_str(), 3, -1);
    if (sound == -1) state.SkipWithError(("cannot load " + path).c_str());
    DeletePicture(sound);
  }
}
BENCHMARK_CAPTURE(BM_LoadSound, mp3_3min, ThreeMinuteMp3())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSound, wav_16s, kData + "BGM_0001.wav")->Unit(benchmark::kMillisecond);

// What the reading thread pays to start music on the SDL device (dummy drivers): the
// load and the start of the loop.
void BM_StartMusic(benchmark::State& state, const std::string& path) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SetWaitVSync(0);
  if (InitKit() != 0) {
    state.SkipWithError("InitKit failed");
    return;
  }
  for (auto _ : state) {
    int sound = LoadSound(path.c_str(), 3, -1);
    PlaySound(sound, kPlayLoop, 1);
    if (IsSoundPlaying(sound) != 1) state.SkipWithError(("cannot play " + path).c_str());
    DeletePicture(sound);
  }
  EndKit();
}
BENCHMARK_CAPTURE(BM_StartMusic, mp3_3min, ThreeMinuteMp3())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartMusic, demo_mp3_27s, kData + "BGM_0002.mp3")->Unit(benchmark::kMillisecond);

// The first play of a sound that does not loop decodes it whole; the decoded sounds kept
// after a release are forgotten with the kit, so each round decodes anew.
void BM_DecodeSoundWhole(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    HeadlessKit kit;
    int sound = LoadSound(path.c_str(), 3, -1);
    PlaySound(sound, kPlayBackground, 1);
    if (SoundLengthMs(sound) <= 0) state.SkipWithError(("cannot decode " + path).c_str());
  }
}
BENCHMARK_CAPTURE(BM_DecodeSoundWhole, mp3_3min, ThreeMinuteMp3())->Unit(benchmark::kMillisecond);

}  // namespace
