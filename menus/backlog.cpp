// The backlog: earlier pages of the current script laid out again from the script buffer,
// in vertical writing over a darkened, blurred copy of the screen. The engine keeps no
// copy of the text: every page is laid out from where the page record says it began, glyph
// by glyph, commands skipped and ruby left out. Opened by the waits, the character loop and
// the system menu; it only reads the page record and readPos. Besides the mouse and the
// arrow keys, the gamepad pages with its shoulders and presses its buttons through a focus.
//
// Besides the specified screen, the reader may go back to the page shown (Backspace, Y, or
// the button "このページへ戻る" drawn where the backlog's picture shows nothing, for pages
// whose scene the page record knows) after the confirmation dialog, and hear its voices
// again (V, the left trigger). Going back leaves pendingPageReturn for the reading loop.
#include "engine/pacing.h"
#include "engine/page_scenes.h"
#include "engine/program_end.h"
#include "engine/read_aloud.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "engine/screenshots.h"
#include "engine/script.h"
#include "engine/vertical_forms.h"
#include "engine/voice_replay.h"
#include "menus/dialog.h"
#include "menus/menu_layout.h"
#include "menus/menu_steps.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

// The backlog's page grid: the reading page's columns, its rows 20 pixels higher.
constexpr int32_t kBacklogFirstRowY = kFirstRowY - 20, kBacklogLastRowY = kLastRowY - 20;

// What the backlog holds while it is open; its first values while it is closed.
struct Backlog {
  int32_t screen = -1;        // the page shown: the background and the laid-out text
  int32_t background = -1;    // the screen darkened and blurred, his_2_back.png over it
  int32_t screenBackup = -1;  // the screen at entry, given back at the exit
  int32_t cursor = 0;         // the cell being laid out
  int32_t page = 0;           // the page shown, 1 to pageCount - 1
  ScreenFocus focus;          // over the five buttons, moved by the D-pad and stick
  int32_t buttonFont = -1;    // the label of the button that goes back
};
Backlog backlog;

// The button that goes back to the page shown: at the right of the bottom bar, in the look
// of the settings page's buttons (a dark plate, a white label).
constexpr ScreenArea kGoBackButton{646, 566, 792, 594};

// ---- Drawing one cell -----------------------------------------------------------------

struct Offset {
  int32_t dx, dy;
};

// Where a vertical-form picture sits in a backlog cell, by GlyphPicture.
const Offset kPictureOffsets[kGlyphPictureCount] = {
    {0, 12}, {0, -5}, {0, 12}, {0, -8}, {1, 10}, {1, -7},  // 「 」 『 』 （ ）
    {0, 0},  {0, 0},                                        // ー ～
    {0, 2},  {0, 0},                                        // ―, the second ― of a pair
    {0, 2},                                                 // …
};

void DrawCellText(int32_t x, int32_t y, int32_t font, const CharCell& cell) {
  DrawTextWithFont(x, y, MakeColor(255, 255, 255), font, "%s", cell.text());
}

// Draws the cell at the cursor with its top-left corner at (x, y) on backlogScreen.
void DrawBacklogGlyph(int32_t x, int32_t y) {
  SetDrawTarget(backlog.screen);
  const CharCell& cell = CellAt(backlog.cursor);
  int32_t picture = GlyphPictureIndex(cell);
  if (IsSecondDashOfPair(backlog.cursor)) picture = kDash2;
  if (picture >= 0) {
    Offset at = kPictureOffsets[picture];
    DrawPicture(x + at.dx, y + at.dy, resources.glyphPictures[picture], kTransparent);
  } else if (IsSmallKana(cell)) {
    DrawCellText(x + 6, y - 3, resources.smallKanaFont, cell);
  } else if (IsCommaOrStop(cell)) {
    DrawCellText(x + 15, y - 15, resources.mainFont, cell);
  } else {
    DrawCellText(x, y, resources.mainFont, cell);
  }
}

