// The yes/no question asked before every irreversible step of the menus: quitting, going
// back to the title, saving, loading and deleting a saved game.
#pragma once

#include <cstdint>

// Asks question (CP932) in a box over a blurred copy of the screen and returns 1 for yes,
// 0 for no, after the screen has faded back to what it showed before. The keys' focus
// starts on いいえ. Leaves the back buffer as draw target, blend (1, 255) and the default
// font at size 24, type 35. The left button may still be held when it returns.
int32_t AskConfirmation(const char* question);
