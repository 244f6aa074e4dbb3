// Screens opened over the reading at the top floor: the system menu, the backlog, the bare
// picture, the help and settings pages and the quick slot's question, offered by the waits
// and while text is drawn; the strip at the left edge that opens the system menu; and the
// time the screens stayed open, which auto mode's delay leaves out.
#pragma once

#include <cstdint>

// First values: no screen opened yet, the strip not spent.
void ResetOverReading();

// Offers a screen over the reading (screen may open it or not): skip holds still meanwhile;
// when it opened, switched skip ends and the time it stayed open counts apart from auto
// mode's delay.
void OpenOverReading(void (*screen)());

// Opens a page of the player's own (the help page, the settings page) over the reading.
// The click that closes it is used up: a pointer it leaves in the strip at the left edge
// (a click outside the settings panel there) opens the system menu only once it has left
// the strip and come back.
void OpenPlayerPage(void (*page)());

// Opens the system menu over the reading when the pointer lies in the strip at the left
// edge. Whether it opened is the pointer's test, never the time the offer took: in the
// window the clock moves while nothing opens.
void OfferSystemMenu();

// The milliseconds spent so far in screens opened over the reading.
int32_t MsSpentInScreens();
