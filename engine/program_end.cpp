// The end of the program, from any screen: the kit ends and ProgramEnd unwinds to RunGame.
#include "engine/program_end.h"

#include "engine/read_marks.h"
#include "engine/reading_modes.h"
#include "platform/kit.h"

void KeepReadMarks() {
  MarkPageLeft();
  WriteReadMarks();
}

namespace {
void (*keepAtQuit)() = nullptr;
bool endHeld = false;  // HoldProgramEnd
}  // namespace

void SetKeepAtQuit(void (*keep)()) { keepAtQuit = keep; }

// The reader's place and the read marks go to their files while the kit can still write.
void EndProgram(int code) {
  endHeld = false;
  if (code == 0 && keepAtQuit != nullptr) keepAtQuit();
  KeepReadMarks();
  EndKit();
  throw ProgramEnd{code};
}

void EndProgramIfClosed() {
  if (!endHeld && CloseRequested(kNoReset) == 1) EndProgram();
}

void PumpOrEnd() {
  if (PumpMessages() == -1) EndProgram();
  EndProgramIfClosed();
}

void HoldProgramEnd(bool hold) { endHeld = hold; }
