// The clipboard: the engine's text (CP932) handed to the open device as UTF-8. The SDL
// window puts it on the desktop's clipboard; the headless device adds it to its file.
#include "platform/cp932.h"
#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/kit.h"

int CopyTextToClipboard(const char* text) {
  kit::Device* device = kit::CurrentDevice();
  if (!device || !text) return -1;
  device->SetClipboard(kit::Cp932ToUtf8(text));
  return 0;
}
