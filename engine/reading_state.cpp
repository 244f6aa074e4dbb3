// The reading state and its writers: the reader's position, the pen, the requests left for
// the reading loop, the record of page starts, and the observer of the reading.
#include "engine/reading_state.h"

#include "engine/page_scenes.h"
#include "engine/scene.h"

ReadingState reading;
PageRecord pageRecord;

void ResetReadingState() {
  reading = {};
  ResetPageRecord();
}

// Slot 0 means no request, and a slot above 5 is ignored. Page returns start at 2 because the
// first page recorded after a reset is entry 2.
bool LoadRequested() {
  return (reading.pendingLoadSlot >= 1 && reading.pendingLoadSlot <= kLastLoadSlot) ||
         reading.pendingPageReturn >= 2;
}
bool RequestPending() { return LoadRequested() || reading.restartPage == 1; }

void RecordPageStart(int32_t pos) {
  pageRecord.pageCount += 1;
  // Counting comes before storing: from a pageCount of 1, the first page goes to entry 2. From
  // entry 30000 on, the history write is skipped while the count still grows.
  int32_t entry = pageRecord.pageCount;
  if (entry >= 1 && entry < kPageStartHistorySize) pageRecord.pageStartHistory[entry] = pos;
  pageRecord.pageStartPos = pos;
  pageRecord.pageBackgroundFileName = scene.backgroundFileName;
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

// Only the record changes at once; readPos stays as it is until the loop takes the request.
void RestartReading() {
  StartPageRecord();
  reading.restartPage = 1;
}

void ResetPageRecord() {
  // ClearPageHistory starts at entry 1, so entry 0 is cleared here.
  pageRecord.pageStartHistory[0] = 0;
  StartPageRecord();
  pageRecord.pageBackgroundFileName.Set(" ");
}

const CharCell& CellAt(int32_t pos) {
  // Static, so the returned reference stays valid after the call.
  static const CharCell kNoCell = {{0, 0, 0}};
  if (pos < 1 || pos >= loadedScript.cellCount || pos > kScriptCells) return kNoCell;
  return ScriptBuffer[pos];
}

bool AtEndOfText() {
  // The bounds are tested first, since outside them CellAt gives an empty cell, not an end mark.
  return reading.readPos < 1 || reading.readPos >= loadedScript.cellCount ||
         IsEndMark(CellAt(reading.readPos));
}

void (*readingObserver)(ReadingEvent event) = nullptr;

void ReportReading(ReadingEvent event) {
  if (readingObserver != nullptr) readingObserver(event);
}
