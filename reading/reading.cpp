// The main reading loop: walks the script cell by cell from readPos, lays the text out in
// vertical columns of 20 rows, 16 columns a page from right to left, runs commands and
// ruby, waits where the script says, ends and turns pages, and acts on the requests the
// menus and commands leave (a saved game to restore, a restart of the loaded script).
// Entered once from start-up; the program ends from inside it.
//
// The loop is a small machine whose steps are the labelled steps of the reading: each
// step does its work and names the step that follows.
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
#include "reading/ruby.h"
#include "reading/waits.h"
#include "menus/menus.h"
#include "platform/kit.h"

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
  readPos += kRubyCells - 1;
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

// The end of the text also ends auto mode and skip: there is nothing left to read.
Step ReadCell(const CharCell& cell) {
  if (AtEndOfText()) {
    StopReadingModes();
    return Step::kNextRow;
  }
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
  PumpReading();
  return Step::kTop;
}

// A page to go back to, or a saved game, is restored before the page begins.
void TakeRestoreRequest() {
  if (pendingPageReturn >= 2) {
    int32_t entry = pendingPageReturn;
    pendingPageReturn = 0;
    ReturnToPage(entry);
  } else if (LoadRequested()) {
    RestoreSavedGame(pendingLoadSlot);
    pendingLoadSlot = 0;
  }
}

Step Top() {
  TakeRestoreRequest();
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
  if (PumpReading() == -1) EndProgram();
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

// The finished page waits, then the scene without text fades in over it. A page the
// reader passed (not one skip passed unread) is marked read; the marks are written after
// the new page's first drawing, where the kit's work goes on anyway.
Step PageEnd() {
  PageWait();
  if (RequestPending()) return Step::kExamine;
  if (!Skipping()) MarkCurrentPageRead();
  NotePageLeft();
  Step next = ReadLeadingCells();
  if (next != Step::kNewPage) return next;
  FadeInDisplayScreen();
  ClearSurface(textLayer);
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
