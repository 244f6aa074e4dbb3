// Vertical glyph placement: one script character into its cell of the page, on the back
// buffer (where the reader sees the page grow) and on textLayer (which keeps the page's
// text for the screen effects). Called by the reading loop for every drawn character.
//
// Vertical writing is made of upright glyphs: brackets, dashes, the ellipsis, the long
// vowel mark and the wave dash are pictures of their vertical forms; small kana, 、 and 。
// sit towards the upper right of the cell; everything else is upright in the cell.
// DrawGlyph also paces the text, records where pages begin, and lets the reader hide the
// text, open the system menu or the backlog while text is drawn.
#include "reading/glyph.h"

#include <algorithm>

#include "engine/config.h"
#include "engine/pacing.h"
#include "engine/player_settings.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen_keys.h"
#include "engine/vertical_forms.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "reading/finishing_input.h"
#include "reading/over_reading.h"
#include "reading/reader_keys.h"
#include "reading/skip_mode.h"
#include "reading/waits.h"

GlyphState glyphState;

void ResetGlyphState() { glyphState = {}; }

namespace {

constexpr unsigned char kSymbolLead = 0x81;  // first byte of the punctuation and symbols
constexpr int32_t kRow19Y = kLastRowY - kRowStep;  // the row that always ends the strip

uint32_t White() { return MakeColor(255, 255, 255); }

bool IsIdeographicSpace(const CharCell& cell) { return cell.Is(kSymbolLead, 0x40); }
bool IsWaitMarker(const CharCell& cell) {
  return cell.Is(kSymbolLead, 0xA2) || cell.Is(kSymbolLead, 0xA3);
}

// The first cell of a page records where the page began, for the backlog and saved games.
// Returns whether this is that cell.
bool RecordPageStartAtFirstCell() {
  if (reading.penX != kFirstColumnX || reading.penY != kFirstRowY) return false;
  RecordPageStart(reading.readPos);
  return true;
}

// The second ― of a pair is the lower half of one long dash, drawn 4 pixels higher.
void DrawPictureGlyph(int32_t x, int32_t y, const GlyphPictureForm& form) {
  int32_t picture = resources.glyphPictures[form.picture];
  int32_t dy = form.dy;
  if (form.picture == kDash && CellAt(reading.readPos - 1).Is(kSymbolLead, form.secondByte)) {
    picture = resources.glyphPictures[kDash2];
    dy = -2;
  }
  SetDrawTarget(kBackBuffer);
  DrawTextBack(x, y);
  DrawPicture(x + form.dx, y + dy, picture, kTransparent);
  SetDrawTarget(scene.textLayer);
  DrawPicture(x + form.dx, y + dy, picture, kTransparent);
}

void DrawSmallKana(int32_t x, int32_t y, const CharCell& cell) {
  SetDrawTarget(scene.textLayer);
  DrawTextWithFont(x + 14, y - 1, White(), resources.smallKanaFont, "%s", cell.text());
  DrawTextBack(x, y);
  SetDrawTarget(kBackBuffer);
  DrawTextWithFont(x + 14, y - 1, White(), resources.smallKanaFont, "%s", cell.text());
}

// The back-buffer copy goes through a 50x50 scratch surface and is cut to the 40x40 cell,
// so a large glyph never spills into the neighbouring cells.
void DrawThroughScratch(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t scratch,
                        const CharCell& cell) {
  SetDrawTarget(scene.textLayer);
  DrawTextWithFont(x + dx, y + dy, White(), resources.mainFont, "%s", cell.text());
  SetDrawTarget(scratch);
  DrawTextWithFont(dx, dy, White(), resources.mainFont, "%s", cell.text());
  DrawTextBack(x, y);
  SetDrawTarget(kBackBuffer);
}

void DrawCommaOrStop(int32_t x, int32_t y, const CharCell& cell) {
  DrawThroughScratch(x, y, 26, -13, resources.glyphScratchA, cell);
  DrawPictureRect(x, y, 0, 0, 40, 40, resources.glyphScratchA, kTransparent, 0);
}

void DrawUpright(int32_t x, int32_t y, const CharCell& cell) {
  DrawThroughScratch(x, y, 10, 2, resources.glyphScratchB, cell);
  SetBlendMode(kBlendAlpha, 255);
  DrawPictureRect(x, y, 0, 0, 40, 40, resources.glyphScratchB, kTransparent, 0);
}

void DrawCell(int32_t x, int32_t y, const CharCell& cell) {
  if (const GlyphPictureForm* form = FindPictureForm(cell)) {
    DrawPictureGlyph(x, y, *form);
  } else if (IsSmallKana(cell)) {
    DrawSmallKana(x, y, cell);
  } else if (IsCommaOrStop(cell)) {
    DrawCommaOrStop(x, y, cell);
  } else if (IsIdeographicSpace(cell)) {
    DrawTextBack(x, y);
  } else {
    DrawUpright(x, y, cell);
  }
}

void DrawPendingRuby(int32_t x, int32_t y) {
  if (glyphState.rubyPending == 1) {
    SetDrawTarget(kBackBuffer);
    DrawPicture(x + 36, y + 1, resources.rubySurface, kTransparent);
    SetDrawTarget(scene.textLayer);
    DrawPicture(x + 36, y + 1, resources.rubySurface, kTransparent);
  }
  glyphState.rubyPending = 0;
}

// A flip every textSpeed characters, none while a Shift key is held, while skipping or
// once a click has asked for the rest of the text up to the next wait.
void PaceText() {
  if (ShiftHeld()) return;
  if (readingModes.finishingPage || Skipping()) return;
  if (glyphState.charCounter >= readerConfig.textSpeed) {
    PumpAndFlip();
    glyphState.charCounter = 0;
  }
  glyphState.charCounter += 1;
}

// While text is drawn the reader may hide it (the right button, Up or B), open the system
// menu (the left edge, Escape or Start), the backlog (the wheel turned away or X) or the
// help page (F1 or Back), switch the reading modes, copy the page or finish it.
void OfferReaderInput() {
  HideTextOnRequest();
  OfferSystemMenu();
  OfferReaderKeys(reading.readPos + 1);  // the character at readPos is drawn
  bool backlogByPad = (PadButtonsFor(pad::kX) & pad::kX) != 0;
  if (backlogByPad) OpenNextScreenByKeys();
  if (WheelStep() > 0 || backlogByPad) OpenOverReading(ShowBacklog);
  OfferFinishingInput();
}

// A character ends its line when CR LF follows it, directly or after △ or ▲.
bool EndsLine() {
  const CharCell& next = CellAt(reading.readPos + 1);
  return next.IsCrLf() || (IsWaitMarker(next) && CellAt(reading.readPos + 2).IsCrLf());
}

}  // namespace

