// Going back to a page from the backlog, and hearing a page's voices again, played through
// whole runs on the headless device. Going back must leave the game exactly as a load of a
// save made at that page would: the same restore in the trace, the same screen, and the
// same save made afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/page_scenes.h"
#include "engine/reading_state.h"
#include "tests/commands/command_fixture.h"
#include "tests/menus/four_pages.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;

struct GoBackCase {
  const char* name;
  int page;  // the page gone back to, from page 3
};

const GoBackCase kGoBackCases[] = {
    {"TheFirstPageOfTheScript", 0},
    {"APageBeforeABackgroundChange", 1},
    {"APageBeforeTheMusicChanged", 2},
};

class GoingBackTest : public testing::TestWithParam<GoBackCase> {};

TEST_P(GoingBackTest, IsALoadOfASaveMadeAtThatPage) {
  const int target = GetParam().page;
  // Going back: read to page 3, the backlog, older to the page, Backspace, はい.
  std::string back;
  for (int page = 0; page < 3; ++page) back += Click(LeaveAt(page));
  int t = PageWaitAt(3) + 300;
  back += Key(t, "RIGHT");
  for (int page = 3; page > target; --page) {
    t += 800;
    back += Key(t, "RIGHT");
  }
  t += 1500;
  back += Key(t, "BACKSPACE");
  t += 1500;
  back += std::to_string(t) + " move 300 330\n" + Click(t) + std::to_string(t + 200) +
          " move 400 300\n";
  int backAt = t + 6000;  // the restored page waits
  back += SaveAt(backAt, 2);
  Played wentBack = Play(back, backAt + kSaveMs + 1000, backAt - 500);

  ExpectALoadOfASaveAt(target, wentBack, "このページまで戻りますか？");
}

INSTANTIATE_TEST_SUITE_P(Cases, GoingBackTest, testing::ValuesIn(kGoBackCases), CaseName());

// ---- Hearing a voice again ------------------------------------------------------------

// Page 0 plays two voices (of 300 ms, unless told), page 1 none.
const char kVoicePages[] =
    "あ[vo000001.wav]い[vo000002.wav]う▲\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nかきく▲■\n";

// The trace lines from ms on (the start of a line's time) that contain part, in order.
std::vector<std::string> LinesFrom(const std::string& trace, int ms, const std::string& part) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < trace.size()) {
    size_t end = trace.find('\n', at);
    if (end == std::string::npos) end = trace.size();
    std::string line = trace.substr(at, end - at);
    at = end + 1;
    if (line.rfind("t=", 0) != 0 || std::stoi(line.substr(2)) < ms) continue;
    if (line.find(part) != std::string::npos) lines.push_back(line.substr(line.find(' ') + 1));
  }
  return lines;
}

HeadlessRun PlayVoices(const std::string& timeline, const std::string& player = "",
                       int voiceMs = 300, const char* script = kVoicePages) {
  GameDir game;
  game.WriteSystemPictures();
  game.WriteScript("000_0001.txt", script);
  game.Write("data/vo000001.wav", commands_test::MakeWav(300));
  game.Write("data/vo000002.wav", commands_test::MakeWav(voiceMs));
  game.Write("player.txt", player);
  HeadlessOptions options;
  options.inputTimeline = timeline;
  options.untilMs = 12000;
  return RunHeadless(options);
}

struct VoiceCase {
  const char* name;
  const char* timeline;  // page 0's ▲ waits from about 700, page 1's from about 3500
  std::vector<std::string> played;  // the sounds played from `from` on
  const char* script = kVoicePages;
  int from = 2000;
};

// Page 0 plays six voices, more than a page keeps: the last is the second file again.
const char kSixVoicePages[] =
    "あ[vo000001.wav]い[vo000001.wav]う[vo000001.wav]え[vo000001.wav]お[vo000001.wav]"
    "か[vo000002.wav]き▲\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nかきく▲■\n";

const VoiceCase kVoiceCases[] = {
    {"VReplaysTheLastVoiceOfThePage", "2000 keydown V\n2040 keyup V\n",
     {"sound-play data/vo000002.wav 1"}},
    {"TheLeftTriggerToo", "0 padadd\n2000 padaxis lefttrigger 32767\n2040 padaxis lefttrigger 0\n",
     {"sound-play data/vo000002.wav 1"}},
    {"TheBacklogReplaysThePagesVoicesInOrder",
     "2000 keydown RIGHT\n2040 keyup RIGHT\n2600 keydown V\n2640 keyup V\n",
     {"sound-play data/vo000001.wav 1", "sound-play data/vo000002.wav 1"}},
    {"APageWithoutVoicesReplaysNothing",
     "2000 down left\n2050 up left\n3000 down left\n3050 up left\n5000 keydown V\n"
     "5040 keyup V\n",
     {}},
    {"VReplaysTheLastVoiceOfAPageOfMoreThanItKeeps", "4000 keydown V\n4040 keyup V\n",
     {"sound-play data/vo000002.wav 1"}, kSixVoicePages, 4000},
};

