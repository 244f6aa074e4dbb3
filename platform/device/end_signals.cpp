// SIGTERM, SIGINT and SIGHUP while a device is open: the handler only raises a flag, and
// the next pump takes it as a press of the close button, so that the program ends the
// way a close does, keeping the reader's place, from wherever it waits. SDL is told to
// leave these signals alone, so that one handler owns them.
#include "platform/device/end_signals.h"

#include <SDL.h>

#include <csignal>

namespace kit {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t endSignalRaised = 0;
struct sigaction before[3];
bool watching = false;

void OnEndSignal(int) { endSignalRaised = 1; }

}  // namespace

void WatchEndSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  endSignalRaised = 0;
  if (watching) return;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &action, &before[i]);
  watching = true;
}

void StopWatchingEndSignals() {
  if (!watching) return;
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &before[i], nullptr);
  watching = false;
}

bool TakeEndSignal() {
  if (endSignalRaised == 0) return false;
  endSignalRaised = 0;
  return true;
}

}  // namespace kit
