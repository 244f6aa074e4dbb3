// The reading state: where the reader is in the script, where the pen is on the page, the
// record of page starts, and the two requests menus and commands leave for the reading
// loop (reading/reading.cpp), which owns none of it but walks it.
#pragma once

#include <cstdint>

#include "engine/filename.h"
#include "engine/script.h"

// The page grid: 16 columns from x = 740 down to 80, right to left, and 20 rows from
// y = 30 down to 562; (penX, penY) is the top-left of a character's cell. Row 20 takes
// only closing punctuation.
constexpr int32_t kFirstColumnX = 740, kLastColumnX = 80, kColumnStep = 44;
constexpr int32_t kFirstRowY = 30, kLastRowY = 562, kRowStep = 28;

// The saved games a load can name: the three slots of the menus, the quick slot and the
// resume slot.
constexpr int32_t kLastLoadSlot = 5;

// Where the reader is, and the requests left for the reading loop.
struct ReadingState {
  int32_t readPos = 1;           // the cell being interpreted
  int32_t penX = kFirstColumnX;  // top-left of the current character cell
  int32_t penY = kFirstRowY;
  int32_t pendingLoadSlot = 0;  // 1..kLastLoadSlot: the loop restores this saved game
  int32_t restartPage = 0;      // 1: the loop restarts at cell 1 of the loaded script
  int32_t pendingPageReturn = 0;  // >= 2: the loop goes back to this entry's page
};
extern ReadingState reading;

// pendingLoadSlot names a saved game, or pendingPageReturn a page, for the loop to restore.
bool LoadRequested();
// A saved game to restore or a restart is waiting for the loop: the waits end at once.
bool RequestPending();

constexpr int32_t kPageStartHistorySize = 30000;

// Where the pages of the current script began: written when the first character of a page
// is drawn, started anew whenever a script is loaded in place of another, read by the
// backlog and stored with a saved game. Its writers are the four procedures below.
struct PageRecord {
  // Entries 2 to pageCount: the readPos at which each page began, oldest first. Entries 0
  // and 1 are not used.
  int32_t pageStartHistory[kPageStartHistorySize];
  int32_t pageCount;                // index of the last page start in pageStartHistory
  int32_t pageStartPos;             // readPos of the current page's first character
  FileName pageBackgroundFileName;  // backgroundFileName when the current page began
};
extern PageRecord pageRecord;

// A page's first character at pos: the next entry of the history, the page's start and
// its background. Past the end of the history the start is still kept in pageStartPos.
void RecordPageStart(int32_t pos);
// Sets entries 1 to 29,999 of pageStartHistory to 0.
void ClearPageHistory();
// A script loaded in place of another (chaining, the return to the title): the history
// is cleared, pageCount and pageStartPos are 1, so its first page is entry 2.
void StartPageRecord();
// First values: an empty history, pageCount and pageStartPos 1, the background one space.
void ResetPageRecord();
// A script loaded in place of another (chaining, the return to the title) is read from its
// first cell: a new page record, and a restart request for the reading loop.
void RestartReading();

// First values: reading from cell 1 at the top of the first column, no request, a new
// page record.
void ResetReadingState();

// The cell at pos of the loaded script, or an empty cell outside cells 1 to cellCount - 1,
// so that looking ahead or back from readPos never reads past the loaded script.
const CharCell& CellAt(int32_t pos);

// ■, or the end of the loaded cells, at readPos: the text has ended for good.
bool AtEndOfText();

// What the reading loop, the waits and script chaining tell an observer while a story is
// read. The contact sheet of horozukimi-tool watches a run through it; the player and the
// runner have none. Not part of the engine state: ResetEngineState leaves it alone.
enum class ReadingEvent {
  kPageBegins,    // the loop begins a page at readPos
  kClickWait,     // a click wait begins to wait, its page presented
  kPageWait,      // a page wait begins to wait, its page presented
  kScriptChains,  // a chain has loaded its script; the old page is still on the screen
};
extern void (*readingObserver)(ReadingEvent event);
void ReportReading(ReadingEvent event);
