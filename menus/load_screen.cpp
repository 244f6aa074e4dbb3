// The load screen, opened from the system menu: the three slots over load_menu.png. A
// click on an occupied slot asks, then leaves the slot in pendingLoadSlot for the reading
// loop to restore (RestoreSavedGame, restore.cpp); a click on the "Delete" label of an
// occupied slot asks, then makes it free. Free slots do nothing. The return button or the
// right button alone goes back to the menu.
//
// Slot 2 asks its load question only once the button is released, and waits for the
// release before it deletes; slots 1 and 3 ask while the button is still held.
#include "engine/base/pacing.h"
#include "engine/base/reading_state.h"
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
  WriteFreeSlot(slot);
  if (!AsksAfterRelease(slot)) WaitMouseRelease();
  ListSlots(screen);
}

void ChooseSlot(SlotScreen* screen, int32_t slot) {
  if (AsksAfterRelease(slot)) WaitMouseRelease();
  if (!screen->occupied[slot - 1]) return;
  if (AskConfirmation(kLoadQuestions[slot - 1]) != 1) return;
  pendingLoadSlot = slot;
  WaitMouseRelease();
}

// A held left button; a no answer goes back to the loop at once.
void TakeClick(SlotScreen* screen) {
  int32_t slot = SlotUnderMouse();
  if (slot == 0) {
    if (!OnReturnButton()) return;
    screen->leaving = true;
    WaitMouseRelease();
    return;
  }
  if (OnDeleteLabel(slot) && screen->occupied[slot - 1]) {
    DeleteSlot(screen, slot);
  } else {
    ChooseSlot(screen, slot);
  }
}

}  // namespace

void LoadScreen() {
  SlotScreen screen{&kLoadScreenLook};
  OpenSlotScreen(&screen);
  ListSlots(&screen);
  while (!screen.leaving && pendingLoadSlot == 0) {
    if (PumpMessages() == -1) break;
    int32_t buttons = MouseButtons();
    if (buttons == kMouseRight) break;
    if (buttons & kMouseLeft) TakeClick(&screen);
  }
  CloseSlotScreen(&screen);
  if (screen.leaving) PumpMessages();
}
