// The work noted since the last pump (work.cpp): drawing, file or sound work done since
// the message pump last ran. The pump (device/frame.cpp) gives the CPU away when there was
// none: its idle rule. The rule is the kit's: every part that does such work notes it, and
// this file, beside the parts rather than in one of them, depends on nothing.
#pragma once

namespace kit {

void NoteWork();          // work happened since the last pump: the next is not idle
bool TakeWorkNoted();     // whether work was noted since the last call; starts anew

}  // namespace kit
