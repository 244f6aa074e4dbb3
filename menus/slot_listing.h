// The slot listing that the save and load screens share: the screen's own pictures, the
// three slots drawn over the screen's background picture with their texts, thumbnails and
// "Delete" labels, the fade in, and the areas a click is tested against. The two screens
// differ only in the values of their SlotScreenLook.
#pragma once

#include <cstdint>

#include "engine/base/resources.h"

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
  bool occupied[3] = {false, false, false};
  bool saveFailed[3] = {false, false, false};  // shown instead of the slot's text
  bool shown = false;      // the first listing has faded in
  bool leaving = false;
};

// Captures the window into the screen's backup; leaves the back buffer as draw target.
void OpenSlotScreen(SlotScreen* screen);
// Builds a new listing, repairing missing slot files and starting over, and fades it in:
// the first time over the old window, afterwards over the previous listing.
void ListSlots(SlotScreen* screen);
// The two halves of ListSlots: the new page, then its fade in.
void BuildSlotPage(SlotScreen* screen);
void FadeInSlotPage(SlotScreen* screen);
// Releases the backup and the listing.
void CloseSlotScreen(SlotScreen* screen);

// The slot (1 to 3) whose area holds the mouse, or 0.
int32_t SlotUnderMouse();
// Whether the mouse is on the "Delete" label of slot (tested whether or not it is drawn).
bool OnDeleteLabel(int32_t slot);
bool OnReturnButton();
