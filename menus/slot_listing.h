// The slot listing that the save and load screens share: the screen's own pictures, the
// three slots drawn over the screen's background picture with their texts, thumbnails and
// "Delete" labels, the fade in, the areas a click is tested against, and the focus that
// keys and gamepad buttons move over them. The two screens differ only in the values of
// their SlotScreenLook.
#pragma once

#include <cstdint>

#include "engine/resources.h"
#include "engine/screen_keys.h"
#include "menus/saved_game.h"

// What the save and the load screen draw differently.
struct SlotScreenLook {
  InterfacePicture background;  // the picture under the slots
  int32_t text[3];           // colour of the slot texts (slotInfoFont)
  int32_t label[3];          // colour of the "Delete" labels (deleteLabelFont)
  int32_t lineLimit;         // bytes of lines 1 and 2 the slot test reads
  bool loadScreen;           // the default font 17/34, slot 3's text also in it
};

extern const SlotScreenLook kSaveScreenLook;
extern const SlotScreenLook kLoadScreenLook;

// The state of an open save or load screen.
struct SlotScreen {
  const SlotScreenLook* look;
  int32_t backup = -1;     // the window as it was when the screen opened
  int32_t page = -1;       // the latest listing
  SlotSummary slots[3] = {};  // what the latest listing read of each slot
  bool occupied[3] = {false, false, false};
  // What is shown instead of a slot's text after a save or a load of it failed.
  enum class Failure { kNone, kNotSaved, kNotLoaded };
  Failure failure[3] = {Failure::kNone, Failure::kNone, Failure::kNone};
  bool shown = false;      // the first listing has faded in
  bool leaving = false;
  bool backToMenu = false; // left with Escape or B: the menu stays open
  ScreenFocus focus{};     // over the slots, their "Delete" labels and the return button
};

// Captures the window into the screen's backup and starts the focus on slot 1; leaves the
// back buffer as draw target.
void OpenSlotScreen(SlotScreen* screen);
// Builds a new listing, finishing or undoing a save cut short, repairing missing slot
// files and starting over, and fades it in: the first time over the old window,
// afterwards over the previous listing.
void ListSlots(SlotScreen* screen);
// The two halves of ListSlots: the new page, then its fade in.
void BuildSlotPage(SlotScreen* screen);
void FadeInSlotPage(SlotScreen* screen);
// Takes the focus frame off the screen and releases the backup and the listing.
void CloseSlotScreen(SlotScreen* screen);

// The slot (1 to 3) whose area holds the mouse, or 0.
int32_t SlotUnderMouse();
// Whether the mouse is on the "Delete" label of slot (tested whether or not it is drawn).
bool OnDeleteLabel(int32_t slot);
bool OnReturnButton();

// Draws the listing again without the focus frame, before the screen opens a dialog or
// closes.
void EraseSlotFocus(SlotScreen* screen);
// The keys of a slot screen's loop: Escape or B goes back to the menu, the return button
// leaves, a focused slot or label is chosen through act (which a dialog opened by the
// keys shows its focus in).
void TakeSlotKeys(SlotScreen* screen, void (*act)(SlotScreen* screen, int32_t slot,
                                                  bool onDelete));
