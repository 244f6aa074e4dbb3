// The end of the program, from any screen: the kit ends and ProgramEnd unwinds to RunGame.
#include "engine/base/program_end.h"

#include "platform/kit.h"

void EndProgram(int code) {
  EndKit();
  throw ProgramEnd{code};
}

void EndProgramIfClosed() {
  if (CloseRequested(kNoReset) == 1) EndProgram();
}
