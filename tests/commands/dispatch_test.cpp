// Command dispatch: how RunCommand reads a command out of its cells, which file it looks
// for, and what each kind does when that file is missing.
#include <string>

#include "engine/scene.h"
#include "engine/sound_channels.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

using DispatchTest = CommandTest;

// The name is always cells +1..+8 and the kind +10..+12, whatever they hold.
TEST_F(DispatchTest, ReadsNameAndKindByPosition) {
  struct Case {
    const char* cells;
    const char* expected;  // a trace line part, or null: no file is looked for
  } cases[] = {
      {"[nofile01.wav]", "file-open data/nofile01.wav fail"},
      {"[nofile01Xwav#", "file-open data/nofile01.wav fail"},   // cells 9 and 13 never read
      {"[bg01.jpg]wav.", "file-open data/bg01.jpg.wav fail"},   // a short name shifts the kind
      {"[bg01.jpg]あいう", nullptr},                             // ... usually to no kind
      {"[nofile01.WAV]", nullptr},                               // capitals match no kind
      {"[nofile01.wa ]", nullptr},
      {"[nofile01.mp3]", "file-open data/nofile01.mp3 fail"},
      {"[nofile01.wa4]", "file-open data/nofile01.wav fail"},
      {"[nofile01.mp4]", "file-open data/nofile01.mp3 fail"},
      {"[nofile01.jpa]", "file-open data/nofile01.png fail"},
      {"[nofile01.jp3]", "file-open data/nofile01.jpg fail"},
  };
  for (const Case& c : cases) {
    std::string trace = Run(c.cells);
    if (c.expected) {
      EXPECT_TRUE(Contains(trace, c.expected)) << c.cells << "\n" << trace;
    } else {
      EXPECT_EQ(trace, "") << c.cells;
    }
  }
}

// Unknown effect names, capitals and trailing spaces included, are ignored silently.
TEST_F(DispatchTest, UnknownEffectNamesDoNothing) {
  for (const char* cells : {"[BGM_STOP.com]", "[bgm_sto .com]", "[frame_on.COM]", "[xxxxxxxx.com]"}) {
    scene.frameVisible = 0;
    std::string trace = Run(cells);
    EXPECT_EQ(trace, "") << cells;
    EXPECT_EQ(lastFrames_, 0) << cells;
  }
  Run("[frame_on.com]");
  EXPECT_EQ(scene.frameVisible, 1);
}

// A cell holding a two-byte character gives only its first byte to the name.
TEST_F(DispatchTest, TwoByteCellContributesItsFirstByte) {
  WriteSound("\x82voice01.wav", MakeWav(50));
  Run("[あvoice01.wa3]");
  EXPECT_NE(channels.voiceHandle, 0);
  EXPECT_EQ(IsSoundPlaying(channels.voiceHandle), 1);
}

// A "[" too near the end of the buffer reads the cells past it as empty; the
// sanitizers would catch a read beyond the buffer.
TEST_F(DispatchTest, CommandAtTheEndOfTheBufferStaysInside) {
  PutCells(kScriptCells - 4, Sjis("[abcd", false));
  reading.readPos = kScriptCells - 4;
  RunCommand();
  EXPECT_EQ(reading.readPos, kScriptCells - 4);
}

// "jpg", "jp3" and "jpa" end silently; the sound kinds name the file on the draw target
// without presenting; "txt" says the open failed. None of them waits.
TEST_F(DispatchTest, MissingFilesThatDoNotWait) {
  struct Case {
    const char* cells;
    const char* message;  // null: no text at all
  } cases[] = {
      {"[nofile01.jpg]", nullptr},
      {"[nofile01.jp3]", nullptr},
      {"[nofile01.jpa]", nullptr},
      {"[nofile01.wav]", "\"ファイルがありませんnofile01.\""},
      {"[BGM_0001.wa2]", "\"ファイルがありませんBGM_0001.\""},
      {"[nofile01.wa3]", "\"ファイルがありませんnofile01.\""},
      {"[nofile01.wa4]", "\"ファイルがありませんnofile01.\""},
      {"[nofile01.mp3]", "\"ファイルがありませんnofile01.\""},
      {"[BGM_0001.mp2]", "\"ファイルがありませんBGM_0001.\""},
      {"[nofile01.mp4]", "\"ファイルがありませんnofile01.\""},
      {"[nofile01.txt]", "\"ファイルオープン失敗\""},
  };
  SetDrawTarget(kBackBuffer);
  for (const Case& c : cases) {
    std::string trace = Run(c.cells);
    EXPECT_EQ(lastFrames_, 0) << c.cells;
    if (c.message) {
      EXPECT_TRUE(Contains(trace, std::string("text back 0 30 default ") + c.message)) << c.cells << "\n" << trace;
    } else {
      EXPECT_FALSE(Contains(trace, " text ")) << c.cells << "\n" << trace;
    }
    EXPECT_FALSE(Contains(trace, "sound-")) << c.cells;
  }
  EXPECT_EQ(channels.bgmHandle, 0);
  EXPECT_EQ(channels.voiceHandle, 0);
  EXPECT_STREQ(channels.bgmFileName.c_str(), " ");
  EXPECT_STREQ(scene.backgroundFileName.c_str(), " ");
}

// The message goes to whatever surface is the draw target.
TEST_F(DispatchTest, MissingSoundMessageGoesToTheCurrentTarget) {
  SetDrawTarget(scene.captureScreen);
  std::string trace = Run("[nofile01.wav]");
  EXPECT_TRUE(Contains(trace, "text s" + std::to_string(scene.captureScreen) + " 0 30 ")) << trace;
}

// "jp1", "jp2" and "jp4" show the path, present it and wait for the reader; "jp1" first
// makes the back buffer the draw target, the others draw where the target is.
class MissingPictureWaitTest : public CommandTest,
                               public ::testing::WithParamInterface<const char*> {
 protected:
  MissingPictureWaitTest() { timeline_ = "3000 down left\n3030 up left\n"; }
};

TEST_P(MissingPictureWaitTest, ShowsThePathAndWaitsForInput) {
  std::string kind = GetParam();
  SetDrawTarget(scene.captureScreen);
  std::string trace = Run("[nofile01." + kind + "]");
  std::string target = kind == "jp1" ? "back" : "s" + std::to_string(scene.captureScreen);
  EXPECT_TRUE(Contains(trace, "text " + target + " 0 30 default \"ファイルがありませんdata/nofile01.jpg\""))
      << trace;
  EXPECT_EQ(lastFrames_, 1);
  EXPECT_EQ(Milliseconds(), 3000) << "waited for the click";
  EXPECT_STREQ(scene.backgroundFileName.c_str(), " ");
  EXPECT_EQ(scene.dimScene, 1);
  EXPECT_EQ(scene.frameVisible, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingPictureWaitTest, ::testing::Values("jp1", "jp2", "jp4"));

}  // namespace
}  // namespace commands_test
