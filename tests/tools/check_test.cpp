// horozukimi-tool check: one broken script per case and the exact line the checker prints
// for it, the clean demo game, the JSON form and the exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "hztool/tool.h"
#include "tests/support/game_fixture.h"
#include "tests/support/case_name.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line tool in-process through ToolMain, with string streams in place of stdout
// and stderr, and compares its exit code and exact text. CheckTest prepares a game folder that has
// its interface pictures but no scripts; a case adds its scripts, and RunTool returns the output
// with the finding lines picked out. Without a folder argument the tool checks the working folder,
// which GameDir has set, so tests that change the working folder affect what is checked. The last
// tests need no such folder and read the demo game in place or try command lines.
struct ToolRun {
  int code = -1;
  std::string out, err;
  std::vector<std::string> findings;  // the lines that name a place and a severity
};

// Filters stdout by the severity between colons. The summary "1 script checked: 1 error, no
// warnings" holds ": 1 error" and not ": error: ", so it is no finding; neither are the indented
// lines of cells. JSON output has no such marks and leaves findings empty.
ToolRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ToolRun run;
  run.code = ToolMain(args, out, err);
  run.out = out.str();
  run.err = err.str();
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": error: ") != std::string::npos || line.find(": warning: ") != std::string::npos)
      run.findings.push_back(line);
  }
  return run;
}

// A game folder, made the working folder: the demo game's interface pictures and a few of
// its pictures and sounds, and whatever scripts a case writes.
class CheckTest : public testing::Test {
 protected:
  // The interface pictures have to be there, or the checker would add a warning for each missing
  // one and no case would have a single finding. The few media files are those that scripts may
  // name without a "missing file" error; 000_0001.txt is left for each test to write.
  void SetUp() override {
    fs::path demo = fs::path(HZ_GAME_DIR) / "data";
    fs::create_directories(game_.path() + "/data");
    // Copies the files directly inside the demo's folder into the data/system that GameDir has
    // already made. The target is still empty, which matters because fs::copy throws on a file
    // that exists.
    fs::copy(demo / "system", game_.path() + "/data/system");
    for (const char* name : {"bg000001.jpg", "ov000001.png", "BGM_0001.wav", "se000002.mp3"})
      fs::copy_file(demo / name, game_.path() + "/data/" + name);
  }
  void Write(const std::string& path, const std::string& bytes) { game_.Write(path, bytes); }
  GameDir game_;
};

// Only valid text goes through here, as Sjis throws on anything it can't convert. Cases that need
// broken bytes join them between converted pieces, such as "\x85\x40".
std::string Cp932(const std::string& utf8) { return Sjis(utf8, true); }

// A case holds the files to write and the finding expected as path:line:column. Columns count
// cells from 1, not bytes: in "あい[bg0000" the command starts at byte 5 but at column 3.
struct BrokenScript {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path, bytes
  std::string line;  // the one finding the checker prints
};

const std::string kDialog = "data/system/yes_no_dialog.png";  // a 530x150 picture