// ---- Laying out a page ----------------------------------------------------------------

enum class Next { kSameRow, kNextRow, kNextColumn, kDone };

// Lays out the cell at the cursor in the cell (x, y) and says where the next one goes.
// The cursor never goes on past the loaded cells.
Next LayOutCell(int32_t x, int32_t y) {
  if (backlog.cursor >= loadedScript.cellCount) return Next::kDone;
  const CharCell& cell = CellAt(backlog.cursor);
  switch (KindOfCell(cell)) {
    case CellKind::kCommand:
      backlog.cursor += kCommandCells;
      return Next::kSameRow;
    case CellKind::kLineEnd:
      backlog.cursor += 1;
      return Next::kNextColumn;
    // ▲ △ ● ★: waits and pauses are not shown and do not end the page.
    case CellKind::kPageMark:
    case CellKind::kClickMark:
    case CellKind::kNoOp:
    case CellKind::kPause:
      backlog.cursor += 1;
      return Next::kSameRow;
    // "{", two ruby cells and a closing cell; the base character follows as usual.
    case CellKind::kRubyOpen:
      if (y == kBacklogLastRowY) return Next::kNextColumn;
      backlog.cursor += kRubyCells;
      return Next::kSameRow;
    case CellKind::kCharacter:
      break;
  }
  if (y == kBacklogLastRowY) {
    if (HangsOnLastRow(cell)) {
      DrawBacklogGlyph(x, y);
      backlog.cursor += 1;
    }
    return Next::kNextColumn;
  }
  DrawBacklogGlyph(x, y);
  backlog.cursor += 1;
  return Next::kNextRow;
}

// One row: the cells that take no room, then the one that does. The page ends once the
// cursor has passed the reading position, tested before each row.
Next LayOutRow(int32_t x, int32_t y) {
  if (backlog.cursor > reading.readPos) return Next::kDone;
  PumpOrEnd();  // the close button or a gone window ends the program even here
  Next next;
  do {
    EndProgramIfClosed();
    next = LayOutCell(x, y);
  } while (next == Next::kSameRow);
  return next;
}

void LayOutText() {
  for (int32_t x = kFirstColumnX; x >= kLastColumnX; x -= kColumnStep) {
    for (int32_t y = kBacklogFirstRowY; y <= kBacklogLastRowY; y += kRowStep) {
      Next next = LayOutRow(x, y);
      if (next == Next::kDone) return;
      if (next == Next::kNextColumn) break;
    }
  }
}

// The entry of pageStartHistory where the page shown began.
int32_t ShownEntry() { return backlog.page + 1; }

bool CanGoBack() { return FindPageScene(ShownEntry()) != nullptr; }

// Over the page on the back buffer, never into the page's surface: shown with the next
// present, and again whenever the page is drawn anew under the focus frame.
void DrawGoBackButton() {
  if (!CanGoBack()) return;
  if (backlog.buttonFont == -1) {
    backlog.buttonFont = CreateFont(nullptr, 16, 6, kFontEdged, -1, -1, 0, -1);
    NameFont(backlog.buttonFont, "button");
  }
  const ScreenArea& b = kGoBackButton;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 200);
  DrawBox(b.x1, b.y1, b.x2 + 1, b.y2 + 1, MakeColor(16, 16, 32), 1);
  SetBlendMode(kBlendAlpha, 255);
  DrawTextWithFont(b.x1 + 9, b.y1 + 6, MakeColor(255, 255, 255), backlog.buttonFont, "%s",
                   "このページへ戻る");
}

// Lays the page at the cursor out on backlogScreen and fades it in over the screen.
void ShowPage() {
  LayOutBacklogPage(backlog.cursor);
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 180; a += 30) DrawFadeStep(backlog.screen, a, kOpaque);
  DrawFadeStep(backlog.screen, 255, kOpaque);
  DrawGoBackButton();
  PumpMessages();
  WheelNotches(kReset);
}

