// Sound commands and the sound effects: which channel a sound goes to, how the channels
// replace their sounds, the play types, the volume rises and ramps and how long they hold
// the story up. Checked on the trace's sound lines and the virtual clock.
#include <string>

#include "engine/sound_channels.h"
#include "tests/commands/command_fixture.h"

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
  EXPECT_STREQ(bgmFileName.c_str(), "data/BGM_0001.wav");
  EXPECT_LT(lastMs_, 300) << "a loop does not hold the story up";
  int32_t first = bgmHandle;

  EXPECT_EQ(IsSoundPlaying(first), 1);
  Run("[BGM_0002.wav]");
  EXPECT_EQ(IsSoundPlaying(first), 0) << "released as the next music is loaded";
  EXPECT_EQ(SoundLengthMs(first), -1);
  EXPECT_EQ(IsSoundPlaying(bgmHandle), 1);
  EXPECT_STREQ(bgmFileName.c_str(), "data/BGM_0002.wav");
  EXPECT_EQ(voiceHandle, 0);
}

// Which channel and play type each kind and name gets; waiting plays hold the clock for
// the sound's length.
TEST_F(SoundTest, ChannelsAndPlayTypes) {
  struct Case {
    const char* cells;
    const char* play;  // expected trace part
    bool music;
    bool waits;
  } cases[] = {
      {"[BGM_0001.wa3]", "sound-play data/BGM_0001.wav 1", false, false},  // name not tested
      {"[BGM_0003.mp4]", "sound-play data/BGM_0003.mp3 1", false, false},
      {"[bgm_0001.wav]", "sound-play data/bgm_0001.wav 0", false, true},   // lower case: voice
      {"[voice001.wav]", "sound-play data/voice001.wav 0", false, true},
      {"[voice003.mp3]", "sound-play data/voice003.mp3 0", false, true},
      {"[voice001.wa3]", "sound-play data/voice001.wav 1", false, false},
      {"[BGM_0003.mp3]", "sound-play data/BGM_0003.mp3 3", true, false},
  };
  for (const Case& c : cases) {
    bgmFileName.Set(" ");
    int32_t music = bgmHandle;
    std::string trace = TraceOf(c.cells);
    EXPECT_TRUE(Contains(trace, c.play)) << c.cells << "\n" << trace;
    if (c.music) {
      EXPECT_NE(bgmHandle, music) << c.cells;
      EXPECT_STRNE(bgmFileName.c_str(), " ") << c.cells;
    } else {
      EXPECT_EQ(bgmHandle, music) << c.cells;
      EXPECT_STREQ(bgmFileName.c_str(), " ") << c.cells;
    }
    if (c.waits) {
      EXPECT_GE(lastMs_, SoundLengthMs(voiceHandle)) << c.cells;
      EXPECT_GE(lastMs_, 250) << c.cells;
    } else {
      EXPECT_LT(lastMs_, 250) << c.cells;
    }
  }
}

// A new voice cuts off the voice before it.
TEST_F(SoundTest, NewVoiceStopsThePreviousOne) {
  Run("[voice001.wa3]");
  int32_t first = voiceHandle;
  EXPECT_EQ(IsSoundPlaying(first), 1);
  Run("[voice002.wa3]");
  EXPECT_EQ(IsSoundPlaying(first), 0);
  EXPECT_EQ(IsSoundPlaying(voiceHandle), 1);
}

