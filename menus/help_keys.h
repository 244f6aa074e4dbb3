// The keys and gamepad buttons of the reader (the table of the reader's actions,
// engine/reader_actions.h), the menu and its screens, and the backlog: the lines that the
// help page (menus/help_page.cpp) draws in Japanese and that the player's manual page
// lists in English, a test holding the two to them. A new key is one more row
// (menus/help_keys.cpp): one line of the help page, one entry of the manual's KEYS section.
#pragma once

#include <vector>

#include "engine/reader_actions.h"

// Every line of the page in order: the reader's heading and actions, then the rest. The
// text is CP932, as everything the page draws.
std::vector<HelpLine> HelpPageLines();
