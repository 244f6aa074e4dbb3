// The help page: every key and gamepad button of the reader, the menu and its screens,
// and the backlog, listed in Japanese over a darkened, blurred copy of the screen until
// any input. F1 or the gamepad's Back button open it while text is drawn, in the waits
// and in the system menu. The page is the lines of help_keys.h in two columns (the reader's
// from the table of the reader's actions), which the manual page follows too: a new key is
// one more row, and the reader's lines that the left column has no room for begin the
// right one. Its button (or F2, or the gamepad's Y) opens the settings page instead.
#include "engine/pacing.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "menus/help_keys.h"
#include "menus/menus.h"
#include "platform/kit.h"

namespace {

const char kTitle[] = "キーとボタン";
const char kFooter[] = "［ ］はゲームパッドのボタン　何か押すと戻ります";
const char kSettingsButton[] = "設定を開く";

// The button that opens the settings page from here, bottom right.
constexpr int32_t kButtonX1 = 600, kButtonY1 = 548, kButtonX2 = 770, kButtonY2 = 584;

constexpr int32_t kColumnX[2] = {30, 415};
constexpr int32_t kKeysDx = 105;   // the keys, right of the action
constexpr int32_t kFirstLineY = 100, kLineStep = 26, kHeadingGap = 14;
// The footer's line; a line of the list begins no lower than a whole step above it.
constexpr int32_t kFooterY = 560, kLastLineY = kFooterY - kLineStep;

uint32_t White() { return MakeColor(244, 241, 230); }

// The screen darkened and blurred, the lines over it.
void DrawPage(int32_t page, int32_t backup) {
  DrawDimmedBlur(page, backup, 70, 70, 90);
  int32_t titleFont = CreateFont(nullptr, 26, 6, kFontEdged, -1, -1, 0, -1);
  int32_t lineFont = CreateFont(nullptr, 15, 6, kFontAntialiased, -1, -1, 0, -1);
  NameFont(titleFont, "help-title");
  NameFont(lineFont, "help");
  DrawTextWithFont(kColumnX[0], 36, FocusGold(), titleFont, "%s", kTitle);
  int32_t y[2] = {kFirstLineY, kFirstLineY};
  for (const HelpLine& line : HelpPageLines()) {
    // The left column full, its last lines begin the right one, before the right's own.
    int32_t column = line.column == 0 && y[0] > kLastLineY ? 1 : line.column;
    int32_t x = kColumnX[column];
    int32_t& at = y[column];
    if (line.keys == nullptr) {
      if (at > kFirstLineY) at += kHeadingGap;
      DrawTextWithFont(x, at, FocusGold(), lineFont, "%s", line.action);
    } else {
      DrawTextWithFont(x + 12, at, White(), lineFont, "%s", line.action);
      DrawTextWithFont(x + kKeysDx, at, White(), lineFont, "%s", line.keys);
    }
    at += kLineStep;
  }
  DrawTextWithFont(kColumnX[0], kFooterY, FocusGold(), lineFont, "%s", kFooter);
  SetBlendMode(kBlendAlpha, 255);
  DrawBox(kButtonX1, kButtonY1, kButtonX2, kButtonY2, FocusGold(), 0);
  DrawTextWithFont(kButtonX1 + 14, kButtonY1 + 6, FocusGold(), titleFont, "%s", kSettingsButton);
  DeleteFont(titleFont);
  DeleteFont(lineFont);
}

void FadeIn(int32_t picture) {
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 180; a += 30) DrawFadeStep(picture, a, kOpaque);
  DrawFadeStep(picture, 255, kOpaque);
}

// The input that ended the wait asks for the settings page: F2, the gamepad's Y, or a
// click on the button.
bool SettingsAsked() {
  if (IsKeyDown(scan::kF2) || (PadButtons() & pad::kY) != 0) return true;
  return (MouseButtons() & kMouseLeft) != 0 &&
         MouseInRect(kButtonX1, kButtonY1, kButtonX2, kButtonY2) == 1;
}

}  // namespace

// The page goes before the settings page opens, so that the settings lie over the screen
// the reader left.
void ShowHelpPage() {
  ForgetInputPresses();  // those made from now on close the page
  int32_t backup = MakeSurface(kScreenWidth, kScreenHeight, 0);
  int32_t page = MakeSurface(kScreenWidth, kScreenHeight, 0);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, backup, 0);
  DrawPage(page, backup);
  FadeIn(page);
  ScreenOpened();
  if (TakeAnyPress() == 0) WaitAnyInput();
  bool settings = SettingsAsked();
  bool byKeys = settings && (MouseButtons() & kMouseLeft) == 0;
  ForgetHeldKeys();  // the key that closes the page does nothing more
  FadeIn(backup);
  DeletePicture(page);
  DeletePicture(backup);
  if (!settings) return;
  OpenNextScreenByKeys(byKeys);
  SettingsPage();
}