class VoiceReplayTest : public testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceReplayTest, PlaysThePagesVoicesAgain) {
  const VoiceCase& c = GetParam();
  HeadlessRun run = PlayVoices(c.timeline, "", 300, c.script);
  EXPECT_EQ(LinesFrom(run.trace, c.from, "sound-play"), c.played);
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceReplayTest, testing::ValuesIn(kVoiceCases), CaseName());

TEST(VoiceReplay, AClickStopsItAndAutoModeWaitsForIt) {
  HeadlessRun clicked = PlayVoices("2000 keydown V\n2040 keyup V\n2100 down left\n2150 up left\n");
  EXPECT_EQ(LinesFrom(clicked.trace, 2000, "sound-stop"),
            std::vector<std::string>{"sound-stop data/vo000002.wav"});
  // Auto mode switched on, then a replay of 1.5 s at 1500: the ▲ goes on 1 s after the
  // replay ends (at 3000), then the page wait 1 s later; the replay plays out.
  HeadlessRun automatic = PlayVoices("1000 keydown A\n1040 keyup A\n1500 keydown V\n1540 keyup V\n",
                                     "auto_ms_per_character 0\n", 1500);
  EXPECT_EQ(LinesFrom(automatic.trace, 1500, "sound-play").size(), 1u);
  EXPECT_TRUE(LinesFrom(automatic.trace, 1500, "sound-stop").empty()) << "the replay played out";
  size_t at = automatic.trace.find("main \"か\"");
  ASSERT_NE(at, std::string::npos);
  int nextMs = std::stoi(automatic.trace.substr(automatic.trace.rfind("t=", at) + 2));
  EXPECT_GE(nextMs, 3000 + 1000 + 1000);
}

// A voice that waits for its end, then the ▲ after it: V there (or V pressed while the
// voice played) replays it, and one click then passes one wait, whether it comes during
// the replay or after it.
const char kWaitedVoicePages[] = "あ[vo000002.wav]い▲う▲え▲■\n";

struct OneClickCase {
  const char* name;
  const char* timeline;
};

const OneClickCase kOneClickCases[] = {
    {"ClickDuringTheReplay", "3000 keydown V\n3040 keyup V\n3500 down left\n3550 up left\n"},
    {"ClickAfterTheReplay", "3000 keydown V\n3040 keyup V\n5500 down left\n5550 up left\n"},
    {"VWhileTheVoiceWaited", "1000 keydown V\n1040 keyup V\n5500 down left\n5550 up left\n"},
    {"QuickClickAsTheReplayEnds", "3000 keydown V\n3040 keyup V\n4540 down left\n4541 up left\n"},
};

class OneClickAfterReplayTest : public testing::TestWithParam<OneClickCase> {};

TEST_P(OneClickAfterReplayTest, PassesOneWait) {
  HeadlessRun run = PlayVoices(GetParam().timeline, "", 1500, kWaitedVoicePages);
  EXPECT_EQ(LinesFrom(run.trace, 0, "sound-play").size(), 2u) << "the voice, then its replay";
  EXPECT_NE(run.trace.find("main \"う\""), std::string::npos) << "the click passed the ▲";
  EXPECT_EQ(run.trace.find("main \"え\""), std::string::npos) << "and only that ▲";
}

INSTANTIATE_TEST_SUITE_P(Cases, OneClickAfterReplayTest, testing::ValuesIn(kOneClickCases),
                         CaseName());

// ---- Hostile ------------------------------------------------------------------------------

// Backspace and V where they have nothing to do: during fades, in the dialog, in a backlog
// of one page whose scene is not known, on the first page. Nothing crashes, and the reading
// goes on with the next click.
TEST(GoingBackHostile, KeysWhereTheyHaveNothingToDo) {
  std::string keys;
  for (int ms : {100, 400, 700}) {  // the start's fades and the first wait
    keys += Key(ms, "BACKSPACE") + Key(ms + 100, "V");
  }
  keys += Key(1500, "RIGHT") + Key(2200, "BACKSPACE") + Key(3800, "V") + Key(4300, "BACKSPACE") +
          Key(5800, "ESCAPE") + Key(7000, "ESCAPE");
  keys += Click(8500) + Click(9500);
  HeadlessRun run = PlayVoices(keys);
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.trace.find("main \"か\""), std::string::npos) << "the click went on";
}

}  // namespace
