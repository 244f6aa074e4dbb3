// Where the menus' buttons, markers and slots lie on the 800x600 screen: the areas a click
// is tested against and the places the menus draw at. The system menu, the slot screens,
// the confirmation dialog and the backlog take them from here, and so does the demo
// generator, which paints the interface pictures around them; so this header includes
// nothing of the engine but the type of an area.
#pragma once

#include <cstdint>

#include "engine/screen_area.h"

// ---- System menu ------------------------------------------------------------------------
// The strip at the left edge that opens the menu from the reading.
constexpr ScreenArea kMenuStrip{0, 0, 60, 650};
// Right of the menu's panel: a click there closes the menu.
constexpr ScreenArea kMenuOutside{230, 0, kScreenWidth, kScreenHeight};
constexpr ScreenArea kMenuLoad{23, 96, 93, 126}, kMenuSave{23, 140, 93, 161},
    kMenuBacklog{23, 175, 144, 196}, kMenuView{23, 209, 155, 240},
    kMenuTitle{23, 415, 85, 442}, kMenuQuit{23, 455, 70, 485};
// The text speeds the menu offers, their boxes, and where the marker picture lands on each.
constexpr int32_t kMenuSpeedCount = 6;
constexpr int32_t kMenuSpeeds[kMenuSpeedCount] = {1, 2, 3, 4, 8, 30};
constexpr ScreenArea kMenuSpeedBoxes[kMenuSpeedCount] = {
    {23, 335, 48, 375},   {55, 335, 80, 375},   {87, 335, 112, 375},
    {119, 335, 144, 375}, {151, 335, 176, 375}, {183, 335, 208, 375}};
constexpr int32_t kSpeedMarkerX[kMenuSpeedCount] = {26, 58, 90, 123, 154, 186};
constexpr int32_t kSpeedMarkerY = 346;
// The click-wait boxes by the value of autoAdvance (0: click waits kept, 1: passed), and
// where the marker lands on each.
constexpr ScreenArea kMenuClickWaitBoxes[2] = {{122, 257, 147, 297}, {190, 257, 215, 297}};
constexpr int32_t kClickWaitMarkerX[2] = {123, 186};
constexpr int32_t kClickWaitMarkerY = 263;

// ---- Save and load screens --------------------------------------------------------------
// Where a slot lies on the page; its area spans x kSlotAreaLeft to kSlotAreaRight.
struct SlotPlace {
  int32_t top, bottom;  // the slot's area
  int32_t textY;        // the text at x kSlotTextX, the "Delete" label at x kDeleteLabelX
  int32_t thumbnailY;   // the thumbnail at x kThumbnailX
};
constexpr SlotPlace kSlotPlaces[3] = {
    {70, 190, 134, 84}, {230, 350, 291, 237}, {370, 490, 439, 380}};
constexpr int32_t kSlotAreaLeft = 230, kSlotAreaRight = 750;
constexpr int32_t kSlotTextX = 265, kDeleteLabelX = 514, kThumbnailX = 569;
// The "Delete" label's area reaches this far right and down from where it is drawn.
constexpr int32_t kDeleteLabelWidth = 30, kDeleteLabelHeight = 10;
// The label as deleteLabelFont draws it, which the focus frames whole: wider and taller
// than its area.
constexpr int32_t kDeleteLabelShownWidth = 48, kDeleteLabelShownHeight = 16;
constexpr int32_t kThumbnailWidth = 133, kThumbnailHeight = 100;
constexpr ScreenArea kSlotReturn{565, 530, 713, 573};

// ---- Confirmation dialog ----------------------------------------------------------------
// The 530x150 box of the question on the screen, and its two answers.
constexpr int32_t kDialogX = 136, kDialogY = 225, kDialogWidth = 530, kDialogHeight = 150;
constexpr ScreenArea kDialogYes{210, 315, 370, 350}, kDialogNo{410, 315, 570, 350};

// ---- Backlog ----------------------------------------------------------------------------
struct BacklogButton {
  ScreenArea area;
  int32_t pages;  // + newer, - older, 0 close
};
// Tested in this order; the first that holds the pointer acts.
constexpr BacklogButton kBacklogButtons[] = {
    {{236, 570, 254, 593}, 5},  {{270, 568, 365, 588}, 1}, {{385, 560, 441, 591}, -1},
    {{462, 572, 483, 595}, -5}, {{532, 568, 620, 595}, 0},
};
// The band in which the buttons are shown, inside every button's area (the areas are of
// different heights): the interface picture draws them there, the focus frames them there.
constexpr int32_t kBacklogButtonsTop = 572, kBacklogButtonsBottom = 588;
constexpr ScreenArea ShownBacklogButton(const BacklogButton& b) {
  return {b.area.x1, kBacklogButtonsTop, b.area.x2, kBacklogButtonsBottom};
}
