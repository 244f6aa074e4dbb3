// The settings page of what the system menu's pictures do not hold: one row for each
// reader setting of the table in engine/player_settings.cpp (its label and choices), in
// the table's order. Opened by F2 from the waits and while text is drawn, and from the
// help page; it lies over a blurred copy of the screen and gives the screen back as it
// was when it closes. The settings are kept in player.txt (engine/player_settings.h),
// written when the page closes with a change; config.txt and the saved games are never
// touched here.
//
// Mouse: a click on a choice picks it, a click on 閉じる, outside the panel or the right
// button closes. Keys and the gamepad, as on the other screens: the arrows, the D-pad or
// the stick move the focus (a frame, shown once they are used) over the choices, and on a
// setting's row moving it left or right chooses; Return, Space or A on 閉じる, Escape, B
// or F2 close. The window's close button ends the program from here, as from the story.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/notices.h"
#include "engine/pacing.h"
#include "engine/player_settings.h"
#include "engine/program_end.h"
#include "engine/read_aloud.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "engine/sound_channels.h"
#include "menus/menus.h"
#include "menus/settings_layout.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kPanelX1 = 100, kPanelY1 = 100, kPanelX2 = 700, kPanelY2 = 500;
constexpr int32_t kLabelX = 130, kChoiceX = 340, kChoiceWidth = 64;
constexpr int32_t kFirstRowY = 170, kRowHeight = 36;
// The rows and 閉じる share the panel's height below its title: 50 pixels apart while
// they fit, closer when there are more.
constexpr int32_t kMostRowStep = 50, kRowsBottom = kPanelY2 - 44;

// The rows are the reader settings' own; the 閉じる button takes the focus after them.
const ReaderSetting* const kRows = kReaderSettings;
const int32_t kRowCount = kReaderSettingCount;
const int32_t kCloseRow = kRowCount;
constexpr int32_t kCloseX1 = 340, kCloseX2 = 460;

int32_t RowStep() {
  return std::min(kMostRowStep, (kRowsBottom - kRowHeight - kFirstRowY) / kRowCount);
}
int32_t RowY(int32_t row) { return kFirstRowY + row * RowStep(); }
// A row's click area and focus frame end before the next row begins.
int32_t RowHeight() { return std::min(kRowHeight, RowStep() - 1); }
int32_t ChoiceX(int32_t i) { return kChoiceX + i * kChoiceWidth; }

// The page's surfaces and what the reader did, for one opening.
struct Page {
  int32_t backup = -1;    // the screen as it was
  int32_t backdrop = -1;  // the same, blurred
  int32_t panel = -1;     // the panel as it is drawn now
  int32_t font = -1;
  ScreenFocus focus;      // over the choices, then 閉じる
  bool changed = false;
};

// The choice a setting's value shows: the nearest to it (the first of two as near), so
// that a value of the file between the choices, or beyond them either way, shows one.
int32_t ChosenIndex(const ReaderSetting& row) {
  int32_t value = playerSettings.*row.member;
  int32_t chosen = 0;
  for (int32_t i = 1; i < row.choiceCount; ++i) {
    if (std::abs(row.choices[i].value - value) < std::abs(row.choices[chosen].value - value))
      chosen = i;
  }
  return chosen;
}

// What reading aloud says of the focus: a setting's label and the choice it has, or
// 閉じる. The text lives until the next call.
const char* FocusText(int32_t row, int32_t) {
  static std::string text;
  if (row == kCloseRow) return "閉じる";
  text = std::string(kRows[row].label) + " " + kRows[row].choices[ChosenIndex(kRows[row])].label;
  return text.c_str();
}

// ---- Drawing ----------------------------------------------------------------------------

uint32_t White() { return MakeColor(255, 255, 255); }

void DrawRow(const Page& page, int32_t r) {
  const ReaderSetting& row = kRows[r];
  int32_t y = RowY(r);
  DrawTextWithFont(kLabelX, y + 8, White(), page.font, "%s", row.label);
  int32_t chosen = ChosenIndex(row);
  for (int32_t i = 0; i < row.choiceCount; ++i) {
    uint32_t colour = i == chosen ? MakeColor(255, 214, 90) : MakeColor(140, 140, 140);
    DrawTextWithFont(ChoiceX(i) + 4, y + 8, colour, page.font, "%s", row.choices[i].label);
  }
}

// The panel anew on its transparent surface: a dark plate, the rows and 閉じる.
void DrawPanel(const Page& page) {
  SetDrawTarget(page.panel);
  ClearDrawTarget();
  SetBlendMode(kBlendAlpha, 200);
  DrawBox(kPanelX1, kPanelY1, kPanelX2, kPanelY2, MakeColor(16, 16, 32), 1);
  SetBlendMode(kBlendAlpha, 255);
  DrawTextWithFont(kPanelX1 + 24, kPanelY1 + 20, White(), page.font, "%s", "設定");
  for (int32_t r = 0; r < kRowCount; ++r) DrawRow(page, r);
  DrawTextWithFont(kCloseX1 + 30, RowY(kCloseRow) + 8, White(), page.font, "%s", "閉じる");
}

