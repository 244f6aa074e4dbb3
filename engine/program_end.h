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

// Ends the program when the window's close button has been pressed (or an end signal
// came), unless a restore holds the end back.
void EndProgramIfClosed();

// The pump of a screen over the story (a dialog, the menu, the save and load screens, the
// backlog, the help and settings pages): the program ends, as a quit from the story does,
// once the window is gone or its close button was pressed.
void PumpOrEnd();

// While a saved game is being restored the page being read is half replaced: a close is
// left for the first look after the restore, so that a quit never keeps such a page.
void HoldProgramEnd(bool hold);
