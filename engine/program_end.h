// The end of the program: one procedure, which ends the kit and unwinds to the entry
// procedure (RunGame), so that tests and the headless runner go on afterwards.
#pragma once

// Thrown by EndProgram and caught by RunGame, so that ending the program unwinds to the
// entry instead of leaving the process (tests and the runner go on afterwards).
struct ProgramEnd {
  int code;
};

// Ends the program: EndKit, then unwinds to RunGame, which returns code.
[[noreturn]] void EndProgram(int code = 0);

// Ends the program when the window's close button has been pressed.
void EndProgramIfClosed();
