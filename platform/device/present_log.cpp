// The present log of the SDL device: a line per present, kept in memory and written when
// the window closes.
#include "platform/device/present_log.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace kit {

// Leaves stretchStartMs alone, so callers must move it afterwards or the next stretch would
// include this one.
void PresentLog::EndStretch(double nowMs) {
  longestBusyMs = std::max(longestBusyMs, nowMs - stretchStartMs);
}

// With a stretch begun at 100, a wait from 130 to 146 raises longestBusyMs to at least 30, adds 16
// to idleMs and restarts at 146.
void PresentLog::Waited(double fromMs, double toMs) {
  EndStretch(fromMs);
  idleMs += toMs - fromMs;
  stretchStartMs = toMs;
}

void PresentLog::Note(bool shown, double startMs, double nowMs) {
  if (path.empty()) return;
  // Ending at startMs but restarting at nowMs keeps the present's own duration out of the busy
  // time.
  EndStretch(startMs);
  auto now = std::chrono::system_clock::now().time_since_epoch();
  long long us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  // The CPU time is a running total; idle and busy restart below.
  presents.push_back(Entry{us, shown, static_cast<long long>(idleMs * 1000),
                           cpu.tv_sec * 1000000LL + cpu.tv_nsec / 1000,
                           static_cast<long long>(longestBusyMs * 1000)});
  idleMs = 0;
  longestBusyMs = 0;
  stretchStartMs = nowMs;
}

void PresentLog::Write() {
  if (path.empty()) return;
  // Truncation means a second call keeps only entries noted since the first.
  std::ofstream out(path, std::ios::trunc);
  for (const Entry& e : presents) {
    out << e.us << ' ' << (e.shown ? 1 : 0) << ' ' << e.idleUs << ' ' << e.cpuUs << ' '
        << e.busyUs << '\n';
  }
  presents.clear();
}

}  // namespace kit
