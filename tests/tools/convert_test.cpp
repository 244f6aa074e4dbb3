// horozukimi-tool encode and decode: byte-exact round trips over the demo story and over
// characters that CP932 and Unicode map in more than one way, and faults named by line and
// column with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hztool/convert.h"
#include "hztool/tool.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the script converter in memory and through its command entry point, and compares the
// results byte for byte. All but the last test go through Encode and Decode, which turn a failed
// conversion into the text "(failed)", so one string comparison covers both outcome and content.
// Tests that care about faults pass in their own findings list and compare its entries as printed
// lines. The story test takes its expected bytes from the built game's data folder, so the game
// must be built first.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Without a list from the caller the findings are dropped, so a plain round-trip check passes even
// if the converter warned.
std::string Encode(const std::string& utf8, std::vector<Finding>* findings = nullptr) {
  std::vector<Finding> found;
  std::string cp932;
  if (!EncodeScript(utf8, "in.txt", &cp932, findings ? findings : &found)) return "(failed)";
  return cp932;
}

// A successful decode can still carry findings: the ≒ test below gets its text back together with
// two warnings.
std::string Decode(const std::string& cp932, std::vector<Finding>* findings = nullptr) {
  std::vector<Finding> found;
  std::string utf8;
  if (!DecodeScript(cp932, "in.txt", &utf8, findings ? findings : &found)) return "(failed)";
  return utf8;
}

std::string Line(const Finding& f) {
  std::ostringstream out;
  PrintFinding(f, out);
  return out.str();
}

TEST(Convert, RoundTripsTheDemoStory) {
  int scripts = 0;
  for (auto& entry : fs::directory_iterator(fs::path(HZ_SOURCE_DIR) / "demo" / "story")) {
    std::string source = ReadFile(entry.path());
    std::string game = ReadFile(fs::path(HZ_GAME_DIR) / "data" / entry.path().filename());
    EXPECT_EQ(Encode(source), game) << entry.path();
    EXPECT_EQ(Decode(game), source) << entry.path();
    EXPECT_EQ(Encode(Decode(game)), game) << entry.path();
    ++scripts;
  }
  // An empty folder would pass the loop without checking anything. A script added to or removed
  // from demo/story must change this count.
  EXPECT_EQ(scripts, 4);
}

// decoded differs from utf8 where two characters share one code: 〜 encodes to 81 60, which decodes
// to ～. The byte strings end at the first zero byte, so an entry cannot contain one.
struct Tricky {
  const char* utf8;     // as an editor writes it
  const char* cp932;    // what the player reads
  const char* decoded;  // what decoding gives back
};

// The wave dash and the fullwidth tilde are one CP932 character (the one the player draws
// as the picture of its vertical form), and so are the horizontal bar and the em dash.
const Tricky kTricky[] = {
    {"〜", "\x81\x60", "～"},
    {"～", "\x81\x60", "～"},
    {"①⑳", "\x87\x40\x87\x53", "①⑳"},
    {"　", "\x81\x40", "　"},
    {"ｶﾀｶﾅﾞ", "\xB6\xC0\xB6\xC5\xDE", "ｶﾀｶﾅﾞ"},
    {"―", "\x81\x5C", "―"},
    {"—", "\x81\x5C", "―"},
    {"―\n―", "\x81\x5C\r\n\x81\x5C", "―\n―"},
    {"\\~", "\\~", "\\~"},
};

TEST(Convert, TrickyCharactersComeBackByteForByte) {
  for (const Tricky& t : kTricky) {
    EXPECT_EQ(Encode(t.utf8), t.cp932) << t.utf8;
    EXPECT_EQ(Decode(t.cp932), t.decoded) << t.utf8;
    // The bytes must survive even where the text does not: 81 5C decodes to ―, whichever dash it
    // came from, and ― encodes to 81 5C again.
    EXPECT_EQ(Encode(Decode(t.cp932)), t.cp932) << t.utf8;
  }
}

