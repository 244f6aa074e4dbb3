// Notices over the window: one line on a dark plate at the top of the window, shown for a
// few seconds, that tells the reader a file of the player was not kept, or that none are
// kept in this run, or, for a moment, why the reading did not do what a key asked. Like the mode marks, a notice lies over the presented frames only
// (SetScreenNotice), never in the screen buffer, a surface, a thumbnail or a backup.
#pragma once

#include <cstdint>

enum class Notice {
  kSettingsNotSaved,   // config.txt or player.txt
  kReadMarksNotSaved,  // read_marks.txt
  kDeleteFailed,       // a slot's Delete
  kSkipHeldBack,       // skip asked for, or running, on a page not read before
};

// First values: nothing shown, no failure met.
void ResetNotices();
// After a write: the first failure of the settings or the read marks is shown, later ones
// only after a write of that kind succeeded again, and none while the run keeps no files
// at all (the start said so, ShowSavingState). Every failed Delete is shown.
void ReportWrite(Notice notice, bool written);
// At start, when this run keeps no files: the reason, on the screen.
void ShowSavingState();
// A notice of the reading (kSkipHeldBack), shown for a moment each time it is asked.
void ShowBriefNotice(Notice notice);
// A message of the player's own (the quick slot's), shown for a moment.
void ShowNotice(const char* text);

// A dark translucent plate of width x height with the text at (4, 4) in font; the kit's
// draw target and blend are left as they were. Shared with the mode marks.
int32_t MakeTextPlate(int32_t font, const char* text, int32_t width, int32_t height);
