// Whole runs over a script of four pages, for the tests that compare a restore with the
// load of a save made at the same page (going back, the quick slot, the resume slot): the
// script, the timelines that read, save and load, and the restore's part of the trace.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/game_fixture.h"
#include "tests/support/game_runs.h"

// Four pages of one line each: the background changes before page 2, the music before
// page 3. Each page ends after its sixteenth column.
inline std::string FourPages() {
  std::string columns(16, '\n');
  return "[bg000001.jpg][BGM_0001.wav]ページれい" + columns + "ページいち" + columns +
         "[bg000002.jpg]ページに" + columns + "[BGM_0002.mp3]ページさん" + columns + "■\n";
}

// The trace line of each page's fourth character (れ, い, に, さ), which tells the pages
// apart: the text is traced a character at a time.
inline const char* const kPageText[] = {
    "text s1 750 116 main \"れ\"", "text s1 750 116 main \"い\"",
    "text s1 750 116 main \"に\"", "text s1 750 116 main \"さ\""};

// Page k is passed at LeaveAt(k) and waits from well before PageWaitAt(k) (the first
// page and the one after the background change come after a fade of a second).
inline int LeaveAt(int page) { return 3000 + 2500 * page; }
inline int PageWaitAt(int page) { return 2300 + 2500 * page; }

inline std::string Click(int ms) {
  return std::to_string(ms) + " down left\n" + std::to_string(ms + 50) + " up left\n";
}
inline std::string Key(int ms, const char* key) {
  return std::to_string(ms) + " keydown " + key + "\n" + std::to_string(ms + 40) + " keyup " + key +
         "\n";
}

// From the page wait at ms: the menu, セーブ, slot, left to はい (the question starts on
// いいえ), はい, then out of the save screen and the menu. Slot 1 is the first focused;
// slot 2 is one down.
inline std::string SaveAt(int ms, int slot) {
  std::string t = Key(ms, "ESCAPE") + Key(ms + 600, "DOWN") + Key(ms + 1000, "RETURN");
  int at = ms + 2500;
  if (slot == 2) {
    t += Key(at, "DOWN");
    at += 400;
  }
  t += Key(at, "RETURN") + Key(at + 1200, "LEFT") + Key(at + 1500, "RETURN") +
       Key(at + 3000, "ESCAPE") + Key(at + 3800, "ESCAPE");
  return t;
}
constexpr int kSaveMs = 8000;  // what SaveAt takes, until the reading goes on

struct Played {
  std::string trace;
  std::string save;      // save_02.txt without its date line
  std::string pageList;  // save_list_02.txt
  std::string shot;      // the restored page at its wait
};

// A game folder with the demo's pictures and music and the script of four pages.
inline void WriteFourPages(const GameDir& game) {
  namespace fs = std::filesystem;
  game.WriteSystemPictures();
  for (const char* file : {"bg000001.jpg", "bg000002.jpg", "BGM_0001.wav", "BGM_0002.mp3"}) {
    fs::copy(fs::path(HZ_GAME_DIR) / "data" / file, fs::path(game.path()) / "data" / file,
             fs::copy_options::overwrite_existing);
  }
  game.WriteScript("000_0001.txt", FourPages());
}

// One run of the timeline in game (already written), with a shot at shotMs.
inline Played PlayIn(const GameDir& game, const std::string& timeline, int untilMs, int shotMs) {
  HeadlessOptions options;
  options.inputTimeline = timeline;
  options.untilMs = untilMs;
  options.clock = "2024-01-03T09:05";
  std::string shot = game.path() + "/shot.png";
  options.shots = {{shotMs, shot}};
  Played run;
  run.trace = RunHeadless(options).trace;
  std::string save = game.Read("save_02.txt");
  run.save = save.substr(save.find('\n') + 1);
  run.pageList = game.Read("save_list_02.txt");
  run.shot = game.Read("shot.png");
  return run;
}

// The four pages and one run of the timeline in a folder of its own.
inline Played Play(const std::string& timeline, int untilMs, int shotMs) {
  GameDir game;
  WriteFourPages(game);
  return PlayIn(game, timeline, untilMs, shotMs);
}

// Loading slot 1 from the page wait at ms: the menu, ロード, slot 1, left to はい, はい.
inline std::string LoadSlot1At(int ms) {
  return Key(ms, "ESCAPE") + Key(ms + 1000, "RETURN") + Key(ms + 2500, "RETURN") +
         Key(ms + 3700, "LEFT") + Key(ms + 4000, "RETURN");
}

// The reference: a save into slot 1 at page `page` from the menu, read on to page 3, a
// load of slot 1, and a save of the restored page into slot 2.
inline Played LoadOfASaveAt(int page) {
  std::string t;
  int at = 0;
  for (int p = 0; p < 3; ++p) {
    if (p == page) {
      t += SaveAt(PageWaitAt(p) + at, 1);
      at += kSaveMs;
    }
    t += Click(LeaveAt(p) + at);
  }
  int loadAt = PageWaitAt(3) + at + 300;
  t += LoadSlot1At(loadAt);
  int loadedAt = loadAt + 10000;
  t += SaveAt(loadedAt, 2);
  return Play(t, loadedAt + kSaveMs + 1000, loadedAt - 500);
}

// The trace of the restore that follows the question, from the load of the restored
// page's background (which follows the stop of the music that was playing, if any) to the
// restored page's fourth character (page: its kPageText), without the times; "no
// question" or "no restore" when the trace holds none.
inline std::string RestoreTrace(const std::string& trace, const char* question, const char* page) {
  size_t from = trace.find(question);
  if (from == std::string::npos) return "no question";
  from = trace.find(" picture-load data/bg", from);
  size_t to = from == std::string::npos ? from : trace.find(page, from);
  if (to == std::string::npos) return "no restore";
  std::string out;
  for (size_t at = trace.rfind('\n', from) + 1; at < to;) {
    size_t end = trace.find('\n', at);
    out += trace.substr(trace.find(' ', at), end - trace.find(' ', at) + 1);
    at = end + 1;
  }
  return out;
}

// The run restored the page `page` after `question` exactly as LoadOfASaveAt(page) did:
// the same restore in the trace, the same screen, and the same save made afterwards.
inline void ExpectALoadOfASaveAt(int page, const Played& run, const char* question) {
  Played loaded = LoadOfASaveAt(page);
  std::string restored = RestoreTrace(loaded.trace, "データ1を読み込みますか？", kPageText[page]);
  EXPECT_EQ(restored.rfind("no ", 0), std::string::npos) << restored;
  EXPECT_EQ(RestoreTrace(run.trace, question, kPageText[page]), restored);
  EXPECT_FALSE(run.shot.empty());
  EXPECT_TRUE(run.shot == loaded.shot) << "the restored screens differ";
  EXPECT_FALSE(run.save.empty()) << run.trace;
  EXPECT_EQ(run.save, loaded.save);
  EXPECT_EQ(run.pageList, loaded.pageList);
}
