// The save and load screens, opened from the system menu, and the screen they take the
// thumbnail from.
#pragma once

#include <cstdint>

// The pictures of the system menu while it is open (-1 while it is closed). Owned by
// system_menu.cpp; the save screen takes its thumbnail from backup.
struct MenuPictures {
  int32_t backup = -1;       // the screen as it was when the system menu opened
  int32_t backdrop = -1;     // backup blurred
  int32_t viewCapture = -1;  // the menu screen while the bare picture is shown
};
extern MenuPictures menuPictures;

// LoadScreen leaves the chosen slot in pendingLoadSlot. Each returns true when the reader
// went back with Escape or B: the menu stays open.
bool SaveScreen();
bool LoadScreen();
