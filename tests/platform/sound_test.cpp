// Sounds on the headless device: measured at load, decoded when first played, and played
// on the virtual clock (a waiting play lets the length pass, a background play lasts its
// length, a loop lasts until stopped), with their trace lines; the decoded sounds kept
// for loading again, loading from memory, and the volume's gain curve.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/sound/sound_check.h"
#include "platform/files/streams.h"
#include "tests/support/game_fixture.h"

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 16-bit stereo WAV at 44.1 kHz (the mixer's own format, so no resampling) of ms
// milliseconds of a quiet square wave; with a shorter playMs, the data chunk holds only
// that much and a chunk of padding fills the rest, so the file keeps its size.
std::string MakeWav(int ms, int playMs = -1) {
  const uint32_t rate = 44100, channels = 2, frames = rate * ms / 1000;
  const uint32_t dataBytes = frames * channels * 2;
  const uint32_t playBytes = playMs < 0 ? dataBytes : rate * playMs / 1000 * channels * 2;
  std::string wav = "RIFF";
  PutLittleEndian(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  PutLittleEndian(wav, 16, 4);
  PutLittleEndian(wav, 1, 2);  // PCM
  PutLittleEndian(wav, channels, 2);
  PutLittleEndian(wav, rate, 4);
  PutLittleEndian(wav, rate * channels * 2, 4);
  PutLittleEndian(wav, channels * 2, 2);
  PutLittleEndian(wav, 16, 2);
  wav += "data";
  PutLittleEndian(wav, playBytes, 4);
  for (uint32_t i = 0; i < playBytes / 2; ++i) PutLittleEndian(wav, (i / 100) % 2 ? 1000 : -1000, 2);
  if (playBytes < dataBytes) {
    wav += "pad ";
    PutLittleEndian(wav, dataBytes - playBytes - 8, 4);
    wav.resize(wav.size() + dataBytes - playBytes - 8, '\0');
  }
  return wav;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("data/tone.wav", MakeWav(500));
    HeadlessOptions options;
    options.traceToMemory = true;
    UseHeadlessDevice(options);
    ASSERT_EQ(InitKit(), 0);
    tone_ = LoadSound("data/tone.wav", 3, -1);
    ASSERT_GE(tone_, 1 << 20);
  }
  void TearDown() override {
    EndKit();
    UseWindowDevice();
  }
  static void PumpUntil(int ms) {
    while (Milliseconds() < ms) PumpMessages();
  }
  GameDir dir_;
  int tone_ = -1;
};

TEST_F(SoundTest, LoadingTellsTheLengthOrFails) {
  EXPECT_EQ(SoundLengthMs(tone_), 500);
  EXPECT_EQ(LoadSound("data/missing.wav", 3, -1), -1);
  dir_.Write("data/broken.wav", "RIFF....WAVEjunk");
  EXPECT_EQ(LoadSound("data/broken.wav", 3, -1), -1);
  std::string trace = HeadlessTrace();
  EXPECT_NE(trace.find("t=0 sound-load data/tone.wav ok\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("sound-load data/missing.wav fail\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("sound-load data/broken.wav fail\n"), std::string::npos) << trace;
}

// The bytes of a sound in memory go through the same check and decoders as its file; a
// WAV that claims more data than it holds is read only as far as it goes.
TEST_F(SoundTest, SoundsLoadFromMemoryAsFromTheirFiles) {
  std::string wav = MakeWav(300);
  int fromMemory = LoadSoundFromMemory(wav.data(), int(wav.size()));
  ASSERT_NE(fromMemory, -1);
  EXPECT_EQ(SoundLengthMs(fromMemory), 300);
  int t0 = Milliseconds();
  PlaySound(fromMemory, kPlayWait, 1);
  EXPECT_EQ(Milliseconds() - t0, 300) << "decoded whole from the memory";
  std::string cut = MakeWav(300).substr(0, wav.size() / 2);
  int half = LoadSoundFromMemory(cut.data(), int(cut.size()));
  ASSERT_NE(half, -1);
  t0 = Milliseconds();
  PlaySound(half, kPlayWait, 1);
  EXPECT_NEAR(Milliseconds() - t0, 150, 1);
  const char broken[] = "RIFF....WAVEjunk";
  EXPECT_EQ(LoadSoundFromMemory(broken, sizeof broken - 1), -1);
  EXPECT_EQ(LoadSoundFromMemory(nullptr, 10), -1);
}

TEST_F(SoundTest, WaitingPlayLetsTheLengthPass) {
  int t0 = Milliseconds();
  PlaySound(tone_, kPlayWait, 1);
  EXPECT_EQ(Milliseconds() - t0, 500);
  EXPECT_EQ(IsSoundPlaying(tone_), 0);
  EXPECT_NE(HeadlessTrace().find("sound-play data/tone.wav 0\n"), std::string::npos);
}

TEST_F(SoundTest, BackgroundPlayLastsItsLengthAndLoopsLastUntilStopped) {
  int t0 = Milliseconds();
  PlaySound(tone_, kPlayBackground, 1);
  EXPECT_EQ(Milliseconds(), t0);  // returns at once
  PumpUntil(t0 + 499);
  EXPECT_EQ(IsSoundPlaying(tone_), 1);
  PumpUntil(t0 + 500);
  EXPECT_EQ(IsSoundPlaying(tone_), 0);

  PlaySound(tone_, kPlayLoop, 1);
  PumpUntil(t0 + 3000);
  EXPECT_EQ(IsSoundPlaying(tone_), 1);
  StopSound(tone_);
  EXPECT_EQ(IsSoundPlaying(tone_), 0);

  PlaySound(tone_, kPlayLoop, 1);
  DeletePicture(tone_);  // DeletePicture frees sounds too, and stops them
  EXPECT_EQ(IsSoundPlaying(tone_), 0);
  EXPECT_EQ(SoundLengthMs(tone_), -1);
}

// A sound decoded and released is kept for a load of the same file, never for a changed
// one, even of the same size written within the same clock tick.
TEST_F(SoundTest, AChangedSoundFileIsNeverServedStale) {
  std::string shorter = MakeWav(500, 300);
  ASSERT_EQ(shorter.size(), MakeWav(500).size());
  for (const auto& [bytes, ms] : {std::pair<std::string, int>{MakeWav(500), 500}, {shorter, 300}}) {
    DeletePicture(tone_);
    dir_.Write("data/tone.wav", bytes);
    tone_ = LoadSound("data/tone.wav", 3, -1);
    int t0 = Milliseconds();
    PlaySound(tone_, kPlayWait, 1);
    EXPECT_EQ(Milliseconds() - t0, ms);
  }
}

// On the SDL device (dummy drivers) a looped sound streams through the mixer's one music
// stream; a second loop meanwhile is decoded and plays on a channel beside it.
TEST(WindowSoundTest, TwoLoopsPlayTogether) {
  GameDir dir;
  dir.Write("data/a.wav", MakeWav(2000));
  dir.Write("data/b.wav", MakeWav(1000));
  UseWindowDevice();
  SetWaitVSync(0);
  ASSERT_EQ(InitKit(), 0);
  int a = LoadSound("data/a.wav", 3, -1);
  int b = LoadSound("data/b.wav", 3, -1);
  PlaySound(a, kPlayLoop, 1);
  PlaySound(b, kPlayLoop, 1);
  SetSoundVolume(128, a);
  EXPECT_EQ(IsSoundPlaying(a), 1);
  EXPECT_EQ(IsSoundPlaying(b), 1);
  StopSound(a);
  EXPECT_EQ(IsSoundPlaying(a), 0);
  EXPECT_EQ(IsSoundPlaying(b), 1);
  PlaySound(a, kPlayLoop, 1);  // the stream is free again
  DeletePicture(b);
  EXPECT_EQ(IsSoundPlaying(a), 1);
  EndKit();
}

TEST(SoundGainTest, VolumeFollowsTheMixerGainCurve) {
  const std::pair<int, int> cases[] = {
      {0, 0}, {1, 0}, {32, 1}, {64, 4}, {128, 23}, {200, 70}, {254, 127}, {255, 128},
  };
  for (const auto& [volume, mixer] : cases) EXPECT_EQ(kit::MixerVolume(volume), mixer) << volume;
}

TEST_F(SoundTest, ARunOfVolumeCallsIsTracedAsItsLastValue) {
  for (int v = 0; v <= 255; v += 5) SetSoundVolume(v, tone_);
  SetSoundVolume(200, tone_);
  StopSound(tone_);
  SetSoundVolume(10, tone_);
  SetSoundVolume(20, tone_);
  TraceProgramEnd(0);  // the end flushes the last run
  std::string trace = HeadlessTrace();
  size_t first = trace.find("sound-volume data/tone.wav 200\n");
  size_t stop = trace.find("sound-stop data/tone.wav\n");
  size_t second = trace.find("sound-volume data/tone.wav 20\n");
  EXPECT_LT(first, stop) << trace;
  EXPECT_LT(stop, second) << trace;
  EXPECT_NE(second, std::string::npos) << trace;
  size_t lines = 0;
  for (size_t at = 0; (at = trace.find("sound-volume", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 2u) << trace;
}

}  // namespace
