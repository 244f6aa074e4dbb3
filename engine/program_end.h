// The end of the program: one procedure, which ends the kit and unwinds to the entry
// procedure (RunGame), so that tests and the headless runner go on afterwards.
#pragma once

// Thrown by EndProgram and caught by RunGame, so that ending the program unwinds to the
// entry instead of leaving the process (tests and the runner go on afterwards).
struct ProgramEnd {
  int code;
};

// The read marks at the end of a run (the program's end, or the runner's --until): the
// page being read is left, and the marks not yet written go to their file.
void KeepReadMarks();

// What a quit keeps of the reader's place (the resume slot), given by start-up: called by
// EndProgram before the read marks, for a quit (code 0) only.
void SetKeepAtQuit(void (*keep)());

// Ends the program: the place at a quit, KeepReadMarks, EndKit, then unwinds to RunGame,
// which returns code.
[[noreturn]] void EndProgram(int code = 0);

// Ends the program when the window's close button has been pressed.
void EndProgramIfClosed();
