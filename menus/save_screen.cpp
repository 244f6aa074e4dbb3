// The save screen, opened from the system menu: the three slots over save_menu.png. A
// click on a slot asks, then saves the game into it (the thumbnail is the screen as it
// was when the menu opened); a click on the "Delete" label of an occupied slot asks, then
// makes it free. The return button or the right button alone goes back to the menu. Keys
// and gamepad buttons move a focus over the slots, their labels and the return button.
#include "engine/notices.h"
#include "engine/pacing.h"
#include "engine/program_end.h"
#include "engine/screen_keys.h"
#include "engine/screenshots.h"
#include "menus/dialog.h"
#include "menus/saved_game.h"
#include "menus/slot_listing.h"
#include "menus/slot_screens.h"
#include "platform/kit.h"

namespace {

const char* const kSaveQuestions[3] = {
    "データ1に保存しますか？", "データ2に保存しますか？", "データ3に保存しますか？"};
const char* const kDeleteQuestions[3] = {
    "セーブ1を消去しますか？", "セーブ2を消去しますか？", "セーブ3を消去しますか？"};

// A save that cannot be written keeps the slot's old files and says so in its place.
void SaveIntoSlot(SlotScreen* screen, int32_t slot) {
  DateTime now{};
  LocalDateTime(&now);
  bool saved = WriteOccupiedSlot(slot, CaptureSavedGame(now), menuPictures.backup);
  screen->failure[slot - 1] = saved ? SlotScreen::Failure::kNone : SlotScreen::Failure::kNotSaved;
}

// A slot chosen by a click or by the keys: its "Delete" label frees an occupied slot,
// anywhere else saves into it, each after a yes. No answer goes back to the loop at once,
// so a button still held over the slot asks again.
void ActOnSlot(SlotScreen* screen, int32_t slot, bool onDelete) {
  if (onDelete && screen->occupied[slot - 1]) {
    if (AskConfirmation(kDeleteQuestions[slot - 1]) != 1) return;
    ReportWrite(Notice::kDeleteFailed, WriteFreeSlot(slot));
    screen->failure[slot - 1] = SlotScreen::Failure::kNone;
  } else {
    if (AskConfirmation(kSaveQuestions[slot - 1]) != 1) return;
    SaveIntoSlot(screen, slot);
  }
  ListSlots(screen);
  WaitMouseRelease();
}

// A held left button.
void TakeClick(SlotScreen* screen) {
  int32_t slot = SlotUnderMouse();
  if (slot == 0) {
    if (OnReturnButton()) screen->leaving = true;
    return;
  }
  ActOnSlot(screen, slot, OnDeleteLabel(slot));
}

}  // namespace

bool SaveScreen() {
  SlotScreen screen{&kSaveScreenLook};
  OpenSlotScreen(&screen);
  ListSlots(&screen);
  ScreenOpened();
  WaitOpenerRelease();
  while (!screen.leaving) {
    PumpOrEnd();
    OfferScreenshotKey();
    int32_t buttons = MouseButtons();
    if (buttons == kMouseRight) screen.leaving = true;
    if (buttons & kMouseLeft) {
      EraseSlotFocus(&screen);
      TakeClick(&screen);
    } else if (!screen.leaving) {
      TakeSlotKeys(&screen, ActOnSlot);
    }
  }
  CloseSlotScreen(&screen);
  return screen.backToMenu;
}