void TakeTextBackOpacity() {
  glyphState.textBackAlpha = std::min(255, playerSettings.textBackOpacity * 256 / 100);
}

// Draws the cell at readPos with its top-left corner at (x, y).
void DrawGlyph(int32_t x, int32_t y) {
  ClearSurface(resources.glyphScratchA);
  ClearSurface(resources.glyphScratchB);
  NoteCharacterDrawn(RecordPageStartAtFirstCell());
  DrawCell(x, y, CellAt(reading.readPos));
  DrawPendingRuby(x, y);
  if (readerConfig.textSpeed >= 30) return;
  PaceText();
  OfferReaderInput();
}

// The translucent strip behind a character: the top piece on row 1, the bottom piece where
// a line ends and on row 19, nothing on row 20. Leaves the back buffer as target and blend
// mode (1, 255) when the strip is shown.
void DrawTextBack(int32_t x, int32_t y) {
  if (scene.textBackVisible != 1) return;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, glyphState.textBackAlpha);
  if (y == kFirstRowY) {
    DrawPicture(x, 20, resources.textBackTopPicture, kTransparent);
  } else if (y == kRow19Y) {
    DrawPicture(x, kRow19Y, resources.textBackBottom2Picture, kTransparent);
  } else if (y < kLastRowY) {
    DrawPicture(x, y, EndsLine() ? resources.textBackBottomPicture : resources.textBackPicture,
                kTransparent);
  }
  SetBlendMode(kBlendAlpha, 255);
}
