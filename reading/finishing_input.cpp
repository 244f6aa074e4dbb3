// The input that finishes a page, and the end of a wait (finishing_input.h). With the
// setting off no input is looked at here, so that nothing the waits read is taken from
// them.
#include "reading/finishing_input.h"

#include "engine/player_settings.h"
#include "engine/program_end.h"
#include "engine/reading_modes.h"
#include "engine/voice_replay.h"
#include "platform/kit.h"

namespace {

bool finishInput = false;  // a finishing input was down at the last look

bool FinishInputHeld() {
  return (MouseButtonsFor(kMouseLeft) & kMouseLeft) != 0 || IsKeyDown(scan::kReturn) != 0 ||
         IsKeyDown(scan::kSpace) != 0 || (PadButtonsFor(pad::kA) & pad::kA) != 0;
}

}  // namespace

void ResetFinishingInput() { finishInput = false; }

WaitScope::~WaitScope() {
  StopVoiceReplay();  // the reader goes on
  readingModes.charsSinceWait = 0;
  readingModes.finishingPage = false;
  if (playerSettings.clickFinishesPage == 1) finishInput = FinishInputHeld();
}

void ReleaseFinishingInput() {
  if (!readingModes.finishingPage) return;
  while (FinishInputHeld()) {
    if (PumpMessages() == -1) return;
    EndProgramIfClosed();
  }
  finishInput = false;
}

// A press, not a hold: the input must have been up at the last look.
void OfferFinishingInput() {
  if (playerSettings.clickFinishesPage != 1) return;
  bool down = FinishInputHeld();
  bool pressed = down && !finishInput;
  finishInput = down;
  if (pressed) readingModes.finishingPage = true;
}
