// Reading aloud on the headless device: the "speak" lines of the trace say what would be
// spoken and when (each character lasting 120 ms of the virtual clock), "speak-stop" when
// it was cut short. The text spoken, the click that stops it, auto mode waiting for it,
// a voice of the game never spoken over, and a desktop without a speech service.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "tests/reading/reading_fixture.h"
#include "tests/support/case_name.h"

namespace {

constexpr int kMsPerCharacter = 120;  // the headless service's pace
const char kReadAloudOn[] = "read_aloud 1\r\n";
const char kStop[] = "<stop>";

std::string At(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }
std::string Click(int ms) { return At(ms, "down left") + At(ms + 30, "up left"); }
std::string Key(int ms, const std::string& key) {
  return At(ms, "keydown " + key) + At(ms + 30, "keyup " + key);
}

struct Spoken {
  int t;
  std::string text;  // as the trace quotes it (a line feed as \n), or kStop
};

std::vector<Spoken> SpeechOf(const std::string& trace) {
  std::vector<Spoken> spoken;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    size_t space = line.find(' ');
    if (line.rfind("t=", 0) != 0 || space == std::string::npos) continue;
    int t = std::stoi(line.substr(2, space - 2));
    std::string body = line.substr(space + 1);
    if (body == "speak-stop") spoken.push_back({t, kStop});
    if (body.rfind("speak \"", 0) == 0) spoken.push_back({t, body.substr(7, body.size() - 8)});
  }
  return spoken;
}

std::vector<std::string> Texts(const std::vector<Spoken>& spoken) {
  std::vector<std::string> texts;
  for (const Spoken& s : spoken) texts.push_back(s.text);
  return texts;
}

std::vector<int> TimesOf(const std::string& trace, const std::string& part) {
  std::vector<int> times;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(part) != std::string::npos) times.push_back(std::stoi(line.substr(2)));
  }
  return times;
}

