// The kit's life: the settings made before InitKit, and InitKit and EndKit, which start
// and end every part of the kit in their order. It stands above the parts: it calls them,
// and no part calls it. The engine's start-up and the end of the program call these.
#include <cstdio>
#include <string>

#include "platform/cp932.h"
#include "platform/device/device.h"
#include "platform/device/device_sdl.h"
#include "platform/device/frame.h"
#include "platform/device/headless.h"
#include "platform/device/input.h"
#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/speech/speech_service.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"
#include "platform/sound/sound_check.h"
#include "platform/text/text.h"

namespace {

// What the settings before InitKit chose, for the device it opens.
kit::DeviceSettings settings;

}  // namespace

// ---- Settings before InitKit ----------------------------------------------------------

void SetGraphicsMode(int width, int height, int colourDepth, int refreshRate) {
  if (width > 0) settings.width = width;
  if (height > 0) settings.height = height;
}
void SetWindowed(int windowed) {}
void SetWaitVSync(int wait) { settings.waitVSync = wait != 0; }
void SetAlwaysRun(int alwaysRun) {}
void ShowMouseCursor(int show) { settings.showCursor = show != 0; }
void SetWindowCaption(const char* caption) {
  settings.caption = caption ? kit::Cp932ToUtf8(caption) : "";
}
void SetHardwareDrawing(int on) {}
void SetPremultipliedGlyphs(int on) {}
void EnableUserClose(int enable) { settings.userClose = enable != 0; }

// ---- InitKit and EndKit -----------------------------------------------------------------

int InitKit() {
  if (kit::CurrentDevice()) EndKit();
  std::string error;
  if (!kit::FindDefaultFace(&error, !kit::HeadlessSelected())) {
    std::fprintf(stderr, "horozukimi: %s\n", error.c_str());
    return -1;
  }
  auto device = kit::HeadlessSelected() ? kit::MakeHeadlessDevice() : kit::MakeSdlDevice();
  if (!kit::OpenDevice(std::move(device), settings)) {
    kit::ReleaseAllFonts();
    return -1;
  }
  // The window shows its first frame before it needs the pictures the start loads.
  kit::DecodePicturesWhenUsed(!kit::HeadlessSelected());
  kit::Input() = kit::InputState{};
  kit::CreateScreen(settings.width, settings.height);
  kit::ResetDrawState();
  kit::NoteWholeScreenChanged();
  kit::SetFrontBufferPresenter(kit::PresentScreen);
  return 0;
}

void EndKit() {
  if (!kit::CurrentDevice()) return;
  kit::NoteDeviceEnd();
  kit::EndSpeech();
  kit::ReleaseAllSounds();
  kit::ReleaseAllFonts();
  kit::CloseAllFiles();
  kit::ForgetDecodedPictures();
  kit::DecodePicturesWhenUsed(false);
  // The device goes before the surfaces: the headless device writes its pending
  // screenshots as it closes.
  kit::CloseDevice();
  kit::ReleaseAllSurfaces();
}
