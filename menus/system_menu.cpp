// The system menu: opened by the waits and the character loop while the pointer lies in
// the left edge strip, it freezes the story under a blurred copy of the screen with the
// menu strip over it. It sets the text speed and the click-wait setting, opens the save
// and load screens, the backlog and the bare picture, goes back to the title and quits.
// It hands the reading loop its results only through pendingLoadSlot and restartPage.
//
// The entries act while the left button is held, every frame it is held, not once per
// press. The arrow keys, the D-pad and the left stick move a focus over the entries, and
// Return, Space or A press the focused one; Escape, B or Start close the menu, F1 or Back
// show the help page, F12 saves a screenshot. The wheel and the close button are not looked at here: a close
// request waits for the caller.
#include "engine/config.h"
#include "engine/pacing.h"
#include "engine/program_end.h"
#include "engine/read_aloud.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/resources.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "engine/screenshots.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "menus/dialog.h"
#include "menus/leave_scene.h"
#include "menus/menu_layout.h"
#include "menus/menu_steps.h"
#include "menus/menus.h"
#include "menus/slot_screens.h"
#include "platform/kit.h"

MenuPictures menuPictures;

namespace {

// What the menu does after an entry has acted.
enum class After {
  kStay,
  kClose,          // fade the old screen back, then close
  kCloseOnBlack,   // close without the fade: the screen stays black for the title script
  kLeaveAtOnce,    // release and return: no fade, no config written
};

// ---- Markers ------------------------------------------------------------------------

// A speed the menu does not offer has no marker; a click-wait value other than 0 or 1 is
// taken as 0.
void DrawMarkers() {
  for (int32_t i = 0; i < kMenuSpeedCount; ++i) {
    if (readerConfig.textSpeed != kMenuSpeeds[i]) continue;
    DrawPicture(kSpeedMarkerX[i], kSpeedMarkerY, resources.speedMenuPicture, kTransparent);
  }
  if (readerConfig.autoAdvance != 0 && readerConfig.autoAdvance != 1) readerConfig.autoAdvance = 0;
  DrawPicture(kClickWaitMarkerX[readerConfig.autoAdvance], kClickWaitMarkerY,
              resources.speedMenuPicture, kTransparent);
}

void DrawMenu(int32_t alpha) {
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, menuPictures.backdrop, kOpaque);
  DrawPicture(0, 0, resources.systemLeftPicture, kTransparent);
  DrawMarkers();
}

// ---- Opening and closing --------------------------------------------------------------

void Open() {
  PrepareMenu();
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 1; a <= 249; a += 8) {
    DrawMenu(a);
    PumpMessages();
    PumpAndFlip();
  }
}

// 26 steps over the menu and a last full one bring the old screen back.
void FadeBack() {
  SetDrawTarget(kBackBuffer);
  for (int32_t a = 0; a <= 175; a += 7) {
    DrawFadeStep(menuPictures.backup, a, kOpaque);
    PumpMessages();
  }
  DrawFadeStep(menuPictures.backup, 255, kTransparent);
}

// Without a fade when a saved game is about to be restored (the screen is black already)
// or when the title script starts on the black screen.
void Close(After how) {
  if (how == After::kClose && !LoadRequested()) FadeBack();
  if (how != After::kLeaveAtOnce) WriteConfig();
  ReleaseMenu();
  PumpMessages();
}

// ---- Entries --------------------------------------------------------------------------

After CloseMenu(int32_t) { return After::kClose; }

// Left with Escape or B, the save screen goes back to the menu.
After Save(int32_t) {
  return SaveScreen() ? After::kStay : After::kClose;
}

// A chosen slot is restored by the reading loop once the menu has closed.
After Load(int32_t) {
  bool backToMenu = LoadScreen();
  if (LoadRequested()) FadeToBlack();
  return backToMenu && !LoadRequested() ? After::kStay : After::kClose;
}

