// The page starts of a script (page_starts.h): the reading loop's layout walked over the
// script from cell 1 (engine/page_layout.h), each page's first character noted. Commands
// never move the reading, so the pages of a script fall where this walk puts them,
// wherever the reading came from: its start, a restore, or going back to a page.
#include "engine/page_starts.h"

#include "engine/page_layout.h"

std::vector<bool> PageStarts(const ScriptCells& script) {
  std::vector<bool> starts(static_cast<size_t>(script.count), false);
  if (script.count > 1) starts[1] = true;
  LayoutWalk w{script.cells.data(), script.count};
  while (w.pos < w.count && !IsEndMark(w.Cell(w.pos))) {
    Laid laid = TakeLayoutCell(&w);
    if (laid.kind == Laid::kCharacter && laid.column == 1 && laid.row == 1) {
      starts[static_cast<size_t>(laid.at)] = true;
    }
    if (w.PageFull()) BeginNextPage(&w, w.count);
  }
  return starts;
}
