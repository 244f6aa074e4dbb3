// The SDL window device (device_sdl.cpp): made by the kit's life when no headless session
// is chosen; its way of presenting and its window are reachable by tests and benchmarks.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/device/device.h"

namespace kit {

std::unique_ptr<Device> MakeSdlDevice();

// How the SDL device shows the screen: chosen by measurement (once per machine, kept in
// display.txt), or fixed by tests and benchmarks.
enum class PresentPath;
void SetPresentPath(PresentPath path);
// What the open SDL window shows at (x, y) of its drawable, as 0xRRGGBB; for tests.
bool ReadWindowPixel(int x, int y, uint32_t* rgb);
// The open SDL window (an SDL_Window*), for tests that move it; null when none.
void* OpenSdlWindow();

}  // namespace kit
