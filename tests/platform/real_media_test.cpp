// Real media made by the usual tools (tests/data/media, remade by remake.sh there): every
// WAV coding that Windows played loads as music and decodes whole as a voice to the
// tone's length, read as PCM its samples are the tone and a loop reads the same samples
// again; a coding that cannot play is refused by name; CMYK JPEGs show their colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/sound/sound_check.h"
#include "platform/sound/wav_pcm.h"
#include "tests/support/game_fixture.h"

namespace {

std::string MediaPath(const std::string& name) {
  return std::string(HZ_SOURCE_DIR) + "/tests/data/media/" + name;
}

std::string ReadMedia(const std::string& name) {
  std::ifstream in(MediaPath(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every sound is 0.25 s of a 440 Hz tone at half of full scale, 11,025 Hz. A coding that
// fills whole blocks or frames may decode up to one of them more.
struct RealSound {
  const char* file;
  int blockMs;  // the coding's block or frame, the most its length may exceed the tone's
};
const RealSound kRealSounds[] = {
    {"pcm8.wav", 0},    {"pcm16.wav", 0},    {"pcm24.wav", 0},     {"pcm32.wav", 0},
    {"float.wav", 0},   {"alaw.wav", 0},     {"ulaw.wav", 0},      {"msadpcm.wav", 46},
    {"imaadpcm.wav", 46}, {"gsm.wav", 30},   {"mp3.wav", 53},      {"extensible.wav", 0},
    {"oddchunk.wav", 0},  {"datafirst.wav", 0},
};
constexpr int kToneMs = 250;

void PrintTo(const RealSound& s, std::ostream* os) { *os << s.file; }

class RealSoundTest : public KitTest, public testing::WithParamInterface<RealSound> {};

// Loaded, it is ready to stream as music with the tone's length; played once, it is
// decoded whole to the same length.
TEST_P(RealSoundTest, LoadsAsMusicAndDecodesWholeToTheTonesLength) {
  const RealSound& s = GetParam();
  int music = LoadSound(MediaPath(s.file).c_str(), 3, -1);
  ASSERT_NE(music, -1);
  EXPECT_GE(SoundLengthMs(music), kToneMs - 1);
  EXPECT_LE(SoundLengthMs(music), kToneMs + s.blockMs);
  EXPECT_EQ(PlaySound(music, kPlayLoop, 1), 0);
  EXPECT_EQ(IsSoundPlaying(music), 1);
  int voice = LoadSound(MediaPath(s.file).c_str(), 3, -1);
  ASSERT_EQ(PlaySound(voice, kPlayBackground, 1), 0);
  EXPECT_GE(SoundLengthMs(voice), kToneMs - 1);
  EXPECT_LE(SoundLengthMs(voice), kToneMs + s.blockMs);
}

// Read as PCM, the samples are the tone: their loudness is that of a sine at half of full
// scale (a decoder that reads float as tiny whole numbers, or noise, fails it), and reading again from the start of the data (a loop) gives the same samples.
TEST_P(RealSoundTest, ReadsAsPcmOfTheToneAndLoopsToTheSameSamples) {
  const RealSound& s = GetParam();
  kit::Stream coded = kit::OpenMemoryStream(std::make_shared<const std::string>(ReadMedia(s.file)));
  kit::SoundInfo info;
  ASSERT_EQ(kit::CheckSoundFile(coded.get(), &info), "");
  std::string why;
  kit::Stream pcm = kit::OpenPcmWav(std::move(coded), &info, &why);
  ASSERT_TRUE(pcm) << why;
  long long size = SDL_RWsize(pcm.get());
  std::vector<int16_t> samples(static_cast<size_t>(size - 44) / 2);
  ASSERT_TRUE(kit::ReadAt(pcm.get(), 44, reinterpret_cast<uint8_t*>(samples.data()), samples.size() * 2));
  // From the first loud sample: an MP3 decoder's output begins with the encoder's delay.
  size_t first = 0;
  while (first < samples.size() && std::abs(samples[first]) < 1000) ++first;
  double sum = 0;
  for (size_t i = first; i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
  double rms = std::sqrt(sum / static_cast<double>(samples.size() - first)) / 32768;
  EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.06);
  std::vector<int16_t> again(samples.size());
  ASSERT_TRUE(kit::ReadAt(pcm.get(), 44, reinterpret_cast<uint8_t*>(again.data()), again.size() * 2));
  EXPECT_TRUE(again == samples);
}

INSTANTIATE_TEST_SUITE_P(Codings, RealSoundTest, testing::ValuesIn(kRealSounds),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

using RefusedSoundTest = KitTest;

// A coding the player has no decoder for is refused once, by name, and the story goes on.
TEST_F(RefusedSoundTest, ACodingWithoutADecoderIsRefusedOnceByName) {
  std::string wav = ReadMedia("gsm.wav");
  wav[20] = 0x42;  // G.723.1, of which the sound-file library knows nothing
  dir_.Write("data/g723.wav", wav);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSound("data/g723.wav", 3, -1), -1);
  EXPECT_EQ(LoadSound("data/g723.wav", 3, -1), -1);
  std::string err = testing::internal::GetCapturedStderr();
  const std::string message = "data/g723.wav: a WAV coded as G.723.1, which the player cannot play\n";
  EXPECT_NE(err.find(message), std::string::npos) << err;
  EXPECT_EQ(err.find(message), err.rfind(message)) << "said more than once: " << err;
}

// Pictures by cjpeg, by ImageMagick in CMYK (which it writes as YCCK) and by Pillow in
// plain CMYK, the last two with inverted inks: each the colour it was made of.
using RealPictureTest = KitTest;

TEST_F(RealPictureTest, JpegsShowTheirColourInRgbCmykAndYcck) {
  for (const char* file : {"rgb.jpg", "ycck.jpg", "cmyk.jpg"}) {
    int picture = LoadPicture(MediaPath(file).c_str(), 0);
    ASSERT_NE(picture, -1) << file;
    uint32_t argb = 0;
    ASSERT_EQ(GetPixel(picture, 8, 8, &argb), 0);
    EXPECT_NEAR(static_cast<int>(argb >> 16 & 0xFF), 30, 6) << file;
    EXPECT_NEAR(static_cast<int>(argb >> 8 & 0xFF), 60, 6) << file;
    EXPECT_NEAR(static_cast<int>(argb & 0xFF), 200, 6) << file;
    DeletePicture(picture);
  }
}

}  // namespace
