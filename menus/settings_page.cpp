// The settings page of what the system menu's pictures do not hold: the click that
// finishes the page, auto mode's pace, skip of unread pages, and the music and voice
// levels. Opened by F2 from the waits and while text is drawn; it lies over a blurred copy
// of the screen and gives the screen back as it was when it closes. The settings are kept
// in player.txt (engine/base/player_settings.h), written when the page closes with a
// change; config.txt and the saved games are never touched here.
//
// Mouse: a click on a choice picks it, a click on 閉じる, outside the panel or the right
// button closes. Keys: Up and Down move the focus (a frame around the row), Left and
// Right change the row's value, Return or Space picks the next value (or closes on
// 閉じる), Escape or F2 closes. The window's close button closes the page and is left
// for the caller to act on.
#include "engine/base/pacing.h"
#include "engine/base/player_settings.h"
#include "engine/base/program_end.h"
#include "engine/base/sound_channels.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kPanelX1 = 100, kPanelY1 = 100, kPanelX2 = 700, kPanelY2 = 500;
constexpr int32_t kLabelX = 130, kChoiceX = 340, kChoiceWidth = 64;
constexpr int32_t kFirstRowY = 170, kRowStep = 50, kRowHeight = 36;

struct Choice {
  const char* label;
  int32_t value;
};

struct SettingRow {
  const char* label;
  int32_t PlayerSettings::*setting;
  Choice choices[5];
  int32_t count;
};

const SettingRow kRows[] = {
    {"クリックで全文表示", &PlayerSettings::clickFinishesPage,
     {{"しない", 0}, {"する", 1}}, 2},
    {"オートの速さ", &PlayerSettings::autoMsPerCharacter,
     {{"遅い", 120}, {"普通", 60}, {"速い", 30}}, 3},
    {"未読もスキップ", &PlayerSettings::skipUnread, {{"しない", 0}, {"する", 1}}, 2},
    {"音楽の音量", &PlayerSettings::musicVolume,
     {{"0", 0}, {"25", 25}, {"50", 50}, {"75", 75}, {"100", 100}}, 5},
    {"音声の音量", &PlayerSettings::voiceVolume,
     {{"0", 0}, {"25", 25}, {"50", 50}, {"75", 75}, {"100", 100}}, 5},
};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];
constexpr int32_t kCloseRow = kRowCount;  // the 閉じる button takes the focus after the rows
constexpr int32_t kCloseX1 = 340, kCloseX2 = 460;

int32_t RowY(int32_t row) { return kFirstRowY + row * kRowStep; }
int32_t ChoiceX(int32_t i) { return kChoiceX + i * kChoiceWidth; }

// The page's surfaces and what the reader did, for one opening.
struct Page {
  int32_t backup = -1;    // the screen as it was
  int32_t backdrop = -1;  // the same, blurred
  int32_t panel = -1;     // the panel as it is drawn now
  int32_t font = -1;
  int32_t focus = 0;      // a row, or kCloseRow
  bool changed = false;
};

// The choice a setting's value shows: the one equal to it, else the nearest below.
int32_t ChosenIndex(const SettingRow& row) {
  int32_t value = playerSettings.*row.setting;
  int32_t chosen = 0;
  for (int32_t i = 0; i < row.count; ++i) {
    if (row.choices[i].value == value) return i;
    if (row.choices[i].value <= value && row.choices[i].value >= row.choices[chosen].value)
      chosen = i;
  }
  return chosen;
}

// ---- Drawing ----------------------------------------------------------------------------

uint32_t White() { return MakeColor(255, 255, 255); }

void DrawRow(const Page& page, int32_t r) {
  const SettingRow& row = kRows[r];
  int32_t y = RowY(r);
  DrawTextWithFont(kLabelX, y + 8, White(), page.font, "%s", row.label);
  int32_t chosen = ChosenIndex(row);
  for (int32_t i = 0; i < row.count; ++i) {
    uint32_t colour = i == chosen ? MakeColor(255, 214, 90) : MakeColor(140, 140, 140);
    DrawTextWithFont(ChoiceX(i) + 4, y + 8, colour, page.font, "%s", row.choices[i].label);
  }
}

void DrawFocus(const Page& page) {
  int32_t y = RowY(page.focus);
  if (page.focus == kCloseRow) {
    DrawBox(kCloseX1 - 4, y - 4, kCloseX2 + 4, y + kRowHeight + 4, White(), 0);
  } else {
    DrawBox(kPanelX1 + 16, y - 2, kPanelX2 - 16, y + kRowHeight + 2, White(), 0);
  }
}

// The panel anew on its transparent surface: a dark plate, the rows, 閉じる, the focus.
void DrawPanel(const Page& page) {
  SetDrawTarget(page.panel);
  ClearDrawTarget();
  SetBlendMode(kBlendAlpha, 200);
  DrawBox(kPanelX1, kPanelY1, kPanelX2, kPanelY2, MakeColor(16, 16, 32), 1);
  SetBlendMode(kBlendAlpha, 255);
  DrawTextWithFont(kPanelX1 + 24, kPanelY1 + 20, White(), page.font, "%s", "設定");
  for (int32_t r = 0; r < kRowCount; ++r) DrawRow(page, r);
  DrawTextWithFont(kCloseX1 + 30, RowY(kCloseRow) + 8, White(), page.font, "%s", "閉じる");
  DrawFocus(page);
}

