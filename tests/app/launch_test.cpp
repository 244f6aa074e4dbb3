// The command lines of the three programs: --help and --version, unknown options and game
// folders without data/ (exit code 2), and a run of the runner whose writable files go to
// --save-dir. The player's options are checked up to the point where a window would open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/player_options.h"
#include "app/runner.h"
#include "hztool/tool.h"
#include "platform/files/written_files.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

namespace {

using Main = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

struct Program {
  const char* name;
  Main main;
};

const Program kPrograms[] = {
    {"horozukimi", PlayerMain},
    {"horozukimi-headless", RunnerMain},
    {"horozukimi-tool", ToolMain},
};

struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunMain(const Main& main, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = main(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(LaunchTest, EveryProgramTellsItsVersionAndItsOptions) {
  for (const Program& program : kPrograms) {
    Outcome version = RunMain(program.main, {"--version"});
    EXPECT_EQ(version.code, 0) << program.name;
    EXPECT_TRUE(std::regex_match(version.out, std::regex(std::string(program.name) +
                                                         R"( \d+\.\d+\.\d+( \(git \S+\))?\n)")))
        << version.out;
    Outcome help = RunMain(program.main, {"--help"});
    EXPECT_EQ(help.code, 0) << program.name;
    EXPECT_NE(help.out.find("usage: " + std::string(program.name)), std::string::npos) << help.out;
    Outcome bad = RunMain(program.main, {"--bogus"});
    EXPECT_EQ(bad.code, 2) << program.name;
    EXPECT_NE(bad.err.find("unknown"), std::string::npos) << bad.err;
  }
}

// The player and the runner name the folder their writable files go to by default.
TEST(LaunchTest, HelpNamesTheFolderOfTheSaves) {
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  for (const Main& main : {Main(PlayerMain), Main(RunnerMain)}) {
    Outcome help = RunMain(main, {"--help"});
    EXPECT_NE(help.out.find("--save-dir DIR"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("/somewhere/data/horozukimi/"), std::string::npos) << help.out;
  }
  unsetenv("XDG_DATA_HOME");
}

// The files the player writes have one list; every place that tells the reader where the
// player's files are names each of them.
TEST(LaunchTest, HelpManualAndReadmeNameEveryFileThePlayerWrites) {
  auto read = [](const std::string& path) {
    std::ifstream in(std::string(HZ_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  std::vector<std::pair<std::string, std::string>> places = {
      {"horozukimi --help", RunMain(PlayerMain, {"--help"}).out},
      {"horozukimi-headless --help", RunMain(RunnerMain, {"--help"}).out},
      {"horozukimi(6)", read("dist/man/horozukimi.6.in")},
      {"README.md", read("README.md")},
  };
  for (const auto& [place, text] : places) {
    ASSERT_FALSE(text.empty()) << place;
    for (const WrittenFile& file : kWrittenFiles) {
      EXPECT_NE(text.find(file.name), std::string::npos) << place << " does not name " << file.name;
    }
  }
}

TEST(LaunchTest, AGameFolderWithoutDataEndsWithCodeTwo) {
  GameDir dir;
  dir.Write("empty/readme.txt", "");
  const std::vector<std::vector<std::string>> cases = {
      {"--game", "empty"}, {"--game", "missing"}, {"--game"}, {"--save-dir"}};
  for (const Main& main : {Main(PlayerMain), Main(RunnerMain)}) {
    for (const auto& args : cases) {
      Outcome run = RunMain(main, args);
      EXPECT_EQ(run.code, 2) << args[0];
      EXPECT_NE(run.err.find(args.size() == 1 ? "needs a value" : "holds no data/ folder"),
                std::string::npos) << run.err;
    }
  }
}

// A run of a small game with --save-dir: config.txt is written there (the folder made
// with mode 0700), not beside data/, and the kit's folders are the working folder again
// afterwards.
TEST(LaunchTest, TheRunnerWritesIntoTheSaveFolder) {
  GameDir dir;
  dir.WriteSystemPictures();
  dir.WriteScript("000_0001.txt", "あ■\n");
  Outcome run = RunMain(RunnerMain, {"--game", ".", "--save-dir", "saves/mine", "--until", "500"});
  EXPECT_EQ(run.code, 3) << run.err;
  EXPECT_EQ(dir.Read("saves/mine/config.txt"), "1\r\n0\r\n");
  struct stat info{};
  ASSERT_EQ(stat((dir.path() + "/saves/mine").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(dir.Read("config.txt"), "");
  HeadlessOptions options;
  options.untilMs = 500;
  EXPECT_EQ(RunHeadless(options).code, 3);  // the engine alone: the working folder again
  EXPECT_EQ(dir.Read("config.txt"), "1\r\n0\r\n");
}

}  // namespace
