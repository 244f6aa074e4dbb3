// The present log of the SDL device. HOROZUKIMI_PRESENT_LOG=FILE asks for a line per
// present: its wall-clock time (µs since the epoch), 1 when it showed something or 0 when
// it only kept the pace, the µs spent waiting for events since the previous present, the
// process's CPU time in µs (the first frame's cost on a busy machine), and the longest
// stretch in µs since the previous present in which the program neither waited for an
// event nor presented: a load or any other work that holds the page still. Written when
// the window closes, for bench/window_figures.sh; kept in memory until then so that
// measuring costs the loop nothing.
#pragma once

#include <string>
#include <vector>

namespace kit {

struct PresentLog {
  struct Entry {
    long long us;
    bool shown;
    long long idleUs;
    long long cpuUs;
    long long busyUs;
  };
  std::string path;  // empty: no log
  std::vector<Entry> presents;
  double idleMs = 0;
  double stretchStartMs = 0;  // when the last wait or present ended
  double longestBusyMs = 0;

  // The device waited for events from fromMs to toMs.
  void Waited(double fromMs, double toMs);
  // The present started at startMs, after the stretch before it.
  void Note(bool shown, double startMs, double nowMs);
  void Write();

 private:
  void EndStretch(double nowMs);
};

}  // namespace kit