std::string RealVoice() {  // a quarter of a second, made by sox
  std::ifstream in(std::string(HZ_SOURCE_DIR) + "/tests/data/media/pcm16.wav", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
constexpr int kVoiceMs = 250;

class ReadAloudTest : public ReadingTest {
 protected:
  // The script read at whole pages (30 characters a frame) with reading aloud on.
  void ReadAloud(const std::string& script, const std::string& timeline, int untilMs = 9000) {
    options_ = StopAt(untilMs, timeline);
    game_.Write("player.txt", kReadAloudOn);
    game_.Write("data/vo000001.wav", RealVoice());
    StartWith(script, "30\r\n0\r\n");
    Read();
  }
};

// ---- What is spoken ---------------------------------------------------------------------

const std::string kFullPage = Repeat("あ\n", 16);

struct TextCase {
  const char* name;
  std::string script;
  std::string timeline;
  std::vector<std::string> spoken;
  std::string chained = "";  // data/000_0002.txt, when not empty
};

const TextCase kTextCases[] = {
    {"ARubysReadingInPlaceOfItsCharacter", "{かん}漢{じ*}字を{み*}美{づき}月と△■", "",
     {"かんじをみづきと"}},
    {"AnEmphasisMarkLeavesTheCharacter", "{**}大{**}事な話△■", "", {"大事な話"}},
    {"TheScriptsCharactersNotTheVerticalForms", "「ちょっと」……――ー～です。△■", "",
     {"「ちょっと」……――ー～です。"}},
    // ▲ ends a stretch; the next begins with the first character after it.
    {"NoCommandOrMarker", "あ[bgm_stop.com]●★い▲う△■", Click(3000), {"あい", "う"}},
    {"TheScriptsLineEndsAsLineFeeds", "あ\nい\n\nう△■", "", {"あ\\nい\\n\\nう"}},
    {"APageEndsTheStretch", kFullPage + "い△■", Click(5000),
     {Repeat("あ\\n", 15) + "あ", "い"}},
    {"AChainEndsItAndTheNextScriptFollows", "あい[000_0002.txt]", "", {"あい", "う"}, "う▲■"},
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class SpokenTextTest : public ReadAloudTest, public testing::WithParamInterface<TextCase> {};

TEST_P(SpokenTextTest, SpeaksTheTextAsItAppears) {
  const TextCase& c = GetParam();
  if (!c.chained.empty()) game_.WriteScript("000_0002.txt", c.chained);
  ReadAloud(c.script, c.timeline);
  EXPECT_EQ(Texts(SpeechOf(trace_)), c.spoken) << trace_;
}

INSTANTIATE_TEST_SUITE_P(Cases, SpokenTextTest, testing::ValuesIn(kTextCases), CaseName());

// The speech begins in the frame that draws the stretch's first character.
TEST_F(ReadAloudTest, BeginsWithTheFirstCharacter) {
  ReadAloud("あいう△■", "");
  std::vector<Spoken> spoken = SpeechOf(trace_);
  std::vector<int> drawn = TimesOf(trace_, "\"あ\"");
  ASSERT_EQ(spoken.size(), 1u);
  ASSERT_FALSE(drawn.empty());
  EXPECT_LE(spoken[0].t, drawn[0]);
  EXPECT_GE(spoken[0].t + 17, drawn[0]);
}

// ---- Going on, auto mode and the game's voices ------------------------------------------

// A click at ▲ stops the speech of the stretch before it at once; the next is spoken.
TEST_F(ReadAloudTest, AClickStopsIt) {
  ReadAloud(Repeat("あ", 19) + "▲い△■", Click(1000));
  std::vector<Spoken> spoken = SpeechOf(trace_);
  ASSERT_EQ(Texts(spoken), (std::vector<std::string>{Repeat("あ", 19), kStop, "い"}));
  EXPECT_GE(spoken[1].t, 1000);
  EXPECT_LE(spoken[1].t, 1000 + 40);
  EXPECT_LT(spoken[1].t, spoken[0].t + 19 * kMsPerCharacter);
}

// Auto mode's delay (1 s and 60 ms a character) begins once the speech has ended.
TEST_F(ReadAloudTest, AutoModeWaitsForIt) {
  ReadAloud("あいうえおかきくけこ▲さ■", Key(0, "A"));
  std::vector<Spoken> spoken = SpeechOf(trace_);
  std::vector<int> next = TimesOf(trace_, "\"さ\"");
  ASSERT_EQ(Texts(spoken), (std::vector<std::string>{"あいうえおかきくけこ", "さ"}));
  ASSERT_FALSE(next.empty());
  int ended = spoken[0].t + 10 * kMsPerCharacter;
  EXPECT_GE(next[0], ended + 1600);
  EXPECT_LE(next[0], ended + 1600 + 40);
}

struct VoiceCase {
  const char* name;
  std::string script;
  std::vector<std::string> spoken;
};

// A voice playing when the text appears is heard first; a voice that begins while the
// text is spoken cuts it, and the text is spoken again, whole, after the voice.
const VoiceCase kVoiceCases[] = {
    {"AVoiceBeforeTheText", "[vo000001.wa3]あいう▲■", {"あいう"}},
    {"AVoiceInTheStretch", "あいう[vo000001.wa3]えお▲■", {"あいうえお", kStop, "あいうえお"}},
};

void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.name; }

class VoiceFirstTest : public ReadAloudTest, public testing::WithParamInterface<VoiceCase> {};

TEST_P(VoiceFirstTest, AVoiceOfTheGameIsNeverSpokenOver) {
  ReadAloud(GetParam().script, "");
  std::vector<Spoken> spoken = SpeechOf(trace_);
  std::vector<int> played = TimesOf(trace_, "sound-play data/vo000001.wav");
  ASSERT_EQ(Texts(spoken), GetParam().spoken) << trace_;
  ASSERT_EQ(played.size(), 1u);
  for (const Spoken& s : spoken) {
    bool during = s.t > played[0] && s.t < played[0] + kVoiceMs;
    EXPECT_FALSE(during) << s.text << " at " << s.t;
    if (s.text == kStop) {
      EXPECT_EQ(s.t, played[0]);
    }
  }
  EXPECT_GE(spoken.back().t, played[0] + kVoiceMs);
  EXPECT_LE(spoken.back().t, played[0] + kVoiceMs + 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceFirstTest, testing::ValuesIn(kVoiceCases), CaseName());

// ---- The screens ------------------------------------------------------------------------

// The menu opened by Escape says its name, then the button its frame is on; the frame
// moved says the button it came to, and a question says itself, then its framed answer.
TEST_F(ReadAloudTest, TheMenuItsButtonsAndItsQuestion) {
  ReadAloud("あ▲い△■", Key(1000, "ESCAPE") + Key(3000, "UP") + Key(4000, "RETURN") +
                           Key(6000, "ESCAPE") + Key(7000, "ESCAPE"));
  EXPECT_EQ(Texts(SpeechOf(trace_)),
            (std::vector<std::string>{"あ", "メニュー", "ロード", "終了", "　　終了しますか？",
                                      "いいえ"}))
      << trace_;
}

// ---- The switch, and a desktop without a speech service ---------------------------------

struct SwitchCase {
  const char* name;
  std::string presses;  // the switch pressed at 1000, 2000 and 3000
  std::string unused;   // the same presses of a key or button the player does not use
};

std::string ThreePresses(const std::string& down, const std::string& up) {
  std::string presses;
  for (int ms : {1000, 2000, 3000}) presses += At(ms, down) + At(ms + 30, up);
  return presses;
}

const SwitchCase kSwitches[] = {
    {"KeyK", ThreePresses("keydown K", "keyup K"), ThreePresses("keydown J", "keyup J")},
    {"GamepadRightStick", At(0, "padadd") + ThreePresses("paddown rightstick", "padup rightstick"),
     At(0, "padadd") + ThreePresses("paddown leftstick", "padup leftstick")},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTest : public ReadingTest, public testing::WithParamInterface<SwitchCase> {
 protected:
  std::string Run(const std::string& timeline, bool service) {
    options_ = StopAt(6000, timeline);
    options_.speechService = service;
    StartWith("あいう▲えお▲か△■", "30\r\n0\r\n");
    Read();
    EndKit();
    return trace_;
  }
};

// Switched on, off and on again in a click wait: the stretch on the screen is read each
// time it is switched on, the next stretch after the click, and the setting is kept in
// player.txt.
TEST_P(SwitchTest, SwitchesItAndKeepsTheSetting) {
  std::string trace = Run(GetParam().presses + Click(4000), true);
  EXPECT_EQ(Texts(SpeechOf(trace)), (std::vector<std::string>{"あいう", "あいう", "えお"}))
      << trace;
  EXPECT_NE(game_.Read("player.txt").find("read_aloud 1\r\n"), std::string::npos);
}

// The trace's lines without their times, and without the notice.
std::vector<std::string> Untimed(const std::string& trace) {
  std::vector<std::string> untimed;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("読み上げを使えません") != std::string::npos) continue;
    untimed.push_back(line.substr(line.find(' ') + 1));
  }
  return untimed;
}

// Without a service the first switch on says so, once; the run otherwise does what one
// with presses of a key the player does not use does (a notice shown moves the headless
// clock's idle steps by a few ms, so the times are left out).
TEST_P(SwitchTest, WithoutAServiceSaysSoOnce) {
  std::string plain = Run(GetParam().unused + Click(4000), false);
  std::string trace = Run(GetParam().presses + Click(4000), false);
  EXPECT_EQ(TimesOf(trace, "\"読み上げを使えません\"").size(), 1u);
  EXPECT_TRUE(SpeechOf(trace).empty());
  EXPECT_EQ(Untimed(trace), Untimed(plain));
}

INSTANTIATE_TEST_SUITE_P(Presses, SwitchTest, testing::ValuesIn(kSwitches), CaseName());

}  // namespace