TEST(Convert, EncodeTakesWhatEditorsWrite) {
  std::string cp932 = Encode("月\nが\n");
  EXPECT_EQ(cp932, Sjis("月\nが\n"));
  // A CR already in the input is not doubled, and the byte order mark EF BB BF in the next check
  // leaves nothing in the output.
  EXPECT_EQ(Encode("月\r\nが\r\n"), cp932);
  EXPECT_EQ(Encode("\xEF\xBB\xBF月\nが\n"), cp932);
}

TEST(Convert, FaultsAreNamedByLineAndColumn) {
  // Columns count characters, not bytes: 🌕 follows two three-byte characters, so it is reported at
  // column 3 although it starts at the line's seventh byte.
  const std::pair<std::string, std::string> encodeCases[] = {
      {"満月\n月見🌕だ", "in.txt:2:3: error: \"🌕\" has no CP932 form: the player cannot show it\n"},
      {"あ\xE3\x81", "in.txt:1:2: error: byte E3 is not UTF-8\n"},
      {"あい\rう", "in.txt:1:3: error: CR without LF: end lines with LF or CR LF\n"},
  };
  for (const auto& [utf8, line] : encodeCases) {
    std::vector<Finding> findings;
    EXPECT_EQ(Encode(utf8, &findings), "(failed)");
    ASSERT_FALSE(findings.empty()) << utf8;
    // Only the first finding is compared, so a fault may be followed by others.
    EXPECT_EQ(Line(findings[0]), line);
  }
  const std::pair<std::string, std::string> decodeCases[] = {
      {"\x82\xA0\r\n\x82\xA0\x85\x40", "in.txt:2:2: error: bytes 85 40 are not a CP932 character\n"},
      {"\x82\xA0\r\n\x82", "in.txt:2:1: error: the script ends inside a character: its last "
                           "byte 82 begins a two-byte character\n"},
      {"\rx", "in.txt:1:1: error: CR without LF: the player reads it and the next byte as one "
              "character\n"},
  };
  for (const auto& [cp932, line] : decodeCases) {
    std::vector<Finding> findings;
    EXPECT_EQ(Decode(cp932, &findings), "(failed)");
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(Line(findings[0]), line);
  }
}

TEST(Convert, DecodeWarnsOfBytesEncodingWillNotGiveBack) {
  std::vector<Finding> findings;
  // 87 90 and 81 E0 both decode to ≒, but encoding produces only one of them. The lone LF is
  // accepted too, and is reported at column 2, after the line's single character.
  EXPECT_EQ(Decode("\x87\x90\n\x81\xE0", &findings), "≒\n≒");
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(Line(findings[0]), "in.txt:1:1: warning: \"≒\" is stored in its second form 87 90: "
                               "encoding writes its usual form\n");
  EXPECT_EQ(Line(findings[1]), "in.txt:1:2: warning: a line ends with LF alone: encoding ends "
                               "it with CR LF\n");
}

TEST(Convert, TheCommandsWriteOnlyWhatConverts) {
  GameDir folder;
  folder.Write("good.txt", "月見\n");
  folder.Write("bad.txt", "月見🌕\n");
  std::ostringstream out, err;
  EXPECT_EQ(ToolMain({"encode", "good.txt", "good.sjis"}, out, err), 0);
  EXPECT_EQ(folder.Read("good.sjis"), Sjis("月見\n"));
  EXPECT_EQ(ToolMain({"decode", "good.sjis", "again.txt"}, out, err), 0);
  EXPECT_EQ(folder.Read("again.txt"), "月見\n");
  // Both streams are shared by all the calls and never cleared, so err must still be empty here
  // for the exact match after the failing encode.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");

  EXPECT_EQ(ToolMain({"encode", "bad.txt", "bad.sjis"}, out, err), 1);
  EXPECT_EQ(err.str(), "bad.txt:1:3: error: \"🌕\" has no CP932 form: the player cannot show it\n"
                       "horozukimi-tool: bad.sjis was not written\n");
  EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "bad.sjis"));
  // Exit code 2 sets an input that cannot be read apart from code 1, a script that cannot be
  // converted.
  EXPECT_EQ(ToolMain({"decode", "missing.txt", "x.txt"}, out, err), 2);
}

}  // namespace
