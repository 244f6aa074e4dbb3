// Commands inside a story played by the reading loop on the headless device: the loop
// skips every command's 14 cells, a command takes no room on the page, and the story goes
// on in the next script with its music still playing.
#include <string>

#include "engine/scene.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Story, CommandsAreSkippedAndTheStoryChains) {
  GameDir game;
  game.WriteSystemPictures();
  game.Write("data/BGM_0001.wav", MakeWav(200));
  // A short name shifts the kind onto "abc" (no kind) and swallows "abcd"; capitals match
  // no kind; the chain leaves "う" unread.
  game.WriteScript("000_0001.txt", "あ[bg01.jpg]abcdい[BGM_0001.wav][BG000001.JPG]き[000_0002.txt]う");
  game.WriteScript("000_0002.txt", "え");
  HeadlessOptions options;
  options.inputTimeline = "20000 close\n";
  options.untilMs = 60000;
  HeadlessRun run = RunHeadless(options);
  ASSERT_EQ(run.code, 0) << run.trace;

  for (const char* shown : {"\"あ\"", "\"い\"", "\"き\"", "\"え\""}) {
    EXPECT_TRUE(Contains(run.trace, std::string("main ") + shown)) << shown << "\n" << run.trace;
  }
  for (const char* skipped : {"\"d\"", "\"う\"", "\"a\""}) {
    EXPECT_FALSE(Contains(run.trace, std::string("main ") + skipped)) << skipped;
  }
  // "い" stands right below "あ": the first command took no room. "え" starts the new
  // script's first page at the top of the first column.
  std::string page = "text s" + std::to_string(scene.textLayer) + " ";
  EXPECT_TRUE(Contains(run.trace, page + "750 32 main \"あ\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, page + "750 60 main \"い\"")) << run.trace;
  EXPECT_TRUE(Contains(run.trace, page + "750 32 main \"え\"")) << run.trace;

  EXPECT_TRUE(Contains(run.trace, "file-open data/000_0002.txt ok")) << run.trace;
  EXPECT_EQ(Count(run.trace, "sound-play data/BGM_0001.wav 3"), 1);
  EXPECT_FALSE(Contains(run.trace, "sound-stop")) << "the music plays on through the chain";
  EXPECT_FALSE(Contains(run.trace, "BG000001")) << "capital kinds open no file";
}

}  // namespace
}  // namespace commands_test
