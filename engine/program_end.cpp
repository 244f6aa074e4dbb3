// The end of the program, from any screen: the kit ends and ProgramEnd unwinds to RunGame.
#include "engine/program_end.h"

#include "engine/read_marks.h"
#include "platform/kit.h"

// The read marks not yet written go to their file while the kit can still write.
void EndProgram(int code) {
  WriteReadMarks();
  EndKit();
  throw ProgramEnd{code};
}

void EndProgramIfClosed() {
  if (CloseRequested(kNoReset) == 1) EndProgram();
}
