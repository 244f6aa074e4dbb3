// The headless runner: its options and timeline errors, and whole runs of a small game
// (the close event, --until, autoplay, screenshots, the trace file and its end line).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runner.h"
#include "platform/device/headless.h"
#include "platform/kit.h"
#include "platform/files/runner_files.h"
#include "tests/support/game_fixture.h"

namespace {

struct RunResult {
  int code;
  std::string out, err;
};

RunResult RunRunner(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = RunnerMain(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(RunnerTest, TimelineErrorsNameTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 jump", "line 1: unknown event 'jump'"},
      {"# comment\n\n10 move 1", "line 3: move takes x and y"},
      {"10 move 1 y", "line 1: move takes x and y as integers, not 'y'"},
      {"10 down middle", "line 1: unknown button 'middle' (left or right)"},
      {"10 keydown ENTER", "line 1: unknown key 'ENTER'"},
      {"10 keydown a", "line 1: unknown key 'a'"},
      {"10 keyup Tab", "line 1: unknown key 'Tab'"},
      {"10 keyup", "line 1: keyup takes a key name"},
      {"10 wheel 1.5", "line 1: wheel takes a whole number of notches, not '1.5'"},
      {"10 close now", "line 1: close takes nothing more"},
      {"-5 blur", "line 1: the time '-5' is not a number of milliseconds"},
      {"1s blur", "line 1: the time '1s' is not a number of milliseconds"},
      {"100 blur\n50 focus", "line 2: the time 50 comes before the previous event's 100"},
      {"100", "line 1: an event is missing after the time"},
      {"0 padadd\n10 paddown A", "line 2: unknown gamepad button 'A'"},
      {"0 padadd\n10 padup start now", "line 2: padup takes a gamepad button"},
      {"0 padadd\n10 padaxis -leftx 5", "line 2: unknown gamepad axis '-leftx'"},
      {"0 padadd\n10 padaxis lefty 32768",
       "line 2: an axis value is a whole number from -32768 to 32767, not '32768'"},
      {"10 paddown a", "line 1: paddown needs a gamepad: padadd attaches one"},
      {"0 padadd\n5 padremove\n10 padaxis leftx 0",
       "line 3: padaxis needs a gamepad: padadd attaches one"},
      {"0 padremove", "line 1: padremove needs a gamepad: padadd attaches one"},
      {"0 padadd\n0 padadd", "line 2: a gamepad is attached already"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    std::vector<InputEvent> events;
    EXPECT_FALSE(ParseInputTimeline(text, &events, &error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

TEST(RunnerTest, TimelineReadsEveryKindOfEvent) {
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputTimeline(
      "0 move 400 300\n1000 down left  # comment\n1060 up right\n2000 keydown NUMPADENTER\n"
      "2040 keyup ESCAPE\n3000 wheel -1\n4000 blur\n4000 focus\n5000 close\n",
      &events, &error))
      << error;
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].kind, InputEvent::kMove);
  EXPECT_EQ(events[0].b, 300);
  EXPECT_EQ(events[1].a, 1);
  EXPECT_EQ(events[2].a, 2);
  EXPECT_EQ(events[3].a, 0x9C);
  EXPECT_EQ(events[4].a, 0x01);
  EXPECT_EQ(events[5].a, -1);
  EXPECT_EQ(events[7].timeMs, 4000);
  EXPECT_EQ(events[8].kind, InputEvent::kClose);

  // Keys by SDL's names in capitals, as the kit's scan codes.
  const std::pair<const char*, int> keys[] = {
      {"F1", 0x3B}, {"TAB", 0x0F}, {"A", 0x1E}, {"S", 0x1F}, {"Z", 0x2C},
      {"F2", 0x3C}, {"PAGEDOWN", 0xD1}, {"RETURN", 0x1C}, {"RCTRL", 0x9D}};
  for (const auto& [name, code] : keys) {
    ASSERT_TRUE(ParseInputTimeline(std::string("0 keydown ") + name, &events, &error)) << error;
    EXPECT_EQ(events[0].a, code) << name;
  }

  // Gamepad buttons and axes by SDL's names, in SDL's numbering.
  ASSERT_TRUE(ParseInputTimeline(
      "0 padadd\n1 paddown a\n2 padup dpright\n3 paddown back\n4 padaxis righttrigger -32768\n"
      "5 padremove\n6 padadd\n",
      &events, &error))
      << error;
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].kind, InputEvent::kPadAdd);
  EXPECT_EQ(events[1].kind, InputEvent::kPadDown);
  EXPECT_EQ(1 << events[1].a, pad::kA);
  EXPECT_EQ(events[2].kind, InputEvent::kPadUp);
  EXPECT_EQ(1 << events[2].a, pad::kRight);
  EXPECT_EQ(1 << events[3].a, pad::kBack);
  EXPECT_EQ(events[4].kind, InputEvent::kPadAxis);
  EXPECT_EQ(events[4].a, 5);
  EXPECT_EQ(events[4].b, -32768);
  EXPECT_EQ(events[5].kind, InputEvent::kPadRemove);
}

// Times, coordinates and notches take every value of the int range, and a run's bound
// is worked out without wrapping.
TEST(RunnerTest, TimesAndBoundsTakeTheWholeIntRange) {
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputTimeline("0 move -2147483648 2147483647\n2147483647 wheel -2147483648\n",
                                 &events, &error))
      << error;
  EXPECT_EQ(events[0].a, INT_MIN);
  EXPECT_EQ(events[0].b, INT_MAX);
  EXPECT_EQ(events[1].timeMs, INT_MAX);
  EXPECT_EQ(events[1].a, INT_MIN);
  for (const char* text : {"0 move 2147483648 0", "2147483648 blur", "0 wheel -2147483649"}) {
    EXPECT_FALSE(ParseInputTimeline(text, &events, &error)) << text;
  }

  GameDir dir;
  const std::pair<const char*, int> bounds[] = {
      {"100 blur\n", 600100},
      {"2147483647 close\n", INT_MAX},
      {"2147000000 close\n", INT_MAX},
  };
  for (const auto& [timeline, until] : bounds) {
    dir.Write("far.txt", timeline);
    RunnerOptions options;
    ASSERT_TRUE(ParseRunnerOptions({"--input", "far.txt"}, &options, &error)) << error;
    ASSERT_TRUE(PrepareRun(&options, &error)) << error;
    EXPECT_EQ(options.headless.untilMs, until) << timeline;
  }
  RunnerOptions options;
  EXPECT_TRUE(ParseRunnerOptions({"--until", "2147483647"}, &options, &error)) << error;
  EXPECT_EQ(options.headless.untilMs, INT_MAX);
  EXPECT_FALSE(ParseRunnerOptions({"--until", "2147483648"}, &options, &error));
}

TEST(RunnerTest, BadOptionsExitWithCodeTwo) {
  GameDir dir;
  dir.Write("bad.txt", "0 move 1 2\n10 down\n");
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--until"}, "--until needs a value"},
      {{"--until", "soon"}, "--until needs a number of milliseconds, not 'soon'"},
      {{"--autoplay", "0"}, "--autoplay needs a positive number"},
      {{"--shot", "100"}, "--shot needs MS:FILE, not '100'"},
      {{"--shot", "x:a.png"}, "--shot needs MS:FILE"},
      {{"--clock", "2024-02-30T09:05"}, "--clock needs a date and time YYYY-MM-DDTHH:MM"},
      {{"--clock", "2024-1-3T9:05"}, "--clock needs a date and time"},
      {{"--clock", "2024-01-03 09:05"}, "--clock needs a date and time"},
      {{"--clock", "2024-01-03T24:00"}, "--clock needs a date and time"},
      {{"--input", "missing.txt"}, "cannot read the input timeline"},
      {{"--input", "bad.txt"}, "bad.txt: line 2: down takes left or right"},
      {{"--game", "no-such-folder"}, "the game folder no-such-folder holds no data/ folder"},
      {{"--trace", "no/such/folder/t.txt"}, "cannot write the trace"},
      {{"--clipboard", "no/such/folder/c.txt"}, "cannot write the clipboard file"},
  };
  for (const auto& [args, message] : cases) {
    RunResult result = RunRunner(args);
    EXPECT_EQ(result.code, 2) << args[0];
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
  RunResult help = RunRunner({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--shot MS:FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--clipboard FILE"), std::string::npos);
}

// A small game in dir; the runner starts in dir/out, so its paths are relative to that.
class RunnerGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteSystemPictures();
    dir_.WriteScript("000_0001.txt", "あい\"▲う\xEF\xBD\xB1■\n");
    dir_.Write("out/input.txt", "# close the window\n2500 close\n");
    ASSERT_TRUE(ChangeFolder("out"));
  }
  std::vector<std::string> Lines(const std::string& file) {
    std::istringstream in(dir_.Read(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  GameDir dir_;
};

TEST_F(RunnerGameTest, CloseEndsTheRunWithCodeZeroAndTheTraceEndsWithIt) {
  RunResult result =
      RunRunner({"--game", "..", "--input", "input.txt", "--trace", "trace.txt", "--shot", "100:a.png"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(CurrentFolder(), dir_.path() + "/out");  // the working folder is restored
  std::vector<std::string> lines = Lines("out/trace.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("t=25", 0), 0u) << lines.back();  // just after 2500 ms
  EXPECT_NE(lines.back().find(" end 0 frames="), std::string::npos) << lines.back();
  std::string trace = dir_.Read("out/trace.txt");
  EXPECT_NE(trace.find("t=0 picture-load data/system/his_2_back.png ok\n"), std::string::npos);
  EXPECT_NE(trace.find(" file-open ./data/000_0001.txt ok\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" main \"あ\"\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" \"\\\"\"\n"), std::string::npos) << trace;  // a quote, escaped
  EXPECT_EQ(trace.find(" main \"う\"\n"), std::string::npos) << trace;  // ▲ waits
  EXPECT_EQ(dir_.Read("out/a.png").substr(1, 3), "PNG");
  EXPECT_EQ(dir_.Read("a.png"), "");  // not in the game folder
}

TEST_F(RunnerGameTest, UntilStopsWithCodeThreeAndAutoplayClicksOn) {
  RunResult result = RunRunner({"--game", "..", "--until", "2000", "--autoplay", "700",
                          "--trace", "trace.txt"});
  EXPECT_EQ(result.code, 3) << result.err;
  std::vector<std::string> lines = Lines("out/trace.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("t=2000 end 3 frames=", 0), 0u) << lines.back();
  std::string trace = dir_.Read("out/trace.txt");
  EXPECT_NE(trace.find(" main \"う\"\n"), std::string::npos) << trace;  // clicked past ▲
  EXPECT_NE(trace.find(" \"ｱ\"\n"), std::string::npos) << trace;  // half-width kana
  // The page shown when --until stopped the run is kept read, as at the program's end.
  EXPECT_EQ(dir_.Read("read_marks.txt"), "horozukimi read marks 1\r\ndata/000_0001.txt 1 01\r\n");
}

// With copy_each_page the page's text is added to the clipboard file at the page's end,
// after what the file held; the empty pages after the end of the text add nothing.
TEST_F(RunnerGameTest, TheClipboardFileGetsEachCopy) {
  dir_.Write("player.txt", "copy_each_page 1\r\n");
  dir_.Write("out/clip.txt", std::string("older\n") + kClipboardCopyEnd);
  RunResult result = RunRunner({"--game", "..", "--until", "3000", "--autoplay", "700",
                                "--clipboard", "clip.txt"});
  EXPECT_EQ(result.code, 3) << result.err;
  EXPECT_EQ(dir_.Read("out/clip.txt"),
            std::string("older\n") + kClipboardCopyEnd + "あい\"うｱ" + kClipboardCopyEnd);
}

// A second player on the same writable folder (here the game folder, held by the test as
// the first player would hold it) plays on but keeps nothing: no file appears there, and
// the screen says why, as stderr does. Once the folder is free the same run keeps its
// files and says nothing.
TEST_F(RunnerGameTest, ASecondPlayerOnTheFolderKeepsNothingAndSaysSo) {
  const std::string notice = "別のプレイヤーが動いている間、セーブと設定は保存されません";
  int first = open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);
  RunResult second = RunRunner({"--game", "..", "--input", "input.txt", "--trace", "trace.txt"});
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.err.find("saves and settings are not kept while it runs"), std::string::npos)
      << second.err;
  EXPECT_NE(dir_.Read("out/trace.txt").find(" mark \"" + notice + "\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/config.txt"));

  close(first);
  RunResult alone = RunRunner({"--game", "..", "--input", "input.txt", "--trace", "trace.txt"});
  EXPECT_EQ(alone.err, "");
  EXPECT_EQ(dir_.Read("out/trace.txt").find(notice), std::string::npos);
  EXPECT_EQ(dir_.Read("config.txt"), "1\r\n0\r\n");
}

// A writable folder that cannot be made (a file stands where a folder should be) does not
// stop the play: it goes on with saving off and says so, on the screen and on stderr.
TEST_F(RunnerGameTest, WithoutAWritableFolderThePlayGoesOnWithSavingOff) {
  dir_.Write("out/blocker", "a file");
  RunResult result = RunRunner({"--game", "..", "--save-dir", "blocker/saves", "--input",
                                "input.txt", "--trace", "trace.txt"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_NE(result.err.find("saves and settings are not kept"), std::string::npos) << result.err;
  EXPECT_NE(dir_.Read("out/trace.txt").find(
                " mark \"保存先のフォルダーに書き込めないため、セーブと設定は保存されません\""),
            std::string::npos);
  EXPECT_EQ(dir_.Read("out/trace.txt").find(" main \"う\""), std::string::npos) << "▲ waits";
  EXPECT_NE(dir_.Read("out/trace.txt").find(" main \"い\""), std::string::npos);
}

// A timeline may come from a FIFO or standard input (and a device: RunsStopAtTheirBound).
TEST_F(RunnerGameTest, TimelinesComeFromPipesDevicesAndStandardInput) {
  ASSERT_EQ(mkfifo((dir_.path() + "/out/fifo").c_str(), 0600), 0);
  std::thread writer([&] {
    std::ofstream(dir_.path() + "/out/fifo") << "2500 close\n";
  });
  RunResult fifo = RunRunner({"--game", "..", "--input", "fifo"});
  writer.join();
  EXPECT_EQ(fifo.code, 0) << fifo.err;

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(write(pipeEnds[1], "2500 close\n", 11), 11);
  close(pipeEnds[1]);
  int savedInput = dup(0);
  dup2(pipeEnds[0], 0);
  close(pipeEnds[0]);
  RunResult standardInput = RunRunner({"--game", "..", "--input", "-"});
  dup2(savedInput, 0);
  close(savedInput);
  EXPECT_EQ(standardInput.code, 0) << standardInput.err;
  EXPECT_EQ(RunRunner({"--input", "/dev/zero"}).code, 2);  // never ends: cut off and refused
}

// A run stops ten virtual minutes after its last event, or at --until, also when the
// timeline's events lie far in the future.
TEST_F(RunnerGameTest, RunsStopAtTheirBound) {
  dir_.Write("out/input.txt", "1500 down left\n1530 up left\n");
  dir_.Write("out/far.txt", "2147483647 close\n");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--game", "..", "--trace", "trace.txt"}, "t=600000 end 3 "},
      {{"--game", "..", "--input", "input.txt", "--trace", "trace.txt"}, "t=601530 end 3 "},
      {{"--game", "..", "--input", "/dev/null", "--trace", "trace.txt"}, "t=600000 end 3 "},
      {{"--game", "..", "--input", "far.txt", "--until", "3000", "--trace", "trace.txt"}, "t=3000 end 3 "},
  };
  for (const auto& [args, end] : cases) {
    RunResult result = RunRunner(args);
    EXPECT_EQ(result.code, 3) << result.err;
    std::vector<std::string> lines = Lines("out/trace.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(end, 0), 0u) << lines.back();
  }
}

}  // namespace
