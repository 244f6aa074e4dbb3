// The trace (trace.cpp): one line per thing drawn, loaded, played or written, for the
// headless runner's --trace. Every part of the kit that does such a thing writes its line.
#pragma once

#include <string>

namespace kit {

bool Tracing();
// While one lives, Tracing() is false: for the player's own files.
class QuietTrace {
 public:
  QuietTrace();
  ~QuietTrace();
  QuietTrace(const QuietTrace&) = delete;
  QuietTrace& operator=(const QuietTrace&) = delete;
};
// Writes "t=<ms> " + line. Lines of kind sound-volume are coalesced as the trace asks.
void TraceLine(const std::string& line);
void TraceVolume(const std::string& path, int volume);
std::string TraceQuote(const std::string& cp932);   // "..." in UTF-8 with escapes
std::string TracePath(const std::string& cp932);    // the same escapes, unquoted, space as \x20
std::string TraceTargetName(int target);             // back | front | s<handle>
std::string TraceFontName(int font);                 // main | small | ... | default

// The trace's destinations, set by the headless session.
void StartTrace(const std::string& path, bool toMemory);  // false-y path: no file
void FinishTrace();        // flushes a coalesced volume line and closes the file
void StopTrace();          // FinishTrace, and no more tracing; the memory text stays
std::string TraceText();   // the trace kept in memory

}  // namespace kit
