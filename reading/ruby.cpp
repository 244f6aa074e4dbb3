// Ruby: the reading aids printed beside a character in vertical text. The reading loop
// meets "{", steps over it and calls PrepareRuby with readPos at the first of the two ruby
// cells; the ruby is rendered into rubySurface, which the next DrawGlyph draws to the
// right of its character. "*" as the first ruby cell draws an emphasis mark instead.
#include "reading/ruby.h"

#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/vertical_forms.h"
#include "reading/glyph.h"
#include "platform/kit.h"

namespace {

const char kLargeComma[] = "、";                     // in resources.mainFont: the emphasis mark
constexpr double kQuarterTurn = 1.5707963267948966;  // radians, clockwise

uint32_t White() { return MakeColor(255, 255, 255); }

bool IsEmphasisMark(const CharCell& cell) { return cell.bytes[0] == '*'; }
bool IsComma(const CharCell& cell) { return cell.Is(0x81, 0x41); }

// Brackets and dashes are turned a quarter clockwise for vertical writing: the character
// is rendered into glyphScratchA, its 29x29 top-left square is turned about its centre,
// which lands on the left edge of rubySurface, so only the turned right half shows.
void DrawTurned(int32_t i, const CharCell& cell) {
  ClearSurface(resources.glyphScratchA);
  DrawTextWithFont(0, 0, White(), resources.rubyFont, "%s", cell.text());
  int32_t square = MakeSubPicture(0, 0, 29, 29, resources.glyphScratchA);
  SetDrawTarget(resources.rubySurface);
  DrawPictureRotated(0, 15 * i + 13, 1.0, kQuarterTurn, square, kTransparent, 0);
  DeletePicture(square);
}

// The ruby character i (0 or 1) of the two stacked in one row's height.
void DrawRubyCell(int32_t i, const CharCell& cell) {
  if (IsEmphasisMark(cell)) {
    if (i != 0) return;
    SetDrawTarget(resources.rubySurface);
    DrawTextWithFont(1, -3, White(), resources.mainFont, "%s", kLargeComma);
  } else if (GlyphPictureIndex(cell) >= 0) {
    DrawTurned(i, cell);
  } else if (IsSmallKana(cell)) {
    SetDrawTarget(resources.rubySurface);
    DrawTextWithFont(3, 14 * i - 2, White(), resources.rubyFont, "%s", cell.text());
  } else if (IsComma(cell)) {
    SetDrawTarget(resources.rubySurface);
    DrawTextWithFont(3, 13 * i, White(), resources.rubyFont, "%s", cell.text());
  } else {
    SetDrawTarget(resources.rubySurface);
    DrawTextWithFont(0, 13 * i, White(), resources.rubyFont, "%s", cell.text());
  }
}

}  // namespace

// Renders the cells at readPos and readPos + 1 into rubySurface; readPos does not move.
// Leaves rubySurface as draw target.
void PrepareRuby() {
  ClearSurface(resources.glyphScratchA);
  ClearSurface(resources.rubySurface);
  DrawRubyCell(0, CellAt(reading.readPos));
  DrawRubyCell(1, CellAt(reading.readPos + 1));
  glyphState.rubyPending = 1;
}
