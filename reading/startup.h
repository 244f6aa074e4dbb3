// Start-up and the one reset of the engine state. RunGame is the program's entry
// procedure: it sets up the kit, creates every lasting resource, reads the configuration,
// loads the start script and runs the reading loop. The player's main and the headless
// runner call it.
#pragma once

#include "engine/program_end.h"

// Runs the program; returns its exit code (0 after a quit or a close, -1 when the kit
// cannot start, 1 when the start script cannot be opened).
int RunGame();

// Gives every piece of engine state its first value. RunGame calls it first; tests call
// it between runs.
void ResetEngineState();

// Start-up without the reading loop: steps up to the clear of the start script's status
// lines, over state that ResetEngineState has just given its first values. Returns 0, -1
// when InitKit fails; ends the program when the start script fails.
int StartUp();
