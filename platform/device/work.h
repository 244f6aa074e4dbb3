// The work noted since the last pump (work.cpp): drawing, file or sound work done since
// the message pump last ran. The pump (frame.cpp) gives the CPU away when there was none:
// its idle rule. Every part of the kit that does such work notes it; this file depends on
// nothing, so that they all can.
#pragma once

namespace kit {

void NoteWork();          // work happened since the last pump: the next is not idle
bool TakeWorkNoted();     // whether work was noted since the last call; starts anew

}  // namespace kit