const BrokenScript kBrokenScripts[] = {
    {"ShortName",
     {{"data/000_0001.txt", Cp932("あ\n[bg01.jpg]あいうえお■\n")}},
     "data/000_0001.txt:2:1: error: the command is only 10 cells: the player reads 14 and "
     "takes \"あいうえ\" with it; a name has 8 characters, a kind 3"},
    {"LongName",
     {{"data/000_0001.txt", Cp932("[bg0000001.jpg]あ■\n")}},
     "data/000_0001.txt:1:1: error: the command has no \"]\" at its 14th cell: a command is "
     "14 cells: \"[\", an 8-character name, \".\", a 3-character kind, \"]\""},
    {"NoDot",
     {{"data/000_0001.txt", Cp932("[bgm_stop_com]あ■\n")}},
     "data/000_0001.txt:1:1: error: the command has no \".\" at its 10th cell: a command is "
     "14 cells: \"[\", an 8-character name, \".\", a 3-character kind, \"]\""},
    {"CutByLineEnd",
     {{"data/000_0001.txt", Cp932("あい[bg0000\n01.jpg]■\n")}},
     "data/000_0001.txt:1:3: error: the command is cut by the end of its line: a command is "
     "14 cells: \"[\", an 8-character name, \".\", a 3-character kind, \"]\""},
    {"PastTheEnd",
     {{"data/000_0001.txt", Cp932("■[bg000001.jpg")}},
     "data/000_0001.txt:1:2: error: the command runs past the end of the script: a command "
     "is 14 cells: \"[\", an 8-character name, \".\", a 3-character kind, \"]\""},
    {"WideCharacterInName",
     {{"data/000_0001.txt", Cp932("[bg00000１.jpg]■\n")}},
     "data/000_0001.txt:1:1: error: the command's name and kind must be single-byte "
     "characters: the player keeps only the first byte of \"１\""},
    {"KindInCapitals",
     {{"data/000_0001.txt", Cp932("[bg000001.JPG]あ■\n")}},
     "data/000_0001.txt:1:1: error: unknown kind \"JPG\": did you mean \"jpg\"?"},
    {"UnknownKind",
     {{"data/000_0001.txt", Cp932("[bg000001.gif]あ■\n")}},
     "data/000_0001.txt:1:1: error: unknown kind \"gif\": the kinds are jpg jp1 jp2 jp3 jpa "
     "jp4 wav wa2 wa3 wa4 mp3 mp2 mp4 txt com"},
    {"UnknownEffect",
     {{"data/000_0001.txt", Cp932("あ[fade_out.com]■\n")}},
     "data/000_0001.txt:1:2: error: unknown effect \"fade_out\": the effects are white_01 "
     "white_02 black_01 black_02 txtwrite BGMvol_d BGMvol_u frame_on frame_of fill_blk "
     "curtain1 bright_d bright_u bgm_stop bgm_fade sou_stop sou_fade tback_on tback_of"},
    {"EffectInCapitals",
     {{"data/000_0001.txt", Cp932("[BGM_STOP.com]■\n")}},
     "data/000_0001.txt:1:1: error: unknown effect \"BGM_STOP\": did you mean \"bgm_stop\"?"},
    {"MissingPicture",
     {{"data/000_0001.txt", Cp932("\nあいう[bg000009.jpg]■\n")}},
     "data/000_0001.txt:2:4: error: missing file data/bg000009.jpg"},
    {"MissingSound",
     {{"data/000_0001.txt", Cp932("[BGM_0001.mp3]■\n")}},
     "data/000_0001.txt:1:1: error: missing file data/BGM_0001.mp3"},
    {"NameInOtherCase",
     {{"data/000_0001.txt", Cp932("[ov000001.jpa][BG000001.jpg]■\n")}},
     "data/000_0001.txt:1:15: warning: data/BG000001.jpg is data/bg000001.jpg in another "
     "case: the player finds it, as Windows did, but a system that tells case apart would "
     "not"},
    {"UserDefinedCharacter",
     {{"data/000_0001.txt", Cp932("あ") + "\xF0\x40" + Cp932("■\n")}},
     "data/000_0001.txt:1:2: warning: the user-defined character F0 40 is in no font: the "
     "player shows 〓 in its place"},
    {"UndecodablePicture",
     {{"data/000_0001.txt", Cp932("[bg000008.jp2]■\n")}, {"data/bg000008.jpg", "not a picture"}},
     "data/000_0001.txt:1:1: error: data/bg000008.jpg cannot be decoded as a picture"},
    {"UndecodableSound",
     {{"data/000_0001.txt", Cp932("[se000008.wa3]■\n")}, {"data/se000008.wav", "RIFF...."}},
     "data/000_0001.txt:1:1: error: data/se000008.wav cannot be decoded as a sound"},
    {"ChainToMissingScript",
     {{"data/000_0001.txt", Cp932("あ▲\n[000_0009.txt]■\n")}},
     "data/000_0001.txt:2:1: error: no script data/000_0009.txt to continue in"},
    {"RubyCutByLineEnd",
     {{"data/000_0001.txt", Cp932("\n\n{つ\nき}月■\n")}},
     "data/000_0001.txt:3:1: error: the ruby group is cut short by the end of the line: "
     "write \"{\", two cells of reading (\"*\" for an empty one), \"}\", then the base character"},
    {"RubyCutByScriptEnd",
     {{"data/000_0001.txt", Cp932("■{つき")}},
     "data/000_0001.txt:1:2: error: the ruby group is cut short by the end of the script: "
     "write \"{\", two cells of reading (\"*\" for an empty one), \"}\", then the base character"},
    {"RubyNotClosed",
     {{"data/000_0001.txt", Cp932("あ{つ}月が出た■\n")}},
     "data/000_0001.txt:1:2: error: the ruby's reading is not two cells closed by \"}\": "
     "write \"{\", two cells of reading (\"*\" for an empty one), \"}\", then the base character"},
    {"NotCp932",
     {{"data/000_0001.txt", Cp932("あい") + "\x85\x40" + Cp932("■\n")}},
     "data/000_0001.txt:1:3: error: bytes 85 40 are not a CP932 character"},
    {"NotCp932SingleByte",
     {{"data/000_0001.txt", Cp932("\nあ") + "\xA0" + Cp932("■\n")}},
     "data/000_0001.txt:2:2: error: byte A0 is not a CP932 character"},
    {"LeadByteLast",
     {{"data/000_0001.txt", Cp932("■\n") + "\x82"}},
     "data/000_0001.txt:2:1: error: the script ends inside a character: its last byte 82 "
     "begins a two-byte character"},
    {"CrWithoutLf",
     {{"data/000_0001.txt", Cp932("あ") + "\rx" + Cp932("■\n")}},
     "data/000_0001.txt:1:2: error: CR without LF: the player reads it and the next byte as "
     "one character; end lines with CR LF"},
    {"ScriptInUtf8",
     {{"data/000_0001.txt", "[000_0002.txt]\r\n月が出た\r\n"}, {"data/000_0002.txt", Cp932("■")}},
     "data/000_0001.txt:2:1: error: the script is UTF-8, not CP932 (Shift-JIS): convert it "
     "with \"horozukimi-tool encode\""},
    {"MissingStartScript",
     {{"data/000_0002.txt", Cp932("■\n")}},
     "data/000_0001.txt: error: missing start script: the player begins the story with it"},
    {"LongerThanTheBuffer",
     {{"data/000_0001.txt", Cp932("■\n") + std::string(100000, 'a')}},
     "data/000_0001.txt:2:99999: warning: the script is longer than the player's 100,000 "
     "cells: it is cut here and the rest is never read"},
    {"NoEndMark",
     {{"data/000_0001.txt", Cp932("月が出た。\n")}},
     "data/000_0001.txt:2:1: warning: the story that begins at data/000_0001.txt ends here "
     "without \"■\""},
    {"StoryLoops",
     {{"data/000_0001.txt", Cp932("[000_0002.txt]")},
      {"data/000_0002.txt", Cp932("あ\nい[000_0001.txt]■\n")}},
     "data/000_0002.txt:2:2: warning: the story goes back to data/000_0001.txt here and "
     "never reaches \"■\""},
    {"ScriptNoChainReaches",
     {{"data/000_0001.txt", Cp932("■\n")}, {"data/000_0009.txt", Cp932("■\n")}},
     "data/000_0009.txt:1:1: warning: no chain of the story reaches this script"},
    {"SmallBackground",
     {{"data/000_0001.txt", Cp932("[bg000008.jp4]■\n")}, {"data/bg000008.jpg", "dialog"}},
     "data/000_0001.txt:1:1: warning: background data/bg000008.jpg is 530×150, not 800×600"},
    {"ByteOrderMark",
     {{"data/000_0001.txt", "\xEF\xBB\xBF" + Cp932("あ■\n")}},
     "data/000_0001.txt:1:1: warning: the script begins with a UTF-8 byte-order mark, the "
     "mark of a script saved as UTF-8: convert it with \"horozukimi-tool encode\""},
    {"LfLineEnds",
     {{"data/000_0001.txt", Sjis("月が\n出た■\n", false)}},
     "data/000_0001.txt:1:3: warning: lines end with LF alone, which the player reads as a "
     "character and not as a line end: write the script in UTF-8 and convert it with "
     "\"horozukimi-tool encode\""},
    {"SecondForm",
     {{"data/000_0001.txt", Cp932("あ") + "\x87\x90" + Cp932("■\n")}},
     "data/000_0001.txt:1:2: warning: \"≒\" is stored in its second form 87 90: "
     "\"horozukimi-tool encode\" writes it as 81 E0, which the player draws the same"},
    {"MissingInterfacePicture",
     {{"data/000_0001.txt", Cp932("■\n")}, {"data/system/fill_black.png", ""}},
     "data/system/fill_black.png: warning: missing interface picture"},
};