void DrawFrame(const Page& page, int32_t alpha) {
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, page.backdrop, kOpaque);
  DrawPicture(0, 0, page.panel, kTransparent);
  PumpAndFlip();
}

// ---- Opening and closing ----------------------------------------------------------------

void Open(Page& page) {
  page.backup = MakeSurface(800, 600, 0);
  page.backdrop = MakeSurface(800, 600, 0);
  page.panel = MakeSurface(800, 600, 1);
  page.font = CreateFont(nullptr, 20, 6, 35, -1, -1, 0, -1);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, 800, 600, page.backup, 0);
  CaptureDrawTarget(0, 0, 800, 600, page.backdrop, 0);
  ApplyFilter(page.backdrop, kFilterBlur, 32, 1500);
  DrawPanel(page);
  for (int32_t a = 1; a <= 225; a += 32) DrawFrame(page, a);
  DrawFrame(page, 255);
}

void Close(Page& page) {
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 175; a += 25) DrawFadeStep(page.backup, a, kOpaque);
  DrawFadeStep(page.backup, 255, kOpaque);
  DeletePicture(page.backup);
  DeletePicture(page.backdrop);
  DeletePicture(page.panel);
  DeleteFont(page.font);
  if (page.changed) WritePlayerSettings();
}

// ---- The reader's input -----------------------------------------------------------------

void SetValue(Page& page, int32_t r, int32_t i) {
  const SettingRow& row = kRows[r];
  if (i < 0 || i >= row.count || playerSettings.*row.setting == row.choices[i].value) return;
  playerSettings.*row.setting = row.choices[i].value;
  page.changed = true;
  ApplyReaderLevels();
}

// What the reader asked for in one pass: nothing, a redraw, or the page's end.
enum class Ask { kNothing, kRedraw, kClose };

// A click picks the choice under the pointer, or closes on 閉じる or outside the panel.
Ask Click(Page& page) {
  if (MouseInRect(kPanelX1, kPanelY1, kPanelX2, kPanelY2) != 1) return Ask::kClose;
  for (int32_t r = 0; r < kRowCount; ++r) {
    for (int32_t i = 0; i < kRows[r].count; ++i) {
      int32_t x = ChoiceX(i), y = RowY(r);
      if (MouseInRect(x, y, x + kChoiceWidth - 1, y + kRowHeight) != 1) continue;
      page.focus = r;
      SetValue(page, r, i);
      return Ask::kRedraw;
    }
  }
  int32_t y = RowY(kCloseRow);
  if (MouseInRect(kCloseX1, y, kCloseX2, y + kRowHeight) == 1) return Ask::kClose;
  return Ask::kNothing;
}

// Left and Right step the focused row's value; Return and Space step it round.
Ask Step(Page& page, int32_t by, bool round) {
  if (page.focus == kCloseRow) return round ? Ask::kClose : Ask::kNothing;
  const SettingRow& row = kRows[page.focus];
  int32_t i = ChosenIndex(row) + by;
  if (round) i = (i + row.count) % row.count;
  SetValue(page, page.focus, i);
  return Ask::kRedraw;
}

Ask MoveFocus(Page& page, int32_t by) {
  page.focus = (page.focus + by + kRowCount + 1) % (kRowCount + 1);
  return Ask::kRedraw;
}

// The inputs the page answers, each acting once when pressed.
enum Input { kClick, kRightClick, kUp, kDown, kLeft, kRight, kPick, kLeave, kInputCount };

void ReadInputs(bool down[kInputCount]) {
  int buttons = MouseButtons();
  down[kClick] = (buttons & kMouseLeft) != 0;
  down[kRightClick] = (buttons & kMouseRight) != 0;
  down[kUp] = IsKeyDown(scan::kUp) != 0;
  down[kDown] = IsKeyDown(scan::kDown) != 0;
  down[kLeft] = IsKeyDown(scan::kLeft) != 0;
  down[kRight] = IsKeyDown(scan::kRight) != 0;
  down[kPick] = IsKeyDown(scan::kReturn) || IsKeyDown(scan::kNumpadEnter) ||
                IsKeyDown(scan::kSpace);
  down[kLeave] = IsKeyDown(scan::kEscape) || IsKeyDown(scan::kF2);
}

Ask Act(Page& page, int input) {
  switch (input) {
    case kClick: return Click(page);
    case kRightClick: return Ask::kClose;
    case kUp: return MoveFocus(page, -1);
    case kDown: return MoveFocus(page, 1);
    case kLeft: return Step(page, -1, false);
    case kRight: return Step(page, 1, false);
    case kPick: return Step(page, 1, true);
    case kLeave: return Ask::kClose;
  }
  return Ask::kNothing;
}

// Inputs held when the page opened (F2 itself) act only once let go and pressed again.
void RunPage(Page& page) {
  bool was[kInputCount];
  ReadInputs(was);
  for (;;) {
    DrawFrame(page, 255);
    if (PumpMessages() == -1) EndProgram();
    if (CloseRequested(kNoReset) == 1) return;
    bool down[kInputCount];
    ReadInputs(down);
    for (int input = 0; input < kInputCount; ++input) {
      bool pressed = down[input] && !was[input];
      was[input] = down[input];
      if (!pressed) continue;
      Ask ask = Act(page, input);
      if (ask == Ask::kClose) return;
      if (ask == Ask::kRedraw) DrawPanel(page);
    }
  }
}

}  // namespace

// Leaves the back buffer as draw target and blend (1, 255).
void SettingsPage() {
  Page page;
  Open(page);
  RunPage(page);
  Close(page);
}
