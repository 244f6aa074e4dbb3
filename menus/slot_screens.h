// The save and load screens, opened from the system menu, and the screen they take the
// thumbnail from.
#pragma once

#include <cstdint>

// The screen as it was when the system menu opened, while the menu is open (-1 while it
// is closed); the save screen takes its thumbnail from it.
extern int32_t menuBackup;

// LoadScreen leaves the chosen slot in pendingLoadSlot. Each returns true when the reader
// went back with Escape or B: the menu stays open.
bool SaveScreen();
bool LoadScreen();
