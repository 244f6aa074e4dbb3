// The reader's screenshots (screenshots.h): the file's name from the local date and time,
// the folder beside the saves, the screen buffer written through the kit's one writer.
#include "engine/screenshots.h"

#include <cstdio>

#include "engine/notices.h"
#include "engine/reader_actions.h"
#include "platform/kit.h"

const char* const kScreenshotFolder = "screenshots";

namespace {

// More screenshots than this in one second are refused, not written over.
constexpr int kMostInASecond = 100;

int ScreenshotKey() {
  for (int32_t i = 0; i < kReaderKeyCount; ++i) {
    if (kReaderKeys[i].action == ReaderAction::kScreenshot) return kReaderKeys[i].scanCode;
  }
  return 0;
}

// The first name of this second that no file has yet; false when every one is taken.
bool FreeName(char* name, size_t size) {
  DateTime now{};
  LocalDateTime(&now);
  for (int n = 1; n <= kMostInASecond; ++n) {
    char suffix[8] = "";
    if (n > 1) std::snprintf(suffix, sizeof suffix, "_%d", n);
    std::snprintf(name, size, "%s/screenshot_%04d%02d%02d_%02d%02d%02d%s.png", kScreenshotFolder,
                  now.year, now.month, now.day, now.hour, now.minute, now.second, suffix);
    if (FileSize(name) < 0) return true;
  }
  return false;
}

// The screen buffer into a new file; the draw target is left as it was.
bool WriteScreen(const char* name) {
  int handle = CreateWriteFile(name);
  if (handle <= 0) return false;
  int target = DrawTarget();
  SetDrawTarget(kBackBuffer);
  bool written = WritePngFile(handle) == 0;
  SetDrawTarget(target);
  if (!written) {
    DiscardWriteFile(handle);
    return false;
  }
  return CloseWriteFile(handle) == 0;
}

}  // namespace

void SaveScreenshot() {
  char name[96];
  bool saved = MakeWritableFolder(kScreenshotFolder) == 0 && FreeName(name, sizeof name) &&
               WriteScreen(name);
  ShowNotice(saved ? "スクリーンショットを保存しました" : "スクリーンショットを保存できませんでした");
}

void OfferScreenshotKey() {
  if (TakeKeyPress(ScreenshotKey()) != 0) SaveScreenshot();
}
