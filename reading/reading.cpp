// The main reading loop: walks the script cell by cell from readPos, lays the text out in
// vertical columns of 20 rows, 16 columns a page from right to left, runs commands and
// ruby, waits where the script says, ends and turns pages, and acts on the requests the
// menus and commands leave (a saved game to restore, a restart of the loaded script).
// Entered once from start-up; the program ends from inside it.
//
// The loop is a small machine of named steps (Step): each step does its work and names the
// step that follows.
#include "reading/reading.h"

#include "commands/command.h"
#include "engine/pacing.h"
#include "engine/page_scenes.h"
#include "engine/program_end.h"
#include "engine/read_marks.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/scene.h"
#include "reading/glyph.h"
#include "reading/page_copy.h"
#include "reading/read_aloud.h"
#include "reading/ruby.h"
#include "reading/waits.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

// The steps, in the order a page is read: begin a page, go to its top, begin a column,
// begin a row, look at the cell under the pen, go down a row, go on after a wait, go left
// a column, end the page.
enum class Step {
  kNewPage,
  kTop,
  kNewColumn,
  kNewRow,
  kExamine,
  kNextRow,
  kAfterWait,
  kNextColumn,
  kPageEnd,
};

// The restart that chaining or the return to the title asked for; they have already
// loaded the script, cleared the text and shown their screen.
bool TakeRestart() {
  if (reading.restartPage != 1) return false;
  reading.restartPage = 0;
  reading.readPos = 1;
  return true;
}

void RunScriptCommand() {
  RunCommand();
  reading.readPos += kCommandCells;
}

// "{", two ruby cells and a closing cell; the base character follows at the same pen
// position. Ruby never starts on row 20: the whole group moves to the next column.
Step ReadRuby() {
  if (reading.penY == kLastRowY) return Step::kNextColumn;
  reading.readPos += 1;
  PrepareRuby();
  reading.readPos += kRubyCells - 1;
  glyphState.rubyPending = 1;
  return Step::kExamine;
}

// A character on row 20 stays for the next column unless it is closing punctuation.
Step ReadCharacter(const CharCell& cell) {
  if (reading.penY < kLastRowY || HangsOnLastRow(cell)) {
    SpeakFromPen();
    DrawGlyph(reading.penX, reading.penY);
    reading.readPos += 1;
  }
  return Step::kNextRow;
}

// The end of the text also ends auto mode and skip: there is nothing left to read.
Step ReadCell(const CharCell& cell) {
  if (AtEndOfText()) {
    StopReadingModes();
    return Step::kNextRow;
  }
  switch (KindOfCell(cell)) {
    case CellKind::kCommand:
      RunScriptCommand();
      return Step::kExamine;
    case CellKind::kPageMark:
      PageWait();
      return Step::kAfterWait;
    case CellKind::kClickMark:
      ClickWait();
      return Step::kAfterWait;
    case CellKind::kLineEnd:
      reading.readPos += 1;
      return Step::kNextColumn;
    case CellKind::kNoOp:
      reading.readPos += 1;
      return Step::kExamine;
    case CellKind::kPause:
      Delay(500);
      reading.readPos += 1;
      return Step::kExamine;
    case CellKind::kRubyOpen:
      return ReadRuby();
    case CellKind::kCharacter:
      break;
  }
  return ReadCharacter(cell);
}

Step NewPage() {
  PumpReading();
  return Step::kTop;
}

// A page to go back to, or a saved game, is restored before the page begins.
void TakeRestoreRequest() {
  if (reading.pendingPageReturn >= 2) {
    int32_t entry = reading.pendingPageReturn;
    reading.pendingPageReturn = 0;
    ReturnToPage(entry);
  } else if (LoadRequested()) {
    RestoreSavedGame(reading.pendingLoadSlot);
    reading.pendingLoadSlot = 0;
  }
}

Step Top() {
  TakeRestoreRequest();
  NotePageBegins();
  ResetPageSpeech();
  glyphState.charCounter = 0;
  TakeTextBackOpacity();
  reading.penX = kFirstColumnX;
  ReportReading(ReadingEvent::kPageBegins);
  return Step::kNewColumn;
}

Step NewColumn() {
  reading.penY = kFirstRowY;
  return Step::kNewRow;
}

Step NewRow() {
  EndProgramIfClosed();
  if (PumpReading() == -1) EndProgram();
  return Step::kExamine;
}

Step Examine() {
  if (LoadRequested()) return Step::kTop;
  EndProgramIfClosed();
  if (TakeRestart()) return Step::kTop;
  CopyFinishedPage();
  return ReadCell(CellAt(reading.readPos));
}

Step NextRow() {
  reading.penY += kRowStep;
  return reading.penY <= kLastRowY ? Step::kNewRow : Step::kNextColumn;
}

Step AfterWait() {
  if (LoadRequested()) return Step::kTop;
  reading.readPos += 1;
  return Step::kExamine;
}

Step NextColumn() {
  reading.penX -= kColumnStep;
  return reading.penX >= kLastColumnX ? Step::kNewColumn : Step::kPageEnd;
}

// The cells between a page end and the next page: commands, ▲ (a second page wait), ● and
// ★ are taken here, one CR LF is swallowed, anything else waits for the new page. Returns
// kNewPage when the page end goes on to its fade, or where a request or a restart leads.
Step ReadLeadingCells() {
  for (;;) {
    EndProgramIfClosed();
    const CharCell& cell = CellAt(reading.readPos);
    if (AtEndOfText()) return Step::kNewPage;
    if (IsCommand(cell)) {
      RunScriptCommand();
      if (TakeRestart()) return Step::kTop;
    } else if (IsClickMark(cell)) {
      PageWait();
      if (RequestPending()) return Step::kExamine;
      reading.readPos += 1;
    } else if (IsNoOpMark(cell)) {
      reading.readPos += 1;
    } else if (IsPauseMark(cell)) {
      Delay(500);
      reading.readPos += 1;
    } else if (cell.IsCrLf()) {
      reading.readPos += 1;
      return Step::kNewPage;
    } else {
      return Step::kNewPage;
    }
  }
}

// The finished page waits (its text copied first when every page is to be), then the
// scene without text fades in over it. A page the reader passed (not one skip passed
// unread) is marked read; the marks are written after the new page's first drawing, where
// the kit's work goes on anyway.
Step PageEnd() {
  CopyFinishedPage();
  PageWait();
  if (RequestPending()) return Step::kExamine;
  if (!Skipping()) MarkCurrentPageRead();
  NotePageLeft();
  Step next = ReadLeadingCells();
  if (next != Step::kNewPage) return next;
  FadeInDisplayScreen();
  ClearSurface(scene.textLayer);
  WriteReadMarksWhenDue();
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

void RunReadingLoop() {
  Step step = Step::kNewPage;
  for (;;) step = RunStep(step);
}
