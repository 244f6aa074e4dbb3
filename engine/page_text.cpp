// The page's text for the clipboard and for reading aloud (page_text.h): the reading loop's
// layout walked again over the script's cells (engine/page_layout.h), without drawing. Every
// drawn character is kept as the script has it (the reader's own characters, never the
// pictures of vertical forms), each column becomes one line, and ruby readings follow
// their characters in brackets as plain-text Japanese writes them.
#include "engine/page_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/page_layout.h"
#include "engine/reading_state.h"
#include "engine/script.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kRubyReadingCells = 2;

// The CP932 bytes of the ruby's brackets, and of the bar before characters that the
// brackets alone would not tell apart from the text before them.
constexpr char kReadingOpen[] = "\x81\x73";   // 《
constexpr char kReadingClose[] = "\x81\x74";  // 》
constexpr char kReadingStart[] = "\x81\x62";  // ｜

// A drawn character and the reading its ruby gave it (empty: none).
struct Placed {
  std::string character;
  std::string reading;
};
using Column = std::vector<Placed>;

// Control bytes are drawn as nothing; they have no place in copied text.
bool IsControlCell(const CharCell& cell) { return cell.bytes[0] < 0x20 || cell.bytes[0] == 0x7F; }

// What ruby in brackets takes as its characters without the bar: a run of kanji, with
// 仝 々 〆 〇 and ヶ among them.
bool IsKanji(const std::string& c) {
  if (c.size() != 2) return false;
  unsigned char b0 = static_cast<unsigned char>(c[0]), b1 = static_cast<unsigned char>(c[1]);
  if (b0 == 0x81) return b1 >= 0x57 && b1 <= 0x5A;
  if (b0 == 0x83) return b1 == 0x96;
  if (b0 == 0x88) return b1 >= 0x9F;
  return (b0 >= 0x89 && b0 <= 0x9F) || (b0 >= 0xE0 && b0 <= 0xEA) || b0 == 0xED ||
         b0 == 0xEE || (b0 >= 0xFA && b0 <= 0xFC);
}

// Characters with readings, one after another, share one pair of brackets: 美月《みづき》.
// The bar goes before them when they are not all kanji or follow a kanji.
std::string ColumnText(const Column& column) {
  std::string text;
  for (size_t i = 0; i < column.size();) {
    if (column[i].reading.empty()) {
      text += column[i++].character;
      continue;
    }
    bool marked = i > 0 && IsKanji(column[i - 1].character);
    std::string characters, reading;
    for (; i < column.size() && !column[i].reading.empty(); ++i) {
      marked = marked || !IsKanji(column[i].character);
      characters += column[i].character;
      reading += column[i].reading;
    }
    if (marked) text += kReadingStart;
    text += characters + kReadingOpen + reading + kReadingClose;
  }
  return text;
}

// The two reading cells but "*" (the emphasis mark, or nothing in the second cell).
std::string RubyReading(int32_t pos) {
  std::string reading;
  for (int32_t i = 0; i < kRubyReadingCells; ++i) {
    const CharCell& cell = CellAt(pos + i);
    if (cell.bytes[0] != '*' && !IsControlCell(cell)) reading += cell.text();
  }
  return reading;
}

// The columns of the page being walked, and the ruby waiting for the next character
// placed (on this page or, when its character moved on, the next).
struct PageColumns {
  std::vector<Column> columns = std::vector<Column>(1);
  std::string pendingReading;
};

// A placed character goes into its column with the ruby waiting for it; a control byte
// takes its row and shows nothing.
void Keep(PageColumns* page, const Laid& laid) {
  if (laid.kind == Laid::kRuby) page->pendingReading = RubyReading(laid.at + 1);
  if (laid.kind != Laid::kCharacter) return;
  if (page->columns.size() < static_cast<size_t>(laid.column)) page->columns.resize(laid.column);
  const CharCell& cell = CellAt(laid.at);
  if (!IsControlCell(cell)) page->columns.back().push_back({cell.text(), page->pendingReading});
  page->pendingReading.clear();
}

