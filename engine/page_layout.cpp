// The reading loop's layout without drawing (page_layout.h): the rows a character takes,
// the columns that line ends and row 20 begin, ruby that never starts on row 20, and the
// cells between two pages.
#include "engine/page_layout.h"

namespace {

void NextColumn(LayoutWalk* w) {
  w->column += 1;
  w->row = 1;
}

// A character takes a row; on row 20 only closing punctuation does, any other waits for
// the next column.
Laid TakeCharacter(LayoutWalk* w) {
  if (w->row == kRowsPerColumn && !HangsOnLastRow(w->Cell(w->pos))) {
    NextColumn(w);
    return Laid{};
  }
  Laid laid{Laid::kCharacter, w->pos, w->row, w->column};
  w->pos += 1;
  if (++w->row > kRowsPerColumn) NextColumn(w);
  return laid;
}

}  // namespace

const CharCell& LayoutWalk::Cell(int32_t at) const {
  static const CharCell kNoCell = {{0, 0, 0}};
  return at >= 1 && at < count ? cells[at] : kNoCell;
}

Laid TakeLayoutCell(LayoutWalk* w) {
  switch (KindOfCell(w->Cell(w->pos))) {
    case CellKind::kCommand:
      w->pos += kCommandCells;
      break;
    case CellKind::kPageMark:
    case CellKind::kClickMark:
    case CellKind::kNoOp:
    case CellKind::kPause:
      w->pos += 1;
      break;
    case CellKind::kLineEnd:
      w->pos += 1;
      NextColumn(w);
      break;
    case CellKind::kRubyOpen:
      // Ruby never starts on row 20: the whole group moves to the next column.
      if (w->row == kRowsPerColumn) {
        NextColumn(w);
        break;
      }
      w->pos += kRubyCells;
      return Laid{Laid::kRuby, w->pos - kRubyCells};
    case CellKind::kCharacter:
      return TakeCharacter(w);
  }
  return Laid{};
}

bool BeginNextPage(LayoutWalk* w, int32_t end) {
  while (w->pos < end) {
    const CharCell& cell = w->Cell(w->pos);
    if (IsCommand(cell)) {
      w->pos += kCommandCells;
    } else if (IsClickMark(cell) || IsNoOpMark(cell) || IsPauseMark(cell)) {
      w->pos += 1;
    } else {
      if (cell.IsCrLf()) w->pos += 1;
      w->column = 1;
      w->row = 1;
      return true;
    }
  }
  return false;
}