// ---- Moving between pages ---------------------------------------------------------------

// kGoBackByKeys: asked by Backspace or Y, so that the question frames its answer at once.
enum class Move { kNone, kMoved, kClose, kGoBack, kGoBackByKeys };

int32_t HistoryEntry(int32_t entry) {
  if (entry < 1 || entry >= kPageStartHistorySize) return 0;
  return pageRecord.pageStartHistory[entry];
}

int32_t LastPage() { return pageRecord.pageCount - 1; }

Move GoBack(int32_t pages) {
  backlog.page = backlog.page - pages < 1 ? 1 : backlog.page - pages;
  return Move::kMoved;
}

// Buttons stop at the current page.
Move GoForward(int32_t pages) {
  backlog.page = backlog.page + pages > LastPage() ? LastPage() : backlog.page + pages;
  return Move::kMoved;
}

// One page newer; past the current page the backlog closes.
Move OneNewer() {
  backlog.page += 1;
  return backlog.page > LastPage() ? Move::kClose : Move::kMoved;
}

// The wheel and the arrow keys move one page; forward from the current page leaves.
Move ReadKeysAndWheel() {
  int32_t r = WheelStep();
  if (r > 0 || IsKeyDown(scan::kRight)) return GoBack(1);
  if (r < 0 || IsKeyDown(scan::kLeft)) return OneNewer();
  return Move::kNone;
}

constexpr int32_t kButtonCount = 5, kOnePageBack = 2;

// What reading aloud says of each button, by the pages it moves.
const char* ButtonText(int32_t, int32_t column) {
  switch (kBacklogButtons[column].pages) {
    case 5: return "5ページ先へ";
    case 1: return "1ページ先へ";
    case -1: return "1ページ前へ";
    case -5: return "5ページ前へ";
    default: return "閉じる";
  }
}

Move Press(const BacklogButton& b) {
  if (b.pages == 0) return Move::kClose;
  return b.pages > 0 ? GoForward(b.pages) : GoBack(-b.pages);
}

Move ReadButtons() {
  if ((MouseButtons() & kMouseLeft) == 0) return Move::kNone;
  if (CanGoBack() && PointerIn(kGoBackButton)) return Move::kGoBack;
  for (const BacklogButton& b : kBacklogButtons) {
    if (PointerIn(b.area)) return Press(b);
  }
  return Move::kNone;
}

bool CloseHeld() {
  return MouseButtons() == kMouseRight || IsKeyDown(scan::kUp) || IsKeyDown(scan::kDown) ||
         IsKeyDown(scan::kEscape) || (PadButtons() & pad::kB) != 0;
}

// The gamepad's shoulders page like the arrow keys; the D-pad and the left stick move the
// focus over the buttons, which Return, Space or A press. The arrow keys keep their pages.
// The keys that close the backlog close it on their presses too, which stay taken when
// the key is let go before the test of the held keys looks.
Move ReadPadKeys() {
  uint32_t presses = ReadFocusKeys(&backlog.focus, &kButtonCount, 1, kPadMoves);
  if (presses & (kKeyBack | kArrowUp | kArrowDown)) return Move::kClose;
  if (presses & kKeyOlder) return GoBack(1);
  if (presses & kKeyNewer) return OneNewer();
  if (presses & kKeyPress) return Press(kBacklogButtons[backlog.focus.column]);
  if (presses & kKeyGoBack) return Move::kGoBackByKeys;
  if (presses & kKeyVoice) {
    if (const PageScene* shown = FindPageScene(ShownEntry())) StartVoiceReplay(*shown, false);
  }
  return Move::kNone;
}

// The page shown again with the frame over the focused button, while the reader uses keys.
void ShowFocus() {
  if (!FocusChanged(backlog.focus)) return;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, backlog.screen, kOpaque);
  DrawGoBackButton();
  if (backlog.focus.shown) {
    DrawFocusFrame(ShownBacklogButton(kBacklogButtons[backlog.focus.column]));
  }
  NoteFocusDrawn(&backlog.focus);
}

