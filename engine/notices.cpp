// The notices over the window (notices.h): which failures are shown, and the plate they
// are drawn on, which the mode marks use too.
#include "engine/notices.h"

#include <cstring>

#include "engine/screen_area.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kNoticeMs = 4000;
constexpr int32_t kBriefNoticeMs = 1500;
constexpr int32_t kSavingStateMs = 8000;  // at start, while the window may still be coming
// A size read at a glance also in a window smaller than the picture, on a plate in the
// margin above the text, whose first row begins at y 30.
constexpr int32_t kNoticeFontSize = 24;
constexpr int32_t kNoticeY = 0, kNoticeHeight = 30;
constexpr int32_t kKinds = 4;

struct Notices {
  int32_t font = -1;                 // made at the first notice, released by EndKit
  bool failing[kKinds] = {};         // a failure of the kind was shown and none has ended it
};
Notices notices;

const char* TextOf(Notice notice) {
  switch (notice) {
    case Notice::kSettingsNotSaved: return "設定を保存できませんでした";
    case Notice::kReadMarksNotSaved: return "既読の記録を保存できませんでした";
    case Notice::kDeleteFailed: return "削除できませんでした";
    case Notice::kSkipHeldBack: return "未読のため停止";
  }
  return "";
}

// The plate is as wide as the text (a character of two bytes is as wide as the font is
// high) and centred.
void Show(const char* text, int32_t ms) {
  if (notices.font == -1) {
    notices.font = CreateFont(nullptr, kNoticeFontSize, 6, kFontEdged, -1, -1, 0, -1);
    NameFont(notices.font, "mark");
  }
  int32_t width = static_cast<int32_t>(std::strlen(text)) * kNoticeFontSize / 2 + 8;
  int32_t plate = MakeTextPlate(notices.font, text, width, kNoticeHeight);
  SetScreenNotice(plate, (kScreenWidth - width) / 2, kNoticeY, ms);
  FlipScreen();
}

}  // namespace

void ResetNotices() { notices = Notices{}; }

void ReportWrite(Notice notice, bool written) {
  bool& failing = notices.failing[static_cast<int>(notice)];
  if (notice == Notice::kDeleteFailed) {
    if (!written) Show(TextOf(notice), kNoticeMs);
    return;
  }
  if (written || failing) {
    failing = !written;
    return;
  }
  failing = true;
  if (SavingState() == kSavingOn) Show(TextOf(notice), kNoticeMs);
}

void ShowBriefNotice(Notice notice) { Show(TextOf(notice), kBriefNoticeMs); }

void ShowSavingState() {
  switch (SavingState()) {
    case kSavingHeldElsewhere:
      Show("別のプレイヤーが動いている間、セーブと設定は保存されません", kSavingStateMs);
      break;
    case kSavingNoLocks:
      Show("保存先のフォルダーをロックできないため、セーブと設定は保存されません", kSavingStateMs);
      break;
    case kSavingNoFolder:
      Show("保存先のフォルダーに書き込めないため、セーブと設定は保存されません", kSavingStateMs);
      break;
    default: break;
  }
}

void ShowNotice(const char* text) { Show(text, kBriefNoticeMs); }

int32_t MakeTextPlate(int32_t font, const char* text, int32_t width, int32_t height) {
  int target = DrawTarget();
  int blend = BlendParam();
  int32_t plate = MakeSurface(width, height, 1);
  SetDrawTarget(plate);
  SetBlendMode(kBlendAlpha, 160);
  DrawBox(0, 0, width, height, MakeColor(0, 0, 0), 1);
  SetBlendMode(kBlendAlpha, 255);
  DrawTextWithFont(4, 4, MakeColor(255, 255, 255), font, "%s", text);
  SetDrawTarget(target);
  SetBlendMode(kBlendAlpha, blend);
  return plate;
}