// A ruby group right before the page's first character belongs to it.
int32_t FirstCellOfPage(int32_t start) {
  int32_t group = start - kRubyCells;
  return group >= 1 && IsRubyOpen(CellAt(group)) ? group : start;
}

// A command that chains to another script ("txt" in its kind's cells): the text read from
// this script ends there.
bool IsChainCommand(int32_t pos) {
  constexpr int32_t kKindOffset = 10;
  const char kChainKind[] = "txt";
  for (int32_t i = 0; i < 3; ++i) {
    if (CellAt(pos + kKindOffset + i).bytes[0] != static_cast<unsigned char>(kChainKind[i])) {
      return false;
    }
  }
  return true;
}

// A walk that goes on from a place of the page: its cell, and the row and the column its
// pen is on.
LayoutWalk WalkFrom(const PagePlace& place) {
  LayoutWalk w{ScriptBuffer, loadedScript.cellCount};
  w.pos = place.pos;
  w.row = (place.penY - kFirstRowY) / kRowStep + 1;
  w.column = (kFirstColumnX - place.penX) / kColumnStep + 1;
  return w;
}

LayoutWalk WalkFromPen() { return WalkFrom(PenPlace()); }

}  // namespace

bool PageTextRemains() {
  if (reading.penX < kLastColumnX) return false;  // the page has ended
  LayoutWalk w = WalkFromPen();
  while (!w.PageFull() && w.pos < w.count) {
    const CharCell& cell = w.Cell(w.pos);
    if (IsEndMark(cell) || (IsCommand(cell) && IsChainCommand(w.pos))) return false;
    if (TakeLayoutCell(&w).kind == Laid::kCharacter) return true;
  }
  return false;
}

std::string PageText(int32_t start, int32_t end, bool betweenPages) {
  LayoutWalk w{ScriptBuffer, loadedScript.cellCount};
  w.pos = FirstCellOfPage(start);
  const int32_t limit = std::min(end, loadedScript.cellCount);
  PageColumns page;
  for (;;) {
    if (w.PageFull()) {
      // Between pages the cells may end before the next page begins.
      if (!BeginNextPage(&w, betweenPages ? limit : INT32_MAX)) break;
      page.columns.assign(1, Column());
    }
    if (w.pos >= limit || IsEndMark(CellAt(w.pos))) break;
    Keep(&page, TakeLayoutCell(&w));
  }
  std::vector<Column>& columns = page.columns;
  while (columns.size() > 1 && columns.back().empty()) columns.pop_back();
  std::string text;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) text += '\n';
    text += ColumnText(columns[i]);
  }
  return text;
}

void CopyPageText(int32_t end) {
  bool betweenPages = reading.penX < kLastColumnX;
  std::string text = PageText(pageRecord.pageStartPos, end, betweenPages);
  if (!text.empty()) CopyTextToClipboard(text.c_str());
}

// A ruby's reading is what a speech engine without a dictionary of kanji reads right.
std::string SpokenText(const PagePlace& from, int32_t* end) {
  LayoutWalk w = WalkFrom(from);
  w.pos = FirstCellOfPage(from.pos);
  std::string text, pendingReading;
  while (!w.PageFull() && w.pos < w.count) {
    const CharCell& cell = w.Cell(w.pos);
    if (IsEndMark(cell) || IsClickMark(cell) || IsPageMark(cell)) break;
    if (IsCommand(cell) && IsChainCommand(w.pos)) break;
    if (cell.IsCrLf() && !text.empty()) text += '\n';
    Laid laid = TakeLayoutCell(&w);
    if (laid.kind == Laid::kRuby) pendingReading = RubyReading(laid.at + 1);
    if (laid.kind != Laid::kCharacter) continue;
    if (!IsControlCell(CellAt(laid.at))) {
      text += pendingReading.empty() ? std::string(CellAt(laid.at).text()) : pendingReading;
    }
    pendingReading.clear();
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  *end = w.pos;
  return text;
}