// The focused choice or 閉じる, as the focus stands.
void DrawFocus(const ScreenFocus& focus) {
  int32_t y = RowY(focus.row);
  if (focus.row == kCloseRow) {
    DrawFocusFrame({kCloseX1, y, kCloseX2, y + RowHeight()});
  } else {
    int32_t x = ChoiceX(focus.column);
    DrawFocusFrame({x, y, x + kChoiceWidth - 2, y + RowHeight()});
  }
}

void DrawFrame(const Page& page, int32_t alpha) {
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, page.backdrop, kOpaque);
  DrawPicture(0, 0, page.panel, kTransparent);
  if (alpha == 255 && page.focus.shown) DrawFocus(page.focus);
  PumpAndFlip();
}

// ---- Opening and closing ----------------------------------------------------------------

void Open(Page& page) {
  page.backup = MakeSurface(kScreenWidth, kScreenHeight, 0);
  page.backdrop = MakeSurface(kScreenWidth, kScreenHeight, 0);
  page.panel = MakeSurface(kScreenWidth, kScreenHeight, 1);
  page.font = CreateFont(nullptr, 20, 6, kFontEdged, -1, -1, 0, -1);
  NameFont(page.font, "settings");
  SpeakScreenText("設定");
  StartFocus(&page.focus, 0, ChosenIndex(kRows[0]), FocusText);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, page.backup, 0);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, page.backdrop, 0);
  ApplyFilter(page.backdrop, kFilterBlur, 32, 1500);
  DrawPanel(page);
  for (int32_t a = 1; a <= 225; a += 32) DrawFrame(page, a);
  DrawFrame(page, 255);
  ScreenOpened();
}

void Close(Page& page) {
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 175; a += 25) DrawFadeStep(page.backup, a, kOpaque);
  DrawFadeStep(page.backup, 255, kOpaque);
  DeletePicture(page.backup);
  DeletePicture(page.backdrop);
  DeletePicture(page.panel);
  DeleteFont(page.font);
  if (page.changed) ReportWrite(Notice::kSettingsNotSaved, WritePlayerSettings());
}

// ---- The reader's input -----------------------------------------------------------------

void SetValue(Page& page, int32_t r, int32_t i) {
  const ReaderSetting& row = kRows[r];
  if (i < 0 || i >= row.choiceCount || playerSettings.*row.member == row.choices[i].value) return;
  playerSettings.*row.member = row.choices[i].value;
  page.changed = true;
  ApplyReaderLevels();
  ApplyCalmEffects();
  ApplyReadAloud();
  DrawPanel(page);
}

// A click picks the choice under the pointer; on 閉じる or outside the panel it closes.
bool Click(Page& page) {
  if (MouseInRect(kPanelX1, kPanelY1, kPanelX2, kPanelY2) != 1) return true;
  for (int32_t r = 0; r < kRowCount; ++r) {
    for (int32_t i = 0; i < kRows[r].choiceCount; ++i) {
      ScreenArea a = SettingsChoiceArea(r, i);
      if (MouseInRect(a.x1, a.y1, a.x2, a.y2) != 1) continue;
      page.focus.row = r;
      page.focus.column = i;
      SetValue(page, r, i);
      return false;
    }
  }
  int32_t y = RowY(kCloseRow);
  return MouseInRect(kCloseX1, y, kCloseX2, y + RowHeight()) == 1;
}

// The focus moves over the choices: on a setting's row it stands on the value chosen, and
// moving it left or right chooses. Return, Space or A on 閉じる closes; Escape, B or F2
// closes from anywhere.
bool ReadKeys(Page& page) {
  std::vector<int32_t> lengths(kRowCount + 1);
  for (int32_t r = 0; r < kRowCount; ++r) lengths[r] = kRows[r].choiceCount;
  lengths[kCloseRow] = 1;
  int32_t row = page.focus.row;
  uint32_t presses = ReadFocusKeys(&page.focus, lengths.data(), kRowCount + 1);
  if (presses & kKeyBack) return true;
  if (page.focus.row != row && page.focus.row != kCloseRow) {
    page.focus.column = ChosenIndex(kRows[page.focus.row]);
  } else if (page.focus.row != kCloseRow) {
    SetValue(page, page.focus.row, page.focus.column);
  }
  return page.focus.row == kCloseRow && (presses & kKeyPress) != 0;
}

// Clicks and F2 act on their presses: one held when the page began to open (F2, the click
// on the help page) acts only once let go and pressed again, and one made while it faded
// in acts at once. The window's close button ends the program from here.
void RunPage(Page& page) {
  for (;;) {
    DrawFrame(page, 255);
    PumpOrEnd();
    bool clicked = TakeMousePress(kMouseLeft) != 0;
    bool f2Pressed = TakeKeyPress(scan::kF2) != 0;
    if (f2Pressed || (MouseButtons() & kMouseRight) != 0) return;
    if (clicked && Click(page)) return;
    if (ReadKeys(page)) return;
  }
}

}  // namespace

ScreenArea SettingsChoiceArea(int32_t row, int32_t choice) {
  int32_t x = ChoiceX(choice), y = RowY(row);
  return {x, y, x + kChoiceWidth - 1, y + RowHeight()};
}

// Leaves the back buffer as draw target and blend (1, 255).
void SettingsPage() {
  Page page;
  Open(page);
  RunPage(page);
  Close(page);
}