// Going back to a page from the backlog closes the menu on the backlog's screen.
After Backlog(int32_t) {
  ShowBacklog();
  return LoadRequested() ? After::kClose : After::kStay;
}

// The close button ends the wait too, and the fade back then ends the program.
After PictureView(int32_t) {
  ShowBareScene(menuPictures.viewCapture, WaitAnyInput);
  return After::kStay;
}

After SetSpeed(int32_t speed) {
  readerConfig.textSpeed = speed;
  return After::kStay;
}

After SetClickWait(int32_t value) {
  readerConfig.autoAdvance = value;
  return After::kStay;
}

// The whole start script is loaded again from the file opened before the sounds fall; the
// scene keeps its flags and pictures until the title script sets its own.
void ReloadTitleScript(int handle) {
  MarkPageLeft();
  LowerBothSounds();
  StopSound(channels.bgmHandle);
  FadeToBlack();
  ReplaceScript(handle, kTitleScript);
  RestartReading();
}

After BackToTitle(int32_t) {
  if (AskConfirmation("タイトルに戻りますか？") != 1) return After::kStay;
  int handle = OpenFile(kTitleScript, 0);
  if (handle == 0) {
    DrawText(0, 30, MakeColor(255, 255, 255), "ファイルオープン失敗");
    return After::kLeaveAtOnce;
  }
  ReloadTitleScript(handle);
  return After::kCloseOnBlack;
}

// Settings changed in this opening of the menu are not kept.
After Quit(int32_t) {
  if (AskConfirmation("　　終了しますか？") == 1) EndProgram(0);
  return After::kStay;
}

struct Entry {
  ScreenArea area;
  After (*act)(int32_t value);
  int32_t value;
};

// Tested in this order; the first that holds the pointer acts.
const Entry kEntries[] = {
    {kMenuOutside, CloseMenu, 0},
    {kMenuSave, Save, 0},
    {kMenuLoad, Load, 0},
    {kMenuBacklog, Backlog, 0},
    {kMenuView, PictureView, 0},
    {kMenuSpeedBoxes[0], SetSpeed, kMenuSpeeds[0]},
    {kMenuSpeedBoxes[1], SetSpeed, kMenuSpeeds[1]},
    {kMenuSpeedBoxes[2], SetSpeed, kMenuSpeeds[2]},
    {kMenuSpeedBoxes[3], SetSpeed, kMenuSpeeds[3]},
    {kMenuSpeedBoxes[4], SetSpeed, kMenuSpeeds[4]},
    {kMenuSpeedBoxes[5], SetSpeed, kMenuSpeeds[5]},
    {kMenuClickWaitBoxes[0], SetClickWait, 0},
    {kMenuClickWaitBoxes[1], SetClickWait, 1},
    {kMenuTitle, BackToTitle, 0},
    {kMenuQuit, Quit, 0},
};

// ---- Keys and the gamepad ----------------------------------------------------------------

// The entries in the order the focus goes over them: ロード, セーブ, バックログ, 画像を見る,
// the click-wait row, the speed row, タイトルへ, 終了 (indexes into kEntries).
constexpr int32_t kFocusRows = 8, kClickWaitRow = 4, kSpeedRow = 5;
const int32_t kRowLengths[kFocusRows] = {1, 1, 1, 1, 2, 6, 1, 1};
const int32_t kRowEntries[kFocusRows][6] = {{2}, {1}, {3}, {4}, {11, 12}, {5, 6, 7, 8, 9, 10},
                                            {13}, {14}};

// What reading aloud says of each entry, by the focus's rows.
const char* const kRowLabels[kFocusRows][6] = {
    {"ロード"}, {"セーブ"}, {"バックログ"}, {"画像を見る"},
    {"クリック待ち あり", "クリック待ち なし"},
    {"文字の速さ 1", "文字の速さ 2", "文字の速さ 3", "文字の速さ 4", "文字の速さ 5", "文字の速さ 6"},
    {"タイトルへ"}, {"終了"}};

