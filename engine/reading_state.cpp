// The reading state and its writers: the reader's position, the pen, the requests left for
// the reading loop, the record of page starts, and the observer of the reading.
#include "engine/reading_state.h"

#include "engine/page_scenes.h"
#include "engine/scene.h"

int32_t readPos;
int32_t penX, penY;
int32_t pendingLoadSlot;
int32_t restartPage;
int32_t pendingPageReturn;
PageRecord pageRecord;

void ResetReadingState() {
  readPos = 1;
  penX = kFirstColumnX;
  penY = kFirstRowY;
  pendingLoadSlot = 0;
  restartPage = 0;
  pendingPageReturn = 0;
  ResetPageRecord();
}

bool LoadRequested() {
  return (pendingLoadSlot >= 1 && pendingLoadSlot <= 3) || pendingPageReturn >= 2;
}
bool RequestPending() { return LoadRequested() || restartPage == 1; }

void RecordPageStart(int32_t pos) {
  pageRecord.pageCount += 1;
  int32_t entry = pageRecord.pageCount;
  if (entry >= 1 && entry < kPageStartHistorySize) pageRecord.pageStartHistory[entry] = pos;
  pageRecord.pageStartPos = pos;
  pageRecord.pageBackgroundFileName = backgroundFileName;
  RecordPageScene(entry);
}

void ClearPageHistory() {
  for (int32_t i = 1; i < kPageStartHistorySize; ++i) pageRecord.pageStartHistory[i] = 0;
}

void StartPageRecord() {
  ClearPageHistory();
  ClearPageScenes();
  pageRecord.pageCount = 1;
  pageRecord.pageStartPos = 1;
}

void RestartReading() {
  StartPageRecord();
  restartPage = 1;
}

void ResetPageRecord() {
  pageRecord.pageStartHistory[0] = 0;
  StartPageRecord();
  pageRecord.pageBackgroundFileName.Set(" ");
}

const CharCell& CellAt(int32_t pos) {
  static const CharCell kNoCell = {{0, 0, 0}};
  if (pos < 1 || pos >= cellCount || pos > kScriptCells) return kNoCell;
  return ScriptBuffer[pos];
}

bool AtEndOfText() {
  return readPos < 1 || readPos >= cellCount || IsEndMark(CellAt(readPos));
}

void (*readingObserver)(ReadingEvent event) = nullptr;

void ReportReading(ReadingEvent event) {
  if (readingObserver != nullptr) readingObserver(event);
}
