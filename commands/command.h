// Script commands: the 14-cell bracketed items of a script. RunCommand reads the command
// at readPos and runs the handler of its kind.
#pragma once

#include "engine/filename.h"

extern FileName backgroundFileName;  // path of the current background picture

void RunCommand();

// First values of the commands' state (flags, channels, file names).
void ResetCommandState();
