// The reading modes' state, the question every time-taking step asks (Skipping), and the
// mark that shows the modes over the screen.
#include "engine/reading_modes.h"

#include "engine/notices.h"
#include "engine/page_text.h"
#include "engine/player_settings.h"
#include "engine/read_marks.h"
#include "engine/reading_state.h"
#include "platform/kit.h"

ReadingModes readingModes;

namespace {

// The marks: made at their first showing, released by EndKit with everything else.
struct ModeMarks {
  int32_t font = -1;
  int32_t autoMark = -1;
  int32_t skipMark = -1;
  int32_t shown = -1;  // the mark laid over the screen now
};
ModeMarks modeMarks;

// In the left margin, between the frame's inner line (x 10) and the last column of text
// (x 80), above the ornament in the bottom left corner (y 578 to 582); the menu and the
// pages that open over the left edge hide it.
constexpr int32_t kMarkX = 12, kMarkY = 546, kMarkWidth = 66, kMarkHeight = 24;
constexpr int32_t kMarkFontSize = 15;  // four characters and the plate's margin fit

int32_t MakeMark(const char* text) {
  if (modeMarks.font == -1) {
    modeMarks.font = CreateFont(nullptr, kMarkFontSize, 6, kFontEdged, -1, -1, 0, -1);
    NameFont(modeMarks.font, "mark");
  }
  return MakeTextPlate(modeMarks.font, text, kMarkWidth, kMarkHeight);
}

int32_t SkipMark() {
  if (modeMarks.skipMark == -1) modeMarks.skipMark = MakeMark("スキップ");
  return modeMarks.skipMark;
}

int32_t AutoMark() {
  if (modeMarks.autoMark == -1) modeMarks.autoMark = MakeMark("オート");
  return modeMarks.autoMark;
}

int32_t WantedMark() {
  if (readingModes.screensOpen > 0) return -1;
  bool skip = readingModes.skipMode || readingModes.skipHeld;
  if (skip && !PageHoldsSkipBack()) return SkipMark();
  if (readingModes.autoMode) return AutoMark();
  return -1;
}

void LayMark(int32_t mark) {
  SetScreenOverlay(mark, kMarkX, kMarkY);
  modeMarks.shown = mark;
}

}  // namespace

void ResetReadingModes() {
  readingModes = {};
  modeMarks = ModeMarks{};
}

bool CurrentPageRead() {
  int32_t page = pageRecord.pageCount - 2;
  return page < 0 || IsPageRead(loadedScript.scriptFileName.c_str(), page);
}

void MarkCurrentPageRead() {
  MarkPageRead(loadedScript.scriptFileName.c_str(), pageRecord.pageCount - 2);
}

void MarkPageLeft() {
  if (PageTextRemains()) return;
  bool skipOn = readingModes.skipMode || readingModes.skipHeld;
  if (skipOn && playerSettings.skipUnread == 1) return;
  MarkCurrentPageRead();
}

bool Skipping() {
  if (!readingModes.skipMode && !readingModes.skipHeld) return false;
  if (readingModes.screensOpen > 0 || AtEndOfText()) return false;
  return playerSettings.skipUnread == 1 || CurrentPageRead();
}

bool PageHoldsSkipBack() {
  return playerSettings.skipUnread != 1 && !AtEndOfText() && !CurrentPageRead();
}

void StopReadingModes() {
  if (!readingModes.autoMode && !readingModes.skipMode) return;
  readingModes.autoMode = false;
  readingModes.skipMode = false;
  ShowModeMark();
}

void ShowModeMark() {
  LayMark(WantedMark());
  FlipScreen();
}

void UpdateModeMark(bool present) {
  int32_t mark = WantedMark();
  if (mark == modeMarks.shown) return;
  LayMark(mark);
  if (present) FlipScreen();
}

bool ModeMarkShowsSkip() { return modeMarks.shown != -1 && modeMarks.shown == modeMarks.skipMark; }

void HideModeMarkUnderScreen() {
  if (modeMarks.shown != -1) LayMark(-1);
}
