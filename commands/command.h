// Script commands: the 14-cell bracketed items of a script. The reading loop's one way
// into commands/.
#pragma once

// Reads the command at readPos and runs the handler of its kind; readPos stays where it
// is, and the reading loop skips the 14 cells afterwards.
void RunCommand();