// The rises: where each ends and how long it holds the story up at least.
TEST_F(SoundTest, VolumeRises) {
  struct Case {
    const char* cells;
    const char* lastVolume;
    int minMs;
    const char* play;
  } cases[] = {
      {"[BGM_0001.wa2]", "sound-volume data/BGM_0001.wav 255", 2550, "sound-play data/BGM_0001.wav 3"},
      {"[BGM_0003.mp2]", "sound-volume data/BGM_0003.mp3 253", 850, "sound-play data/BGM_0003.mp3 3"},
      {"[voice001.wa4]", "sound-volume data/voice001.wav 255", 2550, "sound-play data/voice001.wav 1"},
      // A voice of kind mp2 plays in the background while it rises.
      {"[voice003.mp2]", "sound-volume data/voice003.mp3 255", 2550, "sound-play data/voice003.mp3 1"},
  };
  for (const Case& c : cases) {
    std::string trace = TraceOf(c.cells);
    EXPECT_TRUE(Contains(trace, c.lastVolume)) << c.cells << "\n" << trace;
    EXPECT_TRUE(Contains(trace, c.play)) << c.cells << "\n" << trace;
    EXPECT_GE(lastMs_, c.minMs) << c.cells;
    EXPECT_LT(lastMs_, c.minMs * 2) << c.cells;
  }
  EXPECT_STREQ(bgmFileName.c_str(), "data/BGM_0003.mp3");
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
  EXPECT_GE(lastMs_, 2550 + 250);
  EXPECT_EQ(IsSoundPlaying(bgmHandle), 1) << "the music went on silently";
  EXPECT_STREQ(bgmFileName.c_str(), "data/BGM_0001.wav");
}

// With no music ever loaded, the rise after the voice still takes its time.
TEST_F(SoundTest, Wa2VoiceWithoutMusicStillTakesItsTime) {
  Run("[voice001.wa2]");
  EXPECT_GE(lastMs_, 2550 + 250);
  EXPECT_EQ(bgmHandle, 0);
}

// The music and voice effects: ramps end where they should, stops keep the handle, and
// each takes its time with or without a sound on the channel.
TEST_F(SoundTest, SoundEffects) {
  Run("[BGMvol_u.com]");  // nothing loaded: the ramp still takes its time
  EXPECT_GE(lastMs_, 860);

  Run("[BGM_0001.wav]");
  Run("[voice001.wa3]");
  EXPECT_TRUE(Contains(TraceOf("[BGMvol_d.com]"), "sound-volume data/BGM_0001.wav 170"));
  EXPECT_GE(lastMs_, 860);
  EXPECT_TRUE(Contains(TraceOf("[BGMvol_u.com]"), "sound-volume data/BGM_0001.wav 255"));
  EXPECT_GE(lastMs_, 860);

  int32_t voice = voiceHandle;
  EXPECT_TRUE(Contains(TraceOf("[sou_fade.com]"), "sound-volume data/voice001.wav 0"));
  EXPECT_GE(lastMs_, 2560);
  EXPECT_EQ(IsSoundPlaying(voice), 0);
  EXPECT_EQ(voiceHandle, voice) << "a stop keeps the handle";

  int32_t music = bgmHandle;
  std::string trace = TraceOf("[bgm_fade.com]");
  EXPECT_TRUE(Contains(trace, "sound-volume data/BGM_0001.wav 0")) << trace;
  EXPECT_TRUE(Contains(trace, "sound-stop data/BGM_0001.wav")) << trace;
  EXPECT_GE(lastMs_, 2560);
  EXPECT_EQ(bgmHandle, music);
  EXPECT_STREQ(bgmFileName.c_str(), "");

  Run("[BGM_0002.wav]");
  Run("[voice002.wa3]");
  EXPECT_TRUE(Contains(TraceOf("[sou_stop.com]"), "sound-stop data/voice002.wav"));
  EXPECT_EQ(IsSoundPlaying(bgmHandle), 1);
  EXPECT_TRUE(Contains(TraceOf("[bgm_stop.com]"), "sound-stop data/BGM_0002.wav"));
  EXPECT_STREQ(bgmFileName.c_str(), "");
}

// "bgm_stop" with no music only empties the name.
TEST_F(SoundTest, MusicStopWithoutMusic) {
  std::string trace = TraceOf("[bgm_stop.com]");
  EXPECT_FALSE(Contains(trace, "sound-")) << trace;
  EXPECT_STREQ(bgmFileName.c_str(), "");
}

}  // namespace
}  // namespace commands_test
