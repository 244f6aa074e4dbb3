// Sound commands and the sound effects: which channel a sound goes to, how the channels
// replace their sounds, the play types, the volume rises and ramps and how long they hold
// the story up. Checked on the trace's sound lines and the virtual clock.
#include <sstream>
#include <string>

#include "engine/sound_channels.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/case_name.h"

namespace commands_test {
namespace {

class SoundTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    for (const char* name : {"BGM_0001.wav", "BGM_0002.wav", "bgm_0001.wav", "voice001.wav", "voice002.wav"}) {
      WriteSound(name, MakeWav(300));
    }
    for (const char* name : {"BGM_0003.mp3", "voice003.mp3"}) WriteSound(name, MakeMp3(12));
  }
  // The trace so far, with a closing line so that a pending volume line is written.
  std::string TraceOf(const std::string& cells) {
    std::string trace = Run(cells);
    size_t mark = HeadlessTrace().size();
    FileSize("data/none");  // any traced event ends the run of volume calls
    OpenFile("data/none", 0);
    return trace + HeadlessTrace().substr(mark);
  }
};

// Music loops on the music channel and names itself in bgmFileName; a second music
// releases the first, which stops it.
TEST_F(SoundTest, MusicLoopsAndReplacesTheMusicBefore) {
  std::string trace = TraceOf("[BGM_0001.wav]");
  EXPECT_TRUE(Contains(trace, "sound-play data/BGM_0001.wav 3")) << trace;
  EXPECT_FALSE(Contains(trace, "sound-volume")) << "the music starts at the default volume";
  EXPECT_STREQ(channels.bgmFileName.c_str(), "data/BGM_0001.wav");
  EXPECT_NEAR(lastMs_, Frames(1), kClockSlackMs) << "a loop does not hold the story up";
  int32_t first = channels.bgmHandle;

  EXPECT_EQ(IsSoundPlaying(first), 1);
  Run("[BGM_0002.wav]");
  EXPECT_EQ(IsSoundPlaying(first), 0) << "released as the next music is loaded";
  EXPECT_EQ(SoundLengthMs(first), -1);
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 1);
  EXPECT_STREQ(channels.bgmFileName.c_str(), "data/BGM_0002.wav");
  EXPECT_EQ(channels.voiceHandle, 0);
}

// Which channel and play type each kind and name gets; waiting plays hold the clock for
// the sound's length (the WAVs last 300 ms, the MP3s 12 frames of 1152 samples at 44.1 kHz).
TEST_F(SoundTest, ChannelsAndPlayTypes) {
  struct Case {
    const char* cells;
    const char* play;  // expected trace part
    bool music;
    int waitMs;        // the sound's length for a waiting play, else 0
  } cases[] = {
      {"[BGM_0001.wa3]", "sound-play data/BGM_0001.wav 1", false, 0},  // name not tested
      {"[BGM_0003.mp4]", "sound-play data/BGM_0003.mp3 1", false, 0},
      {"[bgm_0001.wav]", "sound-play data/bgm_0001.wav 0", false, 300},   // lower case: voice
      {"[voice001.wav]", "sound-play data/voice001.wav 0", false, 300},
      {"[voice003.mp3]", "sound-play data/voice003.mp3 0", false, 313},
      {"[voice001.wa3]", "sound-play data/voice001.wav 1", false, 0},
      {"[BGM_0003.mp3]", "sound-play data/BGM_0003.mp3 3", true, 0},
  };
  for (const Case& c : cases) {
    channels.bgmFileName.Set(" ");
    int32_t music = channels.bgmHandle;
    std::string trace = TraceOf(c.cells);
    EXPECT_TRUE(Contains(trace, c.play)) << c.cells << "\n" << trace;
    if (c.music) {
      EXPECT_NE(channels.bgmHandle, music) << c.cells;
      EXPECT_STRNE(channels.bgmFileName.c_str(), " ") << c.cells;
    } else {
      EXPECT_EQ(channels.bgmHandle, music) << c.cells;
      EXPECT_STREQ(channels.bgmFileName.c_str(), " ") << c.cells;
    }
    EXPECT_NEAR(lastMs_, Frames(1) + c.waitMs, kClockSlackMs) << c.cells;
  }
}

// A new voice cuts off the voice before it.
TEST_F(SoundTest, NewVoiceStopsThePreviousOne) {
  Run("[voice001.wa3]");
  int32_t first = channels.voiceHandle;
  EXPECT_EQ(IsSoundPlaying(first), 1);
  Run("[voice002.wa3]");
  EXPECT_EQ(IsSoundPlaying(first), 0);
  EXPECT_EQ(IsSoundPlaying(channels.voiceHandle), 1);
}

// The rises: where each ends and how long it holds the story up, one step every 10 ms.
TEST_F(SoundTest, VolumeRises) {
  struct Case {
    const char* cells;
    const char* lastVolume;
    int presents;  // before the rise
    int steps;
    const char* play;
  } cases[] = {
      {"[BGM_0001.wa2]", "sound-volume data/BGM_0001.wav 255", 1, 255, "sound-play data/BGM_0001.wav 3"},
      {"[BGM_0003.mp2]", "sound-volume data/BGM_0003.mp3 253", 1, 85, "sound-play data/BGM_0003.mp3 3"},
      {"[voice001.wa4]", "sound-volume data/voice001.wav 255", 0, 255, "sound-play data/voice001.wav 1"},
      // A voice of kind mp2 plays in the background while it rises.
      {"[voice003.mp2]", "sound-volume data/voice003.mp3 255", 1, 255, "sound-play data/voice003.mp3 1"},
  };
  for (const Case& c : cases) {
    std::string trace = TraceOf(c.cells);
    EXPECT_TRUE(Contains(trace, c.lastVolume)) << c.cells << "\n" << trace;
    EXPECT_TRUE(Contains(trace, c.play)) << c.cells << "\n" << trace;
    EXPECT_NEAR(lastMs_, Frames(c.presents) + c.steps * 10, kClockSlackMs) << c.cells;
  }
  EXPECT_STREQ(channels.bgmFileName.c_str(), "data/BGM_0003.mp3");
}

