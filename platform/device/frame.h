// The frame (frame.cpp): the one open device, the message pump with its idle rule, and
// presenting the screen with the overlay. Shared by the devices, the sounds, the clock and
// the kit's life, never seen by the engine.
#pragma once

#include <memory>

namespace kit {

// ---- The open device -------------------------------------------------------------------
class Device;
struct DeviceSettings;
Device* CurrentDevice();   // the open device, or null outside InitKit..EndKit
// Opens the device for InitKit and makes it the current one; false when it cannot open.
bool OpenDevice(std::unique_ptr<Device> device, const DeviceSettings& settings);
void NoteDeviceEnd();      // EndKit: the clock's last reading, kept for Milliseconds
void CloseDevice();        // EndKit: closes the device; no device is open after
int LastDeviceMs();        // the clock when the device was last closed

// ---- Presenting -------------------------------------------------------------------------
void PresentScreen();      // shows the screen's changes on the device; counts a frame

}  // namespace kit
