// The steps of the system menu and the backlog that bench/menus_bench measures on their
// own. PrepareMenu captures and blurs the screen behind the menu and rereads the text
// speed; PrepareBacklog makes the backlog's darkened, blurred background from the screen;
// LayOutBacklogPage lays the page beginning at cell start out on the backlog's screen. Each
// Release frees what its Prepare made.
#pragma once

#include <cstdint>

void PrepareMenu();
void ReleaseMenu();
void PrepareBacklog();
void LayOutBacklogPage(int32_t start);
void ReleaseBacklog();
