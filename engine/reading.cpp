// The main reading loop: walks the script cell by cell from readPos, lays the text out in
// vertical columns of 20 rows, 16 columns a page from right to left, runs commands and
// ruby, waits where the script says, ends and turns pages, and acts on the requests the
// menus and commands leave (a saved game to restore, a restart of the loaded script).
// Entered once from start-up; the program ends from inside it.
//
// The loop is a small machine whose steps are the labelled steps of the reading: each
// step does its work and names the step that follows.
#include "engine/reading.h"

#include "commands/command.h"
#include "engine/glyph.h"
#include "engine/ruby.h"
#include "engine/scene.h"
#include "engine/startup.h"
#include "engine/waits.h"
#include "menus/menus.h"
#include "platform/kit.h"

int32_t readPos;
int32_t penX, penY;
int32_t pendingLoadSlot;
int32_t restartPage;
PageRecord pageRecord;

void ResetReadingState() {
  readPos = 1;
  penX = kFirstColumnX;
  penY = kFirstRowY;
  pendingLoadSlot = 0;
  restartPage = 0;
  ResetPageRecord();
}

void RecordPageStart(int32_t pos) {
  pageRecord.pageCount += 1;
  int32_t entry = pageRecord.pageCount;
  if (entry >= 1 && entry < kPageStartHistorySize) pageRecord.pageStartHistory[entry] = pos;
  pageRecord.pageStartPos = pos;
  pageRecord.pageBackgroundFileName = backgroundFileName;
}

void ClearPageHistory() {
  for (int32_t i = 1; i < kPageStartHistorySize; ++i) pageRecord.pageStartHistory[i] = 0;
}

void StartPageRecord() {
  ClearPageHistory();
  pageRecord.pageCount = 1;
  pageRecord.pageStartPos = 1;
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

namespace {


enum class Step {
  kNewPage,     // A
  kTop,         // B
  kNewColumn,   // C
  kNewRow,      // D
  kExamine,     // E
  kNextRow,     // F
  kAfterWait,   // G
  kNextColumn,  // H
  kPageEnd,     // I
};

bool LoadRequested() { return pendingLoadSlot >= 1 && pendingLoadSlot <= 3; }
bool RequestPending() { return LoadRequested() || restartPage == 1; }


// The restart that chaining or the return to the title asked for; they have already
// loaded the script, cleared the text and shown their screen.
bool TakeRestart() {
  if (restartPage != 1) return false;
  restartPage = 0;
  readPos = 1;
  return true;
}

void RunScriptCommand() {
  RunCommand();
  readPos += kCommandCells;
}

// "{", two ruby cells and a closing cell; the base character follows at the same pen
// position. Ruby never starts on row 20: the whole group moves to the next column.
Step ReadRuby() {
  if (penY == kLastRowY) return Step::kNextColumn;
  readPos += 1;
  PrepareRuby();
  readPos += 3;
  rubyPending = 1;
  return Step::kExamine;
}

// A character on row 20 stays for the next column unless it is closing punctuation.
Step ReadCharacter(const CharCell& cell) {
  if (penY < kLastRowY || HangsOnLastRow(cell)) {
    DrawGlyph(penX, penY);
    readPos += 1;
  }
  return Step::kNextRow;
}

Step ReadCell(const CharCell& cell) {
  if (AtEndOfText()) return Step::kNextRow;
  if (IsCommand(cell)) {
    RunScriptCommand();
    return Step::kExamine;
  }
  if (IsPageMark(cell)) {
    PageWait();
    return Step::kAfterWait;
  }
  if (IsClickMark(cell)) {
    ClickWait();
    return Step::kAfterWait;
  }
  if (cell.IsCrLf()) {
    readPos += 1;
    return Step::kNextColumn;
  }
  if (IsNoOpMark(cell)) {
    readPos += 1;
    return Step::kExamine;
  }
  if (IsPauseMark(cell)) {
    Delay(500);
    readPos += 1;
    return Step::kExamine;
  }
  if (IsRubyOpen(cell)) return ReadRuby();
  return ReadCharacter(cell);
}

Step NewPage() {
  PumpMessages();
  return Step::kTop;
}

Step Top() {
  if (LoadRequested()) {
    RestoreSavedGame(pendingLoadSlot);
    pendingLoadSlot = 0;
  }
  charCounter = 0;
  penX = kFirstColumnX;
  ReportReading(ReadingEvent::kPageBegins);
  return Step::kNewColumn;
}

Step NewColumn() {
  penY = kFirstRowY;
  return Step::kNewRow;
}

Step NewRow() {
  EndProgramIfClosed();
  if (PumpMessages() == -1) EndProgram();
  return Step::kExamine;
}

Step Examine() {
  if (LoadRequested()) return Step::kTop;
  EndProgramIfClosed();
  if (TakeRestart()) return Step::kTop;
  return ReadCell(CellAt(readPos));
}

Step NextRow() {
  penY += kRowStep;
  return penY <= kLastRowY ? Step::kNewRow : Step::kNextColumn;
}

Step AfterWait() {
  if (LoadRequested()) return Step::kTop;
  readPos += 1;
  return Step::kExamine;
}

Step NextColumn() {
  penX -= kColumnStep;
  return penX >= kLastColumnX ? Step::kNewColumn : Step::kPageEnd;
}

// The cells between a page end and the next page: commands, ▲ (a second page wait), ● and
// ★ are taken here, one CR LF is swallowed, anything else waits for the new page. Returns
// kNewPage when the page end goes on to its fade, or where a request or a restart leads.
Step ReadLeadingCells() {
  for (;;) {
    EndProgramIfClosed();
    const CharCell& cell = CellAt(readPos);
    if (AtEndOfText()) return Step::kNewPage;
    if (IsCommand(cell)) {
      RunScriptCommand();
      if (TakeRestart()) return Step::kTop;
    } else if (IsClickMark(cell)) {
      PageWait();
      if (RequestPending()) return Step::kExamine;
      readPos += 1;
    } else if (IsNoOpMark(cell)) {
      readPos += 1;
    } else if (IsPauseMark(cell)) {
      Delay(500);
      readPos += 1;
    } else if (cell.IsCrLf()) {
      readPos += 1;
      return Step::kNewPage;
    } else {
      return Step::kNewPage;
    }
  }
}

// The finished page waits, then the scene without text fades in over it.
Step PageEnd() {
  PageWait();
  if (RequestPending()) return Step::kExamine;
  Step next = ReadLeadingCells();
  if (next != Step::kNewPage) return next;
  FadeInDisplayScreen();
  ClearSurface(textLayer);
  return Step::kNewPage;
}

Step RunStep(Step step) {
  switch (step) {
    case Step::kNewPage: return NewPage();
    case Step::kTop: return Top();
    case Step::kNewColumn: return NewColumn();
    case Step::kNewRow: return NewRow();
    case Step::kExamine: return Examine();
    case Step::kNextRow: return NextRow();
    case Step::kAfterWait: return AfterWait();
    case Step::kNextColumn: return NextColumn();
    case Step::kPageEnd: return PageEnd();
  }
  return Step::kNewPage;
}

}  // namespace

bool AtEndOfText() {
  return readPos < 1 || readPos >= cellCount || IsEndMark(CellAt(readPos));
}

void (*readingObserver)(ReadingEvent event) = nullptr;

void ReportReading(ReadingEvent event) {
  if (readingObserver != nullptr) readingObserver(event);
}

void RunReadingLoop() {
  Step step = Step::kNewPage;
  for (;;) step = RunStep(step);
}
