// The player: opens the window and plays the game in the working folder. It takes no
// options; data/ is read and config.txt and the saves are written where it runs.
#include "engine/top/startup.h"

int main() { return RunGame(); }
