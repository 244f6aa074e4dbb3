// The keyboard's scan codes for the SDL device and for the key names of the runner's
// timeline: SDL names keys by USB usage ids, the engine by the scan codes of the kit's scan
// table (kit.h).
#pragma once

#include <SDL.h>

namespace kit {

// The scan code the engine names the key by, or 0 for a key outside the kit's table.
int ScanCodeOf(SDL_Scancode sdl);

}  // namespace kit
