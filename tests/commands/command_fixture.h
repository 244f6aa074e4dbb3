// Test support for the script commands: a started engine on the headless device, commands
// put straight into the script buffer, small pictures and sounds made on the spot, and
// looks into the trace and the pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "commands/command.h"
#include "engine/reading_state.h"
#include "engine/script.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace commands_test {

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Cuts CP932 bytes into cells from cell `first` on, as the loader does.
inline void PutCells(int32_t first, const std::string& sjis) {
  int32_t cell = first;
  for (size_t i = 0; i < sjis.size(); ++cell) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) || b == 0x0D;
    ScriptBuffer[cell].bytes[0] = b;
    ScriptBuffer[cell].bytes[1] = lead && i + 1 < sjis.size() ? sjis[i + 1] : 0;
    ScriptBuffer[cell].bytes[2] = 0;
    i += lead ? 2 : 1;
  }
}

// A PCM WAV of ms milliseconds of a quiet tone, 22,050 Hz, 16-bit mono.
inline std::string MakeWav(int ms) {
  const int rate = 22050;
  int samples = rate * ms / 1000;
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string data;
  for (int i = 0; i < samples; ++i) data += le(static_cast<uint16_t>((i % 50 < 25) ? 800 : -800), 2);
  return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data.size(), 4) + data;
}

// An MP3 of `frames` silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono), about
// 26 ms each.
inline std::string MakeMp3(int frames) {
  std::string frame(417, '\0');
  frame[0] = static_cast<char>(0xFF);
  frame[1] = static_cast<char>(0xFB);
  frame[2] = static_cast<char>(0x90);
  frame[3] = static_cast<char>(0xC0);
  std::string mp3;
  for (int i = 0; i < frames; ++i) mp3 += frame;
  return mp3;
}

inline uint32_t Pixel(int pic, int x, int y) {
  uint32_t argb = 0;
  GetPixel(pic, x, y, &argb);
  return argb;
}

inline uint32_t Grey(int level) {
  return 0xFF000000u | uint32_t(level) << 16 | uint32_t(level) << 8 | uint32_t(level);
}

inline uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Components of two opaque colours differ by at most tolerance.
inline ::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift <= 24; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (a - e > tolerance || e - a > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "0x%08X, expected about 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// A started engine in a fresh game folder with the system pictures and a start script.
class CommandTest : public ::testing::Test {
 protected:
  // Input for the waits of a test; set before SetUp runs (in the constructor).
  std::string timeline_;
  // Keep each frame's brightness (HeadlessFrameLuminance); set in the constructor too.
  bool frameLuminance_ = false;

  void SetUp() override {
    game_.WriteSystemPictures();
    game_.WriteScript("000_0001.txt", "あ\n");
    HeadlessOptions options;
    options.inputTimeline = timeline_;
    options.frameLuminance = frameLuminance_;
    ASSERT_EQ(StartHeadless(options), 0);
  }
  void TearDown() override { EndKit(); }

  // Puts the command text at cell 1 and runs it; returns the trace it wrote.
  std::string Run(const std::string& utf8Command, int32_t at = 1) {
    PutCells(at, Sjis(utf8Command, false));
    reading.readPos = at;
    size_t mark = HeadlessTrace().size();
    int32_t framesBefore = HeadlessFrames();
    int32_t startMs = Milliseconds();
    RunCommand();
    EXPECT_EQ(reading.readPos, at) << "RunCommand leaves readPos to the reading loop";
    lastFrames_ = HeadlessFrames() - framesBefore;
    lastMs_ = Milliseconds() - startMs;
    return HeadlessTrace().substr(mark);
  }

  // A picture of w x h in one colour under data/, without an alpha channel (like a JPEG).
  void WritePicture(const std::string& name, uint32_t colour, int w = 64, int h = 48) {
    WriteBoxPicture(name, colour, w, h, 0, 0, w, h, false);
  }
  // A transparent picture with one opaque box (x1, y1)-(x2, y2), as PNG.
  void WriteOverlay(const std::string& name, uint32_t colour, int x1, int y1, int x2, int y2) {
    WriteBoxPicture(name, colour, 800, 600, x1, y1, x2, y2, true);
  }
  void WriteSound(const std::string& name, const std::string& bytes) { game_.Write("data/" + name, bytes); }

  GameDir game_;
  int32_t lastFrames_ = 0;  // presents during the last Run
  int32_t lastMs_ = 0;      // virtual milliseconds of the last Run

 private:
  void WriteBoxPicture(const std::string& name, uint32_t colour, int w, int h, int x1, int y1,
                       int x2, int y2, bool alpha) {
    int surface = MakeSurface(w, h, alpha ? 1 : 0);
    int target = DrawTarget();
    SetDrawTarget(surface);
    DrawBox(x1, y1, x2, y2, colour, 1);
    SavePicturePng(surface, (game_.path() + "/data/" + name).c_str());
    SetDrawTarget(target);
    DeletePicture(surface);
  }
};

}  // namespace commands_test
