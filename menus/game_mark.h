// The game a player's own slot (quick or resume) was written for. Another game folder may
// share the reader's save folder; its slots are not this game's to offer. The mark is a
// thirteenth line after the twelve of the saved game, which the readers of a slot's
// twelve lines never reach; the three slots of the menus carry none. WriteOwnSlot writes
// it; the quick load and the resume offer (menus/own_slots.cpp) check it.
#pragma once

#include <cstdint>

// Writes this game's mark as the next line of the opened file.
void WriteGameMark(int32_t handle);
// Whether a line read from a slot is this game's mark.
bool IsThisGamesMark(const char* line);
