// Copying the page's text (page_copy.h). The text itself is laid out from the script
// (engine/page_text.cpp); here are the key that asks for it, the setting that copies each
// page, and the Ctrl keys' part in the waits once they have served a copy.
#include "reading/page_copy.h"

#include "engine/page_text.h"
#include "engine/player_settings.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "platform/kit.h"

namespace {

struct PageCopy {
  bool ctrlOfCopy = false;  // a Ctrl key that served a copy has not been released yet
  bool pageHasText = true;  // the page begun last began before the end of the text
  bool pageCopied = false;  // copy_each_page has copied the page begun last
};
PageCopy pageCopy;

bool KeyHeld(int scanCode) { return IsKeyDown(scanCode) != 0; }

// The empty pages after the end of the text have nothing to copy.
void CopyShownPage(int32_t drawnEnd) {
  if (pageCopy.pageHasText) CopyPageText(drawnEnd);
}

// Once both Ctrl keys are up, or one went down anew (also while nothing looked, in a fade
// or a pause), they advance again.
void ForgetCtrlOfCopyWhenReleased() {
  if (!pageCopy.ctrlOfCopy) return;
  bool pressedAgain = TakeKeyPress(scan::kLeftCtrl) | TakeKeyPress(scan::kRightCtrl);
  if (pressedAgain || (!KeyHeld(scan::kLeftCtrl) && !KeyHeld(scan::kRightCtrl))) {
    pageCopy.ctrlOfCopy = false;
  }
}

}  // namespace

void ResetPageCopy() { pageCopy = PageCopy{}; }

// The Ctrl keys' presses so far belong to this copy.
bool OfferCopyKey(int32_t drawnEnd) {
  ForgetCtrlOfCopyWhenReleased();
  if (!TakeKeyPress(scan::kC)) return false;
  if (!KeyHeld(scan::kLeftCtrl) && !KeyHeld(scan::kRightCtrl)) return false;
  CopyShownPage(drawnEnd);
  TakeKeyPress(scan::kLeftCtrl);
  TakeKeyPress(scan::kRightCtrl);
  pageCopy.ctrlOfCopy = true;
  return true;
}

bool CtrlAdvanceHeld() {
  ForgetCtrlOfCopyWhenReleased();
  if (pageCopy.ctrlOfCopy) return false;
  return KeyHeld(scan::kLeftCtrl) || KeyHeld(scan::kRightCtrl);
}

int32_t CtrlAdvanceInputs() {
  ForgetCtrlOfCopyWhenReleased();
  if (pageCopy.ctrlOfCopy) return 0;
  return KeyHeld(scan::kLeftCtrl) + KeyHeld(scan::kRightCtrl);
}

void NotePageBegins() {
  pageCopy.pageHasText = !AtEndOfText();
  pageCopy.pageCopied = false;
}

void CopyFinishedPage() {
  if (playerSettings.copyEachPage != 1 || pageCopy.pageCopied || Skipping()) return;
  if (PageTextRemains()) return;
  pageCopy.pageCopied = true;
  CopyShownPage(reading.readPos);
}
