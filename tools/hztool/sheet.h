// horozukimi-tool sheet: plays a game on the headless device with autoplay and lays a
// small picture of every page, as it stands at each of its waits, on contact sheets, each
// labelled with the script and line where the page began.
#pragma once

#include <string>
#include <vector>

struct SheetOptions {
  std::string gameDir = ".";
  std::string out = "sheet.png";  // the first sheet; the next ones are sheet-2.png, ...
  int autoplayMs = 500;           // a click every autoplayMs virtual ms
  int untilMs = -1;               // >= 0: stop the run at this virtual time
};

struct SheetResult {
  std::vector<std::string> files;  // the sheets written
  int pictures = 0;                // pictures on them
  int pages = 0;                   // pages those pictures show
  bool stoppedByUntil = false;     // --until came before the end of the story
  std::string loopedAt;            // "000_0002.txt:1" when the story came back to a page
};

// Plays the game and writes the sheets. Returns false with error set when the game cannot
// be played or a sheet cannot be written.
bool MakeSheet(const SheetOptions& options, SheetResult* result, std::string* error);

// The name of sheet number n (from 1) of out: out itself, then "name-n.png".
std::string SheetFileName(const std::string& out, int n);