// "wa2" with a voice silences the music during the voice and raises it afterwards.
TEST_F(SoundTest, VoiceOfKindWa2HoldsTheMusicDown) {
  Run("[BGM_0001.wav]");
  std::string trace = TraceOf("[voice001.wa2]");
  size_t silent = trace.find("sound-volume data/BGM_0001.wav 0");
  size_t voice = trace.find("sound-play data/voice001.wav 0");
  size_t raised = trace.find("sound-volume data/BGM_0001.wav 255");
  ASSERT_NE(silent, std::string::npos) << trace;
  ASSERT_NE(voice, std::string::npos) << trace;
  ASSERT_NE(raised, std::string::npos) << trace;
  EXPECT_LT(silent, voice);
  EXPECT_LT(voice, raised);
  EXPECT_NEAR(lastMs_, Frames(1) + 300 + 255 * 10, kClockSlackMs) << "the voice, then the rise";
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), 1) << "the music went on silently";
  EXPECT_STREQ(channels.bgmFileName.c_str(), "data/BGM_0001.wav");
}

// With no music ever loaded, the rise after the voice still takes its time.
TEST_F(SoundTest, Wa2VoiceWithoutMusicStillTakesItsTime) {
  Run("[voice001.wa2]");
  EXPECT_NEAR(lastMs_, Frames(1) + 300 + 255 * 10, kClockSlackMs);
  EXPECT_EQ(channels.bgmHandle, 0);
}

// The sound lines of a trace, without their times.
std::string SoundLines(const std::string& trace) {
  std::istringstream lines(trace);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    size_t body = line.find(' ') + 1;
    if (line.compare(body, 6, "sound-") == 0) out += line.substr(body) + "\n";
  }
  return out;
}

// The music and voice effects, each from its own sounds on the channels: what they trace,
// how long they hold the story up (a present, then 10 ms a ramp step, also with nothing
// on the channel), what plays afterwards and the music's name. A stop keeps the handle.
struct SoundEffectCase {
  const char* name;
  const char* before[2];  // commands that load the channels first, or null
  const char* cells;
  const char* sounds;     // the sound lines the effect traces
  int rampSteps;
  bool musicPlays, voicePlays;
  const char* bgmName;
};

const SoundEffectCase kSoundEffectCases[] = {
    {"MusicUpWithoutMusic", {}, "[BGMvol_u.com]", "", 86, false, false, " "},
    {"MusicDown", {"[BGM_0001.wav]"}, "[BGMvol_d.com]", "sound-volume data/BGM_0001.wav 170\n",
     86, true, false, "data/BGM_0001.wav"},
    {"MusicUp", {"[BGM_0001.wav]"}, "[BGMvol_u.com]", "sound-volume data/BGM_0001.wav 255\n", 86,
     true, false, "data/BGM_0001.wav"},
    {"MusicFade", {"[BGM_0001.wav]"}, "[bgm_fade.com]",
     "sound-volume data/BGM_0001.wav 0\nsound-stop data/BGM_0001.wav\n", 256, false, false, ""},
    {"MusicStop", {"[BGM_0001.wav]", "[voice001.wa3]"}, "[bgm_stop.com]",
     "sound-stop data/BGM_0001.wav\n", 0, false, true, ""},
    {"MusicStopWithoutMusic", {}, "[bgm_stop.com]", "", 0, false, false, ""},
    {"VoiceFade", {"[BGM_0001.wav]", "[voice001.wa3]"}, "[sou_fade.com]",
     "sound-volume data/voice001.wav 0\nsound-stop data/voice001.wav\n", 256, true, false,
     "data/BGM_0001.wav"},
    {"VoiceStop", {"[BGM_0001.wav]", "[voice001.wa3]"}, "[sou_stop.com]",
     "sound-stop data/voice001.wav\n", 0, true, false, "data/BGM_0001.wav"},
};

void PrintTo(const SoundEffectCase& c, std::ostream* os) { *os << c.name; }

class SoundEffectTest : public SoundTest, public ::testing::WithParamInterface<SoundEffectCase> {};

TEST_P(SoundEffectTest, RampsAndStops) {
  const SoundEffectCase& c = GetParam();
  for (const char* cells : c.before) {
    if (cells != nullptr) Run(cells);
  }
  int32_t music = channels.bgmHandle, voice = channels.voiceHandle;
  std::string trace = TraceOf(c.cells);
  EXPECT_EQ(SoundLines(trace), c.sounds) << trace;
  EXPECT_NEAR(lastMs_, Frames(1) + c.rampSteps * 10, kClockSlackMs);
  EXPECT_EQ(IsSoundPlaying(channels.bgmHandle), c.musicPlays ? 1 : 0);
  EXPECT_EQ(IsSoundPlaying(channels.voiceHandle), c.voicePlays ? 1 : 0);
  EXPECT_EQ(channels.bgmHandle, music);
  EXPECT_EQ(channels.voiceHandle, voice);
  EXPECT_STREQ(channels.bgmFileName.c_str(), c.bgmName);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundEffectTest, ::testing::ValuesIn(kSoundEffectCases),
                         CaseName());

}  // namespace
}  // namespace commands_test
