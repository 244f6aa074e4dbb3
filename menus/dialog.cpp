// The confirmation dialog: a 530x150 box with the question and two answer buttons, faded
// in over a blurred copy of the screen, and the screen faded back once answered. Called by
// the system menu and the save and load screens. Everything it draws with is made on each
// call and released before it returns. Keys and gamepad buttons answer too.
#include "menus/dialog.h"

#include "engine/pacing.h"
#include "engine/program_end.h"
#include "engine/read_aloud.h"
#include "engine/resources.h"
#include "engine/screen_area.h"
#include "engine/screen_keys.h"
#include "engine/screenshots.h"
#include "menus/menu_layout.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kQuestionX = 100, kQuestionY = 30;  // inside the box

struct AnswerArea {
  ScreenArea area;
  int32_t answer;
};
// Tested in this order; the first that holds the pointer answers.
const AnswerArea kAnswerAreas[] = {{kDialogYes, 1}, {kDialogNo, 0}};
// Every question guards a step that cannot be undone, so the keys start on いいえ: one
// Return too many keeps the reader where they are.
constexpr int32_t kFirstFocusColumn = 1;

// The temporaries of one question.
struct Dialog {
  int32_t box = -1;       // the dialog picture with the question written on it
  int32_t picture = -1;   // yes_no_dialog.png
  int32_t backdrop = -1;  // the screen, blurred
  int32_t backup = -1;    // the screen as it was
};

void BuildBox(Dialog& d, const char* question) {
  d.box = MakeSurface(kDialogWidth, kDialogHeight, 1);
  d.picture = LoadInterfacePicture(kDialogFile);
  SetDrawTarget(d.box);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, d.picture, kTransparent);
  SetDefaultFontSize(24);
  SetDefaultFontType(kFontEdged);
  DrawTextWithEdge(kQuestionX, kQuestionY, question, MakeColor(255, 255, 255),
                   MakeColor(80, 80, 80));
}

// The screen is copied twice: once to give back at the end, once to blur behind the box.
void CaptureScreen(Dialog& d) {
  d.backdrop = MakeSurface(kScreenWidth, kScreenHeight, 0);
  SetDrawTarget(kBackBuffer);
  PumpAndFlip();
  d.backup = MakeSurface(kScreenWidth, kScreenHeight, 0);
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, d.backup, 0);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, d.backdrop, 0);
  SetDrawTarget(kBackBuffer);
  PumpAndFlip();
  ApplyFilter(d.backdrop, kFilterBlur, 32, 1500);
}

void DrawFadeInStep(const Dialog& d, int32_t alpha) {
  PumpMessages();
  SetBlendMode(kBlendAlpha, alpha);
  DrawPicture(0, 0, d.backdrop, kTransparent);
  DrawPicture(kDialogX, kDialogY, d.box, kTransparent);
  PumpAndFlip();
}

// Ten steps over the previous frame, then one at full strength.
void FadeIn(const Dialog& d) {
  for (int32_t a = 0; a <= 135; a += 15) DrawFadeInStep(d, a);
  DrawFadeInStep(d, 255);
}

// The answer whose area holds the pointer, or -1.
int32_t AnswerUnderMouse() {
  for (const AnswerArea& answer : kAnswerAreas) {
    if (PointerIn(answer.area)) return answer.answer;
  }
  return -1;
}

// The dialog at full strength, with the focus frame over the chosen answer while the
// reader uses keys.
void ShowFocus(const Dialog& d, ScreenFocus* focus) {
  if (!FocusChanged(*focus)) return;
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, d.backdrop, kTransparent);
  DrawPicture(kDialogX, kDialogY, d.box, kTransparent);
  if (focus->shown) {
    DrawFocusFrame(kAnswerAreas[focus->column].area);
  }
  FlipScreen();
  NoteFocusDrawn(focus);
}

// Left and Right choose between はい and いいえ, Return, Space or A answer the chosen one,
// Escape or B answer いいえ; -1 while nothing is answered.
int32_t ReadAnswerKeys(const Dialog& d, ScreenFocus* focus) {
  const int32_t rowLength = 2;
  uint32_t presses = ReadFocusKeys(focus, &rowLength, 1);
  ShowFocus(d, focus);
  if (presses & kKeyBack) return 0;
  if (presses & kKeyPress) return kAnswerAreas[focus->column].answer;
  return -1;
}

// What reading aloud says of the framed answer.
const char* AnswerText(int32_t, int32_t column) {
  return kAnswerAreas[column].answer == 1 ? "はい" : "いいえ";
}

// A press held from the caller's click is not an answer; a press that starts outside the
// areas answers once it is dragged onto one. A press made while the dialog faded in
// answers at once.
int32_t WaitForAnswer(const Dialog& d, ScreenFocus* focus) {
  ScreenOpened();
  WaitOpenerRelease();
  int32_t answer = -1;
  while (answer < 0) {
    PumpOrEnd();
    OfferScreenshotKey();
    bool held = (MouseButtons() & kMouseLeft) != 0;
    answer = held ? AnswerUnderMouse() : ReadAnswerKeys(d, focus);
  }
  focus->shown = false;
  ShowFocus(d, focus);  // the fade out starts from the dialog without its frame
  return answer;
}

// Eight steps over the previous frame and one at full strength leave the screen exactly
// as it was captured.
void FadeOut(const Dialog& d) {
  for (int32_t a = 0; a <= 175; a += 25) DrawFadeStep(d.backup, a, kOpaque);
  DrawFadeStep(d.backup, 255, kOpaque);
}

void Release(const Dialog& d) {
  DeletePicture(d.box);
  DeletePicture(d.picture);
  DeletePicture(d.backup);
  DeletePicture(d.backdrop);
}

}  // namespace

// Asked for by a key, the dialog shows its focus at once on いいえ.
int32_t AskConfirmation(const char* question) {
  ScreenFocus focus;
  StartFocus(&focus, 0, kFirstFocusColumn, AnswerText);
  Dialog d;
  BuildBox(d, question);
  CaptureScreen(d);
  FadeIn(d);
  SpeakScreenText(question);
  int32_t answer = WaitForAnswer(d, &focus);
  FadeOut(d);
  Release(d);
  SetDefaultFontType(kFontEdged);
  return answer;
}
