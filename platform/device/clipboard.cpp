// The clipboard: the engine's text (CP932) handed to the open device as UTF-8. The SDL
// window puts it on the desktop's clipboard; the headless device adds it to its file.
// Only line ends and tabs of the control characters go with it: a control byte left in
// the script (after a lead byte, where it ends a broken character) would reach whatever
// the reader pastes into, a terminal among them.
#include <algorithm>
#include <string>

#include "platform/cp932.h"
#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/kit.h"

namespace {

// A control byte of UTF-8 is never part of a longer character.
bool NotPasted(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\n' && c != '\t') || b == 0x7F;
}

}  // namespace

int CopyTextToClipboard(const char* text) {
  kit::Device* device = kit::CurrentDevice();
  if (!device || !text) return -1;
  std::string utf8 = kit::Cp932ToUtf8(text);
  utf8.erase(std::remove_if(utf8.begin(), utf8.end(), NotPasted), utf8.end());
  device->SetClipboard(utf8);
  return 0;
}