// One pass over the reader's input, while the window is active.
Move ReadInput() {
  Move move = ReadKeysAndWheel();
  if (move == Move::kClose) return move;
  if (move == Move::kNone) move = ReadPadKeys();
  if (move == Move::kClose) return move;
  PumpMessages();
  Move button = ReadButtons();
  if (button != Move::kNone) move = button;
  if (move == Move::kClose || CloseHeld()) return Move::kClose;
  return move;
}

// The reader asked to go back to the page shown: after はい the reading loop is asked to;
// after いいえ the backlog stays as it was.
bool AskToGoBack(bool byKeys) {
  if (!CanGoBack()) return false;
  if (backlog.focus.shown) {
    backlog.focus.shown = false;
    ShowFocus();
  }
  OpenNextScreenByKeys(byKeys);
  if (AskConfirmation("このページまで戻りますか？") != 1) return false;
  reading.pendingPageReturn = ShownEntry();
  return true;
}

// Shows pages until the reader leaves (false) or goes back to a page (true); the close
// button waits for the caller.
bool BrowsePages() {
  for (;;) {
    PumpOrEnd();
    ShowFocus();
    PumpAndFlip();
    ContinueVoiceReplay();
    if (!IsWindowActive()) continue;
    OfferScreenshotKey();
    Move move = ReadInput();
    bool goBack = move == Move::kGoBack || move == Move::kGoBackByKeys;
    if (goBack && AskToGoBack(move == Move::kGoBackByKeys)) return true;
    if (move == Move::kNone || goBack) continue;
    PumpMessages();
    StopVoiceReplay();
    if (move == Move::kClose) return false;
    backlog.cursor = HistoryEntry(backlog.page + 1);
    ShowPage();
    NoteFocusErased(&backlog.focus);
  }
}

// ---- Opening and leaving --------------------------------------------------------------

// 40 steps over the backlog and a full one give the screen back as it was.
void Leave() {
  backlog.focus.shown = false;
  ShowFocus();
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 195; a += 5) DrawFadeStep(backlog.screenBackup, a, kOpaque);
  DrawFadeStep(backlog.screenBackup, 255, kOpaque);
  WheelStep();
  ReleaseBacklog();
}

}  // namespace

void PrepareBacklog() {
  backlog.screen = MakeSurface(kScreenWidth, kScreenHeight, 1);
  backlog.screenBackup = MakePicture(kScreenWidth, kScreenHeight);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, backlog.screenBackup, 0);
  backlog.background = MakeSurface(kScreenWidth, kScreenHeight, 1);
  DrawDimmedBlur(backlog.background, backlog.screenBackup, 100, 100, 100);
  DrawPicture(0, 0, resources.backlogBackPicture, kTransparent);
}

void LayOutBacklogPage(int32_t start) {
  backlog.cursor = start;
  PumpMessages();
  SetDrawTarget(backlog.screen);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, backlog.background, kOpaque);
  LayOutText();
}

void ReleaseBacklog() {
  DeleteFont(backlog.buttonFont);
  backlog.buttonFont = -1;
  DeletePicture(backlog.background);
  DeletePicture(backlog.screenBackup);
  DeletePicture(backlog.screen);
  backlog.background = backlog.screenBackup = backlog.screen = -1;
}

void ResetBacklog() { backlog = Backlog{}; }

void ShowBacklog() {
  SpeakScreenText("バックログ");
  StartFocus(&backlog.focus, 0, kOnePageBack, ButtonText);
  backlog.cursor = HistoryEntry(pageRecord.pageCount);
  backlog.page = LastPage();
  PrepareBacklog();
  ShowPage();
  ScreenOpened();
  // Going back leaves the backlog on the screen: the restore fades to black from it.
  if (BrowsePages()) {
    ReleaseBacklog();
    return;
  }
  Leave();
}
