// The demo generator's script checks: a story with a broken command, ruby or ending fails
// with the script, the line and the fault, and writes nothing for the bad script.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The generator sits beside the game it makes: <build>/tools/demogen, <build>/game.
const std::string kDemogen = (fs::path(HZ_GAME_DIR).parent_path() / "tools" / "demogen").string();

// code is the generator's exit status, or -1 when popen fails or a signal ends the process;
// message holds its output and error text together.
struct StoryRun {
  int code;
  std::string message;
};

// Gives each test its own story and data folders: Write fills the first, then Check runs the
// generator on it with the second as its data folder. The process id in the name keeps parallel
// test processes apart.
class StoryCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("hz-story-" + std::to_string(getpid()));
    // Tests in one process share the folder name, so leftovers of a run that never reached
    // TearDown must go first.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "story");
    fs::create_directories(folder_ / "data");
    // Commands in the scripts resolve against these files, not always by the same extension:
    // [ov000001.jpa] is accepted with ov000001.png and [se000002.mp4] with se000002.mp3.
    // bg000009.jpg has to stay absent for the missing-file case.
    for (const char* name : {"bg000001.jpg", "ov000001.png", "BGM_0001.wav", "se000002.mp3"})
      fs::copy_file(fs::path(HZ_GAME_DIR) / "data" / name, folder_ / "data" / name);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& utf8) {
    std::ofstream(folder_ / "story" / name, std::ios::binary) << utf8;
  }
  StoryRun Check() {
    // popen captures only standard output, so error text is redirected into it.
    std::string command = kDemogen + " --story " + (folder_ / "story").string() + " " +
                          (folder_ / "data").string() + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string message;
    char buffer[256];
    while (out && fgets(buffer, sizeof buffer, out)) message += buffer;
    int status = out ? pclose(out) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, message};
  }
  fs::path folder_;
};

TEST_F(StoryCheck, AcceptsAGoodStoryAndWritesItAsCp932WithCrLf) {
  // This script has no ■; it passes because it ends by continuing in 000_0002.txt.
  Write("000_0001.txt", "[bg000001.jpg][BGM_0001.wav]{つき}月が出た。▲\n[000_0002.txt]\n");
  Write("000_0002.txt", "[ov000001.jpa][se000002.mp4][tback_on.com]おしまい。■\n");
  StoryRun run = Check();
  EXPECT_EQ(run.code, 0) << run.message;
  std::ifstream in(folder_ / "data" / "000_0002.txt", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x81\xA1\r\n");  // ■ CR LF
}

TEST_F(StoryCheck, NamesTheLineAndTheFaultOfABadScript) {
  // A command is 14 cells: a bracket, eight for the name, a dot, three for the kind and a bracket.
  // [bgm_stp.com] has a seven-letter name and so only 13, which is why its message runs on into あ.
  const std::pair<const char*, const char*> cases[] = {
      {"あ\n[bg000009.jpg]い■\n", ":2: no file data/bg000009.jpg for [bg000009.jpg]"},
      {"[bg000001.JPG]あ■\n", ":1: unknown kind in [bg000001.JPG]"},
      {"[fade_out.com]あ■\n", ":1: unknown effect in [fade_out.com]"},
      {"[bgm_stp.com]あ■\n", ":1: a command is not 14 cells: [bgm_stp.com]あ"},
      {"[bg000001.jpgあ]■\n", ":1: a command is not 14 cells: [bg000001.jpgあ"},
      {"[bg00000１.jpg]あ■\n", ":1: a command's name and kind must be plain letters"},
      {"[000_0009.txt]\n", ":1: no script for [000_0009.txt]"},
      {"\n\n{つき月が出た■\n", ":3: a ruby's reading is not closed by } after two cells"},
      {"月が出た。\n", "must end with ■ or continue in another script"},
      {"満月🌕■\n", ":1: a character with no CP932 form"},
      {"月が出た。■\r\n", "write the story with LF line ends"},
  };
  for (const auto& [script, message] : cases) {
    // Each case overwrites the same script in one shared folder, so only the current fault is
    // present when the generator runs.
    Write("000_0001.txt", script);
    StoryRun run = Check();
    EXPECT_EQ(run.code, 1) << script;
    EXPECT_NE(run.message.find(message), std::string::npos) << script << " gave: " << run.message;
    EXPECT_NE(run.message.find("000_0001.txt"), std::string::npos) << run.message;
  }
}

}  // namespace
