// The kit's frame: the one open device, the message pump with its idle rule (work.cpp
// notes the work), and presenting the screen's changes (screen_changes.cpp) with the
// overlays: the mode mark and the notice the kit takes away by itself. The engine pumps and flips through these; the kit's life opens and closes the
// device; the device (device_sdl.cpp or device_headless.cpp) does the work that needs a
// window or a clock.
#include "platform/device/frame.h"

#include <algorithm>
#include <vector>

#include "platform/device/calm_present.h"
#include "platform/device/device.h"
#include "platform/device/end_signals.h"
#include "platform/device/input.h"
#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"
#include "platform/speech/speech_service.h"
#include "platform/work.h"

namespace kit {
namespace {

// A picture laid over each present at (x, y), never entering the screen buffer.
struct Overlay {
  int picture = -1;
  int x = 0, y = 0;
};
constexpr int kMarkOverlay = 0, kNoticeOverlay = 1;

// The open device and what the frame knows of the screen and the pumps.
struct Frame {
  std::unique_ptr<Device> device;
  int lastMs = 0;             // the clock when the device was closed
  Overlay overlays[2];        // the mark (SetScreenOverlay), then the notice over it
  int noticeUntilMs = 0;      // when the notice is taken away (SetScreenNotice)
  bool userClose = true;      // a close (or an end signal) ends the window at once
};

Frame frame;

}  // namespace

Device* CurrentDevice() { return frame.device.get(); }

int LastDeviceMs() { return frame.lastMs; }

bool OpenDevice(std::unique_ptr<Device> device, const DeviceSettings& settings) {
  WatchEndSignals();
  if (!device->Open(settings)) {
    StopWatchingEndSignals();
    return false;
  }
  frame.device = std::move(device);
  frame.userClose = settings.userClose;
  for (Overlay& overlay : frame.overlays) overlay = Overlay{};
  ResetCalmPresenting();
  NoteWork();
  return true;
}

void CloseDevice() {
  if (!frame.device) return;
  frame.device->Close();
  frame.device.reset();
  StopWatchingEndSignals();
}

void NoteDeviceEnd() {
  if (frame.device) frame.lastMs = frame.device->Now();
}



namespace {

PixelRect OverlayRect(const Overlay& overlay) {
  const Surface* picture = FindSurface(overlay.picture);
  if (!picture) return PixelRect{};
  return PixelRect{overlay.x, overlay.y, picture->width, picture->height};
}

// The pixels of the screen under one overlay, to be given back after the present.
struct Covered {
  CopyRect r;
  std::vector<uint32_t> pixels;
};

// Lays the overlay over the screen, keeping what it covers.
void LayOverlay(const Overlay& overlay, std::vector<Covered>* covered) {
  const Surface* picture = FindSurface(overlay.picture);
  if (!picture) return;
  Surface& screen = Screen();
  CopyRect r{overlay.x, overlay.y, 0, 0, picture->width, picture->height};
  if (!ClipCopy(&r, screen.width, screen.height, picture->width, picture->height)) return;
  Covered kept{r, std::vector<uint32_t>(size_t(r.w) * r.h)};
  BlendFactors f;
  f.targetAlpha = false;
  for (int y = 0; y < r.h; ++y) {
    uint32_t* row = screen.Row(r.y + y) + r.x;
    std::copy(row, row + r.w, kept.pixels.begin() + size_t(y) * r.w);
    BlendSpan(row, picture->Row(r.sy + y) + r.sx, r.w, SourceKind::kAlpha, f);
  }
  NoteScreenDrawn(PixelRect{r.x, r.y, r.w, r.h});
  covered->push_back(std::move(kept));
}

// Lays the overlays over the screen for one present, then gives the screen its own pixels
// back (the last laid first), so that nothing but the window ever holds an overlay. The
// draws that wait on the screen happen first: the pixels kept and given back are the
// screen's whole.
void PresentWithOverlays() {
  Surface& screen = Screen();
  FinishPendingDraws(&screen);
  std::vector<Covered> covered;
  for (const Overlay& overlay : frame.overlays) LayOverlay(overlay, &covered);
  ShowScreen(*frame.device, screen, PendingScreenChanges());
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    for (int y = 0; y < it->r.h; ++y) {
      std::copy(it->pixels.begin() + size_t(y) * it->r.w,
                it->pixels.begin() + size_t(y + 1) * it->r.w, screen.Row(it->r.y + y) + it->r.x);
    }
  }
}

bool AnyOverlay() {
  for (const Overlay& overlay : frame.overlays) {
    if (FindSurface(overlay.picture)) return true;
  }
  return false;
}

// Where an overlay was and where it goes are shown anew at the next present.
int SetOverlay(int which, int pic, int x, int y) {
  if (!frame.device) return -1;
  Overlay& overlay = frame.overlays[which];
  NoteScreenDrawn(OverlayRect(overlay));
  overlay = Overlay{FindSurface(pic) ? pic : -1, x, y};
  NoteScreenDrawn(OverlayRect(overlay));
  return overlay.picture == -1 && pic != -1 ? -1 : 0;
}

// A notice whose time is over is taken away and the screen shown without it.
void EndNoticeWhenDue() {
  if (frame.overlays[kNoticeOverlay].picture == -1) return;
  if (frame.device->Now() - frame.noticeUntilMs < 0) return;
  SetOverlay(kNoticeOverlay, -1, 0, 0);
  PresentScreen();
}

}  // namespace

void PresentScreen() {
  if (frame.device) {
    if (AnyOverlay()) {
      PresentWithOverlays();
    } else {
      ShowScreen(*frame.device, Screen(), PendingScreenChanges());
    }
  }
  ClearScreenChanges();
}

int NoticeDeadline(int* ms) {
  if (!frame.device || frame.overlays[kNoticeOverlay].picture == -1) return 0;
  *ms = frame.noticeUntilMs;
  return 1;
}

}  // namespace kit

using kit::frame;
using kit::Input;

// ---- Pump and flip -----------------------------------------------------------

// A pump that follows another with no work in between is idle: the device gives the CPU
// away for a moment (or the headless clock moves on 1 ms), so a wait loop costs nothing
// while a script load, which pumps once per character, runs at full speed.
int PumpMessages() {
  if (!frame.device) return -1;
  // A window still on its way to a calm screen takes its next step; the pump is not idle.
  if (kit::ShowNextCalmStep(*frame.device)) kit::NoteWork();
  if (kit::TakeWorkNoted()) {
    frame.device->Worked();
  } else {
    frame.device->Idle();
  }
  kit::EndNoticeWhenDue();
  Input().polled = false;
  kit::BeginInputPump(Input(), frame.device->Now());
  frame.device->Pump(Input());
  if (!Input().active) kit::ForgetUnseenInput(Input());
  kit::ServeSpeech();
  // An end signal is the close button pressed.
  if (kit::TakeEndSignal()) (frame.userClose ? Input().gone : Input().closeRequested) = true;
  return Input().gone ? -1 : 0;
}

int PollMessages() {
  kit::NoteWork();
  return PumpMessages();
}

int FlipScreen() {
  if (!frame.device) return -1;
  kit::PresentScreen();
  return 0;
}

int SetScreenOverlay(int pic, int x, int y) {
  return kit::SetOverlay(kit::kMarkOverlay, pic, x, y);
}

int SetScreenNotice(int pic, int x, int y, int ms) {
  if (kit::SetOverlay(kit::kNoticeOverlay, pic, x, y) != 0) return -1;
  frame.noticeUntilMs = frame.device->Now() + std::max(ms, 0);
  return 0;
}
