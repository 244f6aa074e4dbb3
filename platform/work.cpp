// The work noted since the last pump, for the pump's idle rule (work.h).
#include "platform/work.h"

namespace kit {
namespace {

bool workSincePump = true;  // drawing, file or sound work since the last pump

}  // namespace

void NoteWork() { workSincePump = true; }

bool TakeWorkNoted() {
  bool work = workSincePump;
  workSincePump = false;
  return work;
}

}  // namespace kit