// gtest finds this by the argument's type and prints the case's name in failures instead of a dump
// of the struct's bytes.
void PrintTo(const BrokenScript& c, std::ostream* os) { *os << c.name; }

// Takes SetUp and the game folder from CheckTest, so each case starts from a fresh folder and can
// delete or add files without touching the next one.
class BrokenScriptTest : public CheckTest, public testing::WithParamInterface<BrokenScript> {};

// An empty file in the table stands for one that is not there; "dialog" for a small
// picture.
TEST_P(BrokenScriptTest, PrintsTheOneFindingWithItsPlace) {
  const BrokenScript& c = GetParam();
  for (const auto& [path, bytes] : c.files) {
    if (bytes.empty()) {
      // Takes away a file that SetUp copied, such as fill_black.png. For a path that isn't there
      // fs::remove returns false and doesn't throw.
      fs::remove(game_.path() + "/" + path);
    } else if (bytes == "dialog") {
      // copy_file throws when the target exists, so a "dialog" entry must use a name that SetUp
      // doesn't place, as bg000008.jpg. The bytes stay PNG under the .jpg name, and the case
      // expects a finding about the size alone.
      fs::copy_file(game_.path() + "/" + kDialog, game_.path() + "/" + path);
    } else {
      Write(path, bytes);
    }
  }
  ToolRun run = RunTool({"check"});
  // An ASSERT, because the next line reads findings[0], which an empty list doesn't have. On
  // failure the whole output is shown.
  ASSERT_EQ(run.findings.size(), 1u) << run.out;
  EXPECT_EQ(run.findings[0], c.line);
  bool error = c.line.find(": error: ") != std::string::npos;
  // Without --strict only errors make the check fail; a warning alone still exits with 0.
  EXPECT_EQ(run.code, error ? 1 : 0);
  // Under --strict a warning fails as well, so every case of the table ends with 1.
  EXPECT_EQ(RunTool({"check", "--strict"}).code, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenScriptTest, testing::ValuesIn(kBrokenScripts), CaseName());

TEST_F(CheckTest, ShowsTheOffendingCellsAndNamesFilesFromWhereItWasStarted) {
  // Two errors in one script. The second group opens with "{つき" and has "月" where the "}" belongs.
  // The script also lacks "■", yet the expected summary counts no warnings.
  Write("data/000_0001.txt", Cp932("[bg01.jpg]あいうえお■\n{つき月が出た\n"));
  fs::path start = fs::current_path();
  // Starting one level above the game folder makes the tool name files through the folder
  // argument. That name is random, so the expected text is put together from it at run time.
  fs::current_path(fs::path(game_.path()).parent_path());
  std::string folder = fs::path(game_.path()).filename().string();
  ToolRun run = RunTool({"check", folder});
  fs::current_path(start);
  // The whole output is compared, which fixes the order of findings, the indent of the cells and
  // the summary. The first excerpt is the 14 cells the player would read: 10 of "[bg01.jpg]" and
  // the four characters after it.
  EXPECT_EQ(run.out,
            folder + "/data/000_0001.txt:1:1: error: the command is only 10 cells: the player "
            "reads 14 and takes \"あいうえ\" with it; a name has 8 characters, a kind 3\n"
            "    [bg01.jpg]あいうえ\n" +
            folder + "/data/000_0001.txt:2:1: error: the ruby's reading is not two cells "
            "closed by \"}\": write \"{\", two cells of reading (\"*\" for an empty one), "
            "\"}\", then the base character\n"
            "    {つき月が\n"
            "1 script checked: 2 errors, no warnings\n");
}

// A game copied from its disc, its names in upper case: the player finds every file, so
// check finds no error and warns of each name found only by its case.
TEST_F(CheckTest, ADiscCopyInUpperCaseHasNoErrorsAndWarnsOfItsNames) {
  // The first script needs no "■" because it continues in the second. Its chain command stands at
  // column 16: 14 cells of the picture command, one for "あ", then the bracket.
  Write("data/000_0001.txt", Cp932("[bg000001.jpg]あ[000_0002.txt]\n"));
  Write("data/000_0002.txt", Cp932("■\n"));
  fs::path data = game_.path() + "/data";
  for (const char* name : {"000_0001.txt", "000_0002.txt", "bg000001.jpg"}) {
    std::string upper = name;
    // toupper is only defined for values of unsigned char, hence the inner cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fs::rename(data / name, data / upper);
  }
  // The folder is renamed last, since the loop reaches its files through the old name. The names
  // below it in system/ stay in lower case, so those pictures differ only in the DATA part.
  fs::rename(data, game_.path() + "/DATA");
  ToolRun run = RunTool({"check"});
  EXPECT_EQ(run.code, 0) << run.out;
  // Each warning gives the name asked for, then the name on disk. Once the start script is found,
  // later findings call it data/000_0001.TXT, the folder as asked for and the file as found.
  const char* warned[] = {"data/000_0001.txt: warning: data/000_0001.txt is DATA/000_0001.TXT",
                          "data/000_0001.TXT:1:1: warning: data/bg000001.jpg is DATA/BG000001.JPG",
                          "data/000_0001.TXT:1:16: warning: data/000_0002.txt is DATA/000_0002.TXT",
                          "data/system/frame_nomal.png: warning: data/system/frame_nomal.png is "
                          "DATA/system/frame_nomal.png"};
  // Looks for these lines among others, as other files below DATA may bring warnings of their own.
  for (const char* line : warned) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  // Stops before the number of warnings, which grows with the list of interface pictures.
  EXPECT_NE(run.out.find("2 scripts checked: no errors"), std::string::npos) << run.out;
}

// stdout must hold nothing but the JSON array so that another program can parse it, which is why
// the summary moves to stderr. Both streams are compared in full, including the "cells" field that
// carries the offending text.
TEST_F(CheckTest, JsonListsTheSameFindingsAndPutsTheSummaryOnStderr) {
  Write("data/000_0001.txt", Cp932("[bg000009.jpg]■\n"));
  ToolRun run = RunTool({"check", "--json"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "[\n  {\"file\": \"data/000_0001.txt\", \"line\": 1, \"column\": 1, \"severity\": "
            "\"error\", \"message\": \"missing file data/bg000009.jpg\", \"cells\": "
            "\"[bg000009.jpg]\"}\n]\n");
  EXPECT_EQ(run.err, "1 script checked: 1 error, no warnings\n");
}

// The demo folder goes in as an argument and is checked where it lies, without a copy. With no
// findings the text form still prints its summary, while the JSON form prints an empty array and
// not an empty output.
TEST(CheckDemo, TheDemoGameIsClean) {
  ToolRun run = RunTool({"check", HZ_GAME_DIR});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "4 scripts checked: no errors, no warnings\n");
  ToolRun json = RunTool({"check", "--json", HZ_GAME_DIR});
  EXPECT_EQ(json.out, "[]\n");
}

// Goes through the list of interface pictures and checks that each path lies under data/system/
// and exists in the demo game. SetUp relies on this: a listed picture absent from the demo would
// add a warning to every case.
TEST(CheckDemo, EveryInterfacePictureTheEngineLoadsIsListed) {
  for (const char* path : kInterfacePictureFiles) {
    // Must come first and be fatal, as building a std::string from a null pointer is undefined. An
    // array declared longer than its list of values would end in such null entries.
    ASSERT_NE(path, nullptr);
    // rfind with position 0 can match only at the start, so a result of 0 means that the path has
    // this prefix.
    EXPECT_EQ(std::string(path).rfind("data/system/", 0), 0u) << path;
    EXPECT_TRUE(fs::exists(fs::path(HZ_GAME_DIR) / path)) << path;
  }
}

TEST(ToolCommandLine, HelpAndMistakes) {
  ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: horozukimi-tool COMMAND"), std::string::npos);
  EXPECT_EQ(RunTool({"check", "--help"}).code, 0);
  // One command line for each way to go wrong: no command, an unknown one, a misspelt option, too
  // many folders, too few arguments, a value that is no number, a zero, and an option without its
  // value.
  const std::vector<std::string> mistakes[] = {
      {}, {"lint"}, {"check", "--jsn"}, {"check", "a", "b"}, {"encode", "in.txt"},
      {"sheet", "--until", "soon"}, {"sheet", "--autoplay", "0"}, {"sheet", "--out"}};
  for (const auto& args : mistakes) {
    ToolRun run = RunTool(args);
    // Exit code 2 keeps a command that couldn't run apart from 1, a check that found something.
    // The first entry is empty, so args[0] is read only after the test for that.
    EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
  ToolRun missing = RunTool({"check", "/nonexistent/game"});
  EXPECT_EQ(missing.code, 2);
  // A missing game folder shares code 2, but the full comparison shows that it prints this line
  // alone, without the usage text that a mistyped command brings.
  EXPECT_EQ(missing.err, "horozukimi-tool: no data folder in /nonexistent/game\n");
}

}  // namespace
