// The load screen, opened from the system menu: the three slots over load_menu.png. A
// click on an occupied slot asks, then leaves the slot in pendingLoadSlot for the reading
// loop to restore (RestoreSavedGame, restore.cpp); a click on the "Delete" label of an
// occupied slot asks, then makes it free. Free slots do nothing. The return button or the
// right button alone goes back to the menu. Keys and gamepad buttons move a focus over the
// slots, their labels and the return button.
//
// Slot 2 asks its load question only once the button is released, and waits for the
// release before it deletes; slots 1 and 3 ask while the button is still held, and wait
// for its release after a yes. A slot that cannot be restored is refused with
// "読み込めませんでした" in its text place.
#include <utility>

#include "engine/notices.h"
#include "engine/pacing.h"
#include "engine/program_end.h"
#include "engine/reading_state.h"
#include "engine/screen_keys.h"
#include "engine/screenshots.h"
#include "menus/dialog.h"
#include "menus/saved_game.h"
#include "menus/slot_listing.h"
#include "menus/slot_screens.h"
#include "platform/kit.h"

namespace {

const char* const kLoadQuestions[3] = {
    "データ1を読み込みますか？", "データ2を読み込みますか？", "データ3を読み込みますか？"};
const char* const kDeleteQuestions[3] = {
    "データ1を消去しますか？", "データ2を消去しますか？", "データ3を消去しますか？"};

bool AsksAfterRelease(int32_t slot) { return slot == 2; }

void DeleteSlot(SlotScreen* screen, int32_t slot) {
  if (AskConfirmation(kDeleteQuestions[slot - 1]) != 1) return;
  if (AsksAfterRelease(slot)) WaitMouseRelease();
  ReportWrite(Notice::kDeleteFailed, WriteFreeSlot(slot));
  screen->failure[slot - 1] = SlotScreen::Failure::kNone;
  if (!AsksAfterRelease(slot)) WaitMouseRelease();
  ListSlots(screen);
}

// A slot that is not sound is refused before anything changes: its text place says so,
// and the screen goes on.
void RefuseSlot(SlotScreen* screen, int32_t slot) {
  screen->failure[slot - 1] = SlotScreen::Failure::kNotLoaded;
  ListSlots(screen);
  WaitMouseRelease();
}

// On a yes the slot is read and checked whole; a sound one is held for the restore.
// Slot 2 has waited for the button's release before its question and returns at once.
void ChooseSlot(SlotScreen* screen, int32_t slot) {
  if (AsksAfterRelease(slot)) WaitMouseRelease();
  if (!screen->occupied[slot - 1]) return;
  if (AskConfirmation(kLoadQuestions[slot - 1]) != 1) return;
  RestorableGame game;
  if (!ReadRestorableGame(slot, &game)) {
    RefuseSlot(screen, slot);
    return;
  }
  HoldRestorableGame(std::move(game));
  reading.pendingLoadSlot = slot;
  if (!AsksAfterRelease(slot)) WaitMouseRelease();
}

// A slot chosen by a click or by the keys; a no answer goes back to the loop at once.
void ActOnSlot(SlotScreen* screen, int32_t slot, bool onDelete) {
  if (onDelete && screen->occupied[slot - 1]) {
    DeleteSlot(screen, slot);
  } else {
    ChooseSlot(screen, slot);
  }
}

// A held left button.
void TakeClick(SlotScreen* screen) {
  int32_t slot = SlotUnderMouse();
  if (slot == 0) {
    if (!OnReturnButton()) return;
    screen->leaving = true;
    WaitMouseRelease();
    return;
  }
  ActOnSlot(screen, slot, OnDeleteLabel(slot));
}

}  // namespace

bool LoadScreen() {
  SlotScreen screen{&kLoadScreenLook};
  OpenSlotScreen(&screen);
  ListSlots(&screen);
  ScreenOpened();
  while (!screen.leaving && !LoadRequested()) {
    PumpOrEnd();
    OfferScreenshotKey();
    int32_t buttons = MouseButtons();
    if (buttons == kMouseRight) break;
    if (buttons & kMouseLeft) {
      EraseSlotFocus(&screen);
      TakeClick(&screen);
    } else {
      TakeSlotKeys(&screen, ActOnSlot);
    }
  }
  CloseSlotScreen(&screen);
  if (screen.leaving) PumpMessages();
  return screen.backToMenu;
}