const Entry& FocusedEntry(const ScreenFocus& focus) {
  return kEntries[kRowEntries[focus.row][focus.column]];
}

// The focus comes onto a setting row at the chosen value.
int32_t SettingColumn(int32_t row, int32_t column) {
  if (row == kClickWaitRow) return readerConfig.autoAdvance == 1 ? 1 : 0;
  if (row != kSpeedRow) return column;
  for (int32_t i = 0; i < kMenuSpeedCount; ++i) {
    if (readerConfig.textSpeed == kMenuSpeeds[i]) return i;
  }
  return 0;
}

// An entry acts on the menu without its focus frame: the screens it opens capture the
// screen.
After Act(const Entry& entry, const ScreenFocus& focus) {
  if (focus.shown) DrawMenu(255);
  return entry.act(entry.value);
}

After ActOnKeys(ScreenFocus* focus) {
  int32_t row = focus->row;
  uint32_t presses = ReadFocusKeys(focus, kRowLengths, kFocusRows);
  if (focus->row != row) focus->column = SettingColumn(focus->row, focus->column);
  if (presses & (kKeyBack | kKeyMenu)) {
    if (focus->shown) DrawMenu(255);
    return After::kClose;
  }
  if (presses & kKeyHelp) {
    if (focus->shown) DrawMenu(255);
    ShowHelpPage();
  } else if (presses & kKeyPress) {
    OpenNextScreenByKeys();
    After after = Act(FocusedEntry(*focus), *focus);
    OpenNextScreenByKeys(false);
    return after;
  }
  return After::kStay;
}

After ActOnPointer(const ScreenFocus& focus) {
  for (const Entry& entry : kEntries) {
    if (PointerIn(entry.area)) return Act(entry, focus);
  }
  return After::kStay;
}

void DrawFocus(const ScreenFocus& focus) {
  if (!focus.shown) return;
  DrawFocusFrame(FocusedEntry(focus).area);
}

// One frame of the open menu every pass; a gone window ends the program.
After RunMenu(ScreenFocus* focus) {
  for (;;) {
    DrawMenu(255);
    DrawFocus(*focus);
    PumpAndFlip();
    PumpOrEnd();
    OfferScreenshotKey();
    After after = ActOnKeys(focus);
    if (after == After::kStay && (MouseButtons() & kMouseLeft) != 0) after = ActOnPointer(*focus);
    if (after != After::kStay) return after;
  }
}

}  // namespace

// The screen captured and blurred behind the strip: the work done once before the first
// frame of the menu.
void PrepareMenu() {
  menuPictures.backup = MakeSurface(kScreenWidth, kScreenHeight, 1);
  menuPictures.backdrop = MakeSurface(kScreenWidth, kScreenHeight, 1);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, menuPictures.backup, 0);
  SetDrawTarget(menuPictures.backdrop);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, menuPictures.backup, kOpaque);
  ApplyFilter(menuPictures.backdrop, kFilterBlur, 32, 1500);
  menuPictures.viewCapture = MakeSurface(kScreenWidth, kScreenHeight, 1);
  RereadTextSpeed();
}

void ReleaseMenu() {
  DeletePicture(menuPictures.backdrop);
  DeletePicture(menuPictures.backup);
  DeletePicture(menuPictures.viewCapture);
  menuPictures = MenuPictures{};
}

void ResetSystemMenu() { menuPictures = MenuPictures{}; }

// Opened by a key, the menu shows its focus at once on ロード; what the reader presses
// while it fades in acts once it is open.
void SystemMenu() {
  ScreenFocus focus;
  StartFocus(&focus, 0, 0, [](int32_t row, int32_t column) { return kRowLabels[row][column]; });
  Open();
  ScreenOpened();
  SpeakScreenText("メニュー");
  Close(RunMenu(&focus));
}

bool PointerAtMenuStrip() { return PointerIn(kMenuStrip); }
