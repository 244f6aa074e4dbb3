// Calm presenting (calm_present.cpp): with the reader's calm setting on (SetCalmScreen),
// the window's brightness changes by no more than a small step a frame, and a larger change
// of the screen is spread over the frames that follow. Called by the frame's presents and
// pumps (frame.cpp), never seen by the engine.
#pragma once

namespace kit {

class Device;
class ScreenChanges;
struct Surface;

// Calm off, no picture shown yet: a device was opened.
void ResetCalmPresenting();
// Presents screen, whose changes since the last present are changes: as it is, or with
// the calm setting one step of the way from what the window shows.
void ShowScreen(Device& device, const Surface& screen, const ScreenChanges& changes);
// While the window is still on its way to the screen last presented, presents the next
// step and returns true; else false.
bool ShowNextCalmStep(Device& device);

}  // namespace kit
