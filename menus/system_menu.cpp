// The system menu: opened by the waits and the character loop while the pointer lies in
// the left edge strip, it freezes the story under a blurred copy of the screen with the
// menu strip over it. It sets the text speed and the click-wait setting, opens the save
// and load screens, the backlog and the bare picture, goes back to the title and quits.
// It hands the reading loop its results only through pendingLoadSlot and restartPage.
//
// The entries act while the left button is held, every frame it is held, not once per
// press. Keys, the wheel and the close button are not looked at here: a close request
// waits for the caller.
#include "engine/base/config.h"
#include "engine/base/pacing.h"
#include "engine/base/program_end.h"
#include "engine/base/reading_state.h"
#include "engine/base/resources.h"
#include "engine/base/script.h"
#include "engine/base/sound_channels.h"
#include "menus/dialog.h"
#include "menus/leave_scene.h"
#include "menus/menu_steps.h"
#include "menus/menus.h"
#include "menus/slot_screens.h"
#include "platform/kit.h"

int32_t menuBackup = -1;

namespace {

const char* const kTitleScript = "data/000_0001.txt";

int32_t menuBackdrop = -1;  // menuBackup blurred
int32_t viewCapture = -1;   // the menu screen while the bare picture is shown

// What the menu does after an entry has acted.
enum class After {
  kStay,
  kClose,          // fade the old screen back, then close
  kCloseOnBlack,   // close without the fade: the screen stays black for the title script
  kLeaveAtOnce,    // release and return: no fade, no config written
};

// ---- Markers ------------------------------------------------------------------------

const int32_t kSpeeds[] = {1, 2, 3, 4, 8, 30};
const int32_t kSpeedMarkerX[] = {26, 58, 90, 123, 154, 186};
constexpr int32_t kSpeedMarkerY = 346;
const int32_t kClickWaitMarkerX[] = {123, 186};  // autoAdvance 0, 1
constexpr int32_t kClickWaitMarkerY = 263;

// A speed the menu does not offer has no marker; a click-wait value other than 0 or 1 is
// taken as 0.
void DrawMarkers() {
  for (int i = 0; i < 6; ++i) {
    if (textSpeed != kSpeeds[i]) continue;
    DrawPicture(kSpeedMarkerX[i], kSpeedMarkerY, speedMenuPicture, kTransparent);
  }
  if (autoAdvance != 0 && autoAdvance != 1) autoAdvance = 0;
  DrawPicture(kClickWaitMarkerX[autoAdvance], kClickWaitMarkerY, speedMenuPicture, kTransparent);
}

void DrawMenu(int32_t alpha) {
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, menuBackdrop, kOpaque);
  DrawPicture(0, 0, systemLeftPicture, kTransparent);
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
    DrawFadeStep(menuBackup, a, kOpaque);
    PumpMessages();
  }
  DrawFadeStep(menuBackup, 255, kTransparent);
}

// Without a fade when a saved game is about to be restored (the screen is black already)
// or when the title script starts on the black screen.
void Close(After how) {
  if (how == After::kClose && pendingLoadSlot < 1) FadeBack();
  if (how != After::kLeaveAtOnce) WriteConfig();
  ReleaseMenu();
  PumpMessages();
}

// ---- Entries --------------------------------------------------------------------------

After CloseMenu(int32_t) { return After::kClose; }

After Save(int32_t) {
  SaveScreen();
  return After::kClose;
}

// A chosen slot is restored by the reading loop once the menu has closed.
After Load(int32_t) {
  LoadScreen();
  if (pendingLoadSlot != 0) FadeToBlack();
  return After::kClose;
}

After Backlog(int32_t) {
  ShowBacklog();
  return After::kStay;
}

After PictureView(int32_t) {
  ShowBareScene(viewCapture);
  return After::kStay;
}

After SetSpeed(int32_t speed) {
  textSpeed = speed;
  return After::kStay;
}

After SetClickWait(int32_t value) {
  autoAdvance = value;
  return After::kStay;
}

// The whole start script is loaded again from the file opened before the sounds fall; the
// scene keeps its flags and pictures until the title script sets its own.
void ReloadTitleScript(int handle) {
  LowerBothSounds();
  StopSound(bgmHandle);
  FadeToBlack();
  scriptFileName.Set(kTitleScript);
  scriptSize = FileSize(kTitleScript);
  ReadScriptFile(handle);
  StartPageRecord();
  restartPage = 1;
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
  int32_t x1, y1, x2, y2;  // inclusive
  After (*act)(int32_t value);
  int32_t value;
};

// Tested in this order; the first that holds the pointer acts.
const Entry kEntries[] = {
    {230, 0, 800, 600, CloseMenu, 0},   {23, 140, 93, 161, Save, 0},
    {23, 96, 93, 126, Load, 0},         {23, 175, 144, 196, Backlog, 0},
    {23, 209, 155, 240, PictureView, 0}, {23, 335, 48, 375, SetSpeed, 1},
    {55, 335, 80, 375, SetSpeed, 2},    {87, 335, 112, 375, SetSpeed, 3},
    {119, 335, 144, 375, SetSpeed, 4},  {151, 335, 176, 375, SetSpeed, 8},
    {183, 335, 208, 375, SetSpeed, 30}, {122, 257, 147, 297, SetClickWait, 0},
    {190, 257, 215, 297, SetClickWait, 1}, {23, 415, 85, 442, BackToTitle, 0},
    {23, 455, 70, 485, Quit, 0},
};

After ActOnPointer() {
  for (const Entry& entry : kEntries) {
    if (MouseInRect(entry.x1, entry.y1, entry.x2, entry.y2) == 1) return entry.act(entry.value);
  }
  return After::kStay;
}

// One frame of the open menu every pass; a gone window ends the program.
After RunMenu() {
  for (;;) {
    DrawMenu(255);
    PumpAndFlip();
    if (PumpMessages() == -1) EndProgram();
    if ((MouseButtons() & kMouseLeft) == 0) continue;
    After after = ActOnPointer();
    if (after != After::kStay) return after;
  }
}

}  // namespace

// The screen captured and blurred behind the strip: the work done once before the first
// frame of the menu.
void PrepareMenu() {
  menuBackup = MakeSurface(800, 600, 1);
  menuBackdrop = MakeSurface(800, 600, 1);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, 800, 600, menuBackup, 0);
  SetDrawTarget(menuBackdrop);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, menuBackup, kOpaque);
  ApplyFilter(menuBackdrop, kFilterBlur, 32, 1500);
  viewCapture = MakeSurface(800, 600, 1);
  RereadTextSpeed();
}

void ReleaseMenu() {
  DeletePicture(menuBackdrop);
  DeletePicture(menuBackup);
  DeletePicture(viewCapture);
  menuBackdrop = menuBackup = viewCapture = -1;
}

void SystemMenu() {
  Open();
  Close(RunMenu());
}
