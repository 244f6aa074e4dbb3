// The end of the program, from any screen: the kit ends and ProgramEnd unwinds to RunGame.
#include "engine/program_end.h"

#include "engine/read_marks.h"
#include "engine/reading_modes.h"
#include "platform/kit.h"

void KeepReadMarks() {
  MarkPageLeft();
  WriteReadMarks();
}

// The read marks go to their file while the kit can still write.
void EndProgram(int code) {
  KeepReadMarks();
  EndKit();
  throw ProgramEnd{code};
}

void EndProgramIfClosed() {
  if (CloseRequested(kNoReset) == 1) EndProgram();
}
