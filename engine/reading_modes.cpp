// The reading modes' state, the question every time-taking step asks (Skipping), and the
// mark that shows the modes over the screen.
#include "engine/reading_modes.h"

#include "engine/notices.h"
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
};
ModeMarks modeMarks;

constexpr int32_t kMarkX = 4, kMarkY = 572, kMarkWidth = 72, kMarkHeight = 24;

int32_t MakeMark(const char* text) {
  if (modeMarks.font == -1) {
    modeMarks.font = CreateFont(nullptr, 16, 6, kFontEdged, -1, -1, 0, -1);
    NameFont(modeMarks.font, "mark");
  }
  return MakeTextPlate(modeMarks.font, text, kMarkWidth, kMarkHeight);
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
  bool skipOn = readingModes.skipMode || readingModes.skipHeld;
  if (skipOn && playerSettings.skipUnread == 1) return;
  MarkCurrentPageRead();
}

bool Skipping() {
  if (!readingModes.skipMode && !readingModes.skipHeld) return false;
  if (readingModes.screensOpen > 0 || AtEndOfText()) return false;
  return playerSettings.skipUnread == 1 || CurrentPageRead();
}

void StopReadingModes() {
  if (!readingModes.autoMode && !readingModes.skipMode) return;
  readingModes.autoMode = false;
  readingModes.skipMode = false;
  ShowModeMark();
}

void ShowModeMark() {
  bool skip = readingModes.skipMode || readingModes.skipHeld;
  if (skip) {
    if (modeMarks.skipMark == -1) modeMarks.skipMark = MakeMark("スキップ");
    SetScreenOverlay(modeMarks.skipMark, kMarkX, kMarkY);
  } else if (readingModes.autoMode) {
    if (modeMarks.autoMark == -1) modeMarks.autoMark = MakeMark("オート");
    SetScreenOverlay(modeMarks.autoMark, kMarkX, kMarkY);
  } else {
    SetScreenOverlay(-1, 0, 0);
  }
  FlipScreen();
}
