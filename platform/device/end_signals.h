// The signals that ask the program to end (SIGTERM, which a desktop logout sends before it
// kills, SIGINT and SIGHUP), watched while a device is open and taken by the message pump
// as the window's close button. Called by the frame (frame.cpp) alone.
#pragma once

namespace kit {

void WatchEndSignals();         // OpenDevice: the three signals only raise a flag
void StopWatchingEndSignals();  // CloseDevice: the handlers from before come back
bool TakeEndSignal();           // whether one arrived since the last take

}  // namespace kit
