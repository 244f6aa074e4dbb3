// The reading modes the reader switches on: auto mode (each wait goes on by itself after a
// delay), skip (text at once, every wait passed on pages read before) and the click that
// finishes the page. The top floor switches them from the reader's keys
// (reading/auto_mode.cpp, reading/skip_mode.cpp); the pacing, the fades, the volume ramps and the voices ask
// Skipping() to cut their time short. While every mode is off nothing here changes what
// the player does.
#pragma once

#include <cstdint>

struct ReadingModes {
  bool autoMode = false;       // each wait goes on by itself after its delay
  bool skipMode = false;       // skip switched on, until an unread page, input or a menu
  bool skipHeld = false;       // Tab or the right trigger holds skip on
  bool finishingPage = false;  // the rest of the text up to the next wait comes at once
  int32_t charsSinceWait = 0;  // characters drawn since the last wait
  int32_t screensOpen = 0;     // screens offered over the reading and not yet closed
};
extern ReadingModes readingModes;

// First values: every mode off, no mark shown.
void ResetReadingModes();

// Skip is on (switched or held) and may pass the page being read: the page was read
// before, or unread pages are skipped too. Never at the end of the text, nor while a
// screen is open over the reading.
bool Skipping();
// The page being read stops skip: it was not read before, unread pages are not skipped,
// and the text goes on.
bool PageHoldsSkipBack();
// The page being read is marked read; the cells before a script's first page count as read.
bool CurrentPageRead();
void MarkCurrentPageRead();
// The reader leaves the page being read by another way than its page wait (a chain from
// it, the return to the title, a load, going back, the end of the program): it is marked
// read when its text was shown to its end (no character of it remains), unless skip
// passes unread pages, which never marks one.
void MarkPageLeft();
// Auto mode and switched skip off (the text has ended); the mark follows.
void StopReadingModes();
// The mark over the screen follows the modes: "スキップ" while skip is on and the page lets
// it pass, otherwise "オート" while auto mode is on, otherwise none, and none while a
// screen is open over the reading. It lies in the left margin, clear of the frame's
// ornaments, the text and the menu, over the presented frames only (SetScreenOverlay),
// never in the screen buffer or a surface; the screen is presented at once, so that a
// change shows also in a wait that presents nothing.
void ShowModeMark();
// The same, when the mark changes: presented at once when present is set, otherwise with
// the next present.
void UpdateModeMark(bool present = true);
// Whether the mark shows "スキップ" now.
bool ModeMarkShowsSkip();
// A screen opens over the reading (screensOpen counts it): the mark goes with the
// screen's first present.
void HideModeMarkUnderScreen();
