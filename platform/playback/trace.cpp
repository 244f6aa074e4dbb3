// The trace of a headless run: one line per event the scenario tests and script writers
// look at (text drawn, pictures, sounds, files, the end), each starting with the virtual
// time. The headless session chooses where it goes (a file, memory or both); the parts of
// the kit write their lines through TraceLine. Text arrives as CP932 and is written as
// quoted UTF-8 with every byte that is not plain text escaped; file paths are escaped the
// same way without the quotes, a space as \x20, so that a path stays one field.
#include "platform/playback/trace.h"

#include <cstdio>
#include <string>

#include "platform/cp932.h"
#include "platform/kit.h"

namespace kit {
namespace {

// A run of volume calls (a ramp) is written as one line with its last value.
struct PendingVolume {
  bool pending = false;
  std::string path;
  int volume = 0;
  int ms = 0;
};

struct Trace {
  std::FILE* file = nullptr;
  bool toMemory = false;
  std::string memory;
  PendingVolume volume;
  int quiet = 0;  // QuietTrace objects alive
};

Trace trace;

void Emit(int ms, const std::string& line) {
  std::string text = "t=" + std::to_string(ms) + " " + line + "\n";
  if (trace.toMemory) trace.memory += text;
  if (trace.file) {
    std::fputs(text.c_str(), trace.file);
    std::fflush(trace.file);  // a run that crashes still leaves its trace up to the crash
  }
}

void FlushVolume() {
  if (!trace.volume.pending) return;
  trace.volume.pending = false;
  Emit(trace.volume.ms, "sound-volume " + TracePath(trace.volume.path) + " " +
                           std::to_string(trace.volume.volume));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendHex(std::string& out, unsigned char byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

// One decoded character: quotes and backslashes escaped, control characters by name or
// in hex, everything else as UTF-8.
void AppendChar(std::string& out, char32_t c, bool spaceInHex) {
  if (c == ' ' && spaceInHex) {
    AppendHex(out, ' ');
    return;
  }
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    AppendHex(out, static_cast<unsigned char>(c));
  } else {
    AppendUtf8(out, c);
  }
}

// CP932 text as UTF-8 with every byte that is not plain text escaped.
void AppendEscaped(std::string& out, const std::string& cp932, bool spaceInHex) {
  size_t pos = 0;
  for (const DecodedChar& c : DecodeCp932(cp932)) {
    if (c.valid) {
      AppendChar(out, c.codepoint, spaceInHex);
    } else {
      for (int i = 0; i < c.byteCount && pos + i < cp932.size(); ++i) {
        AppendHex(out, static_cast<unsigned char>(cp932[pos + i]));
      }
    }
    pos += c.byteCount;
  }
}

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
  std::string out;
  for (const DecodedChar& c : DecodeCp932(cp932)) {
    if (c.valid) AppendUtf8(out, c.codepoint);
  }
  return out;
}

void StartTrace(const std::string& path, bool toMemory) {
  FinishTrace();
  trace.memory.clear();
  trace.toMemory = toMemory;
  if (!path.empty()) {
    trace.file = std::fopen(path.c_str(), "w");
    if (!trace.file) std::fprintf(stderr, "horozukimi: cannot write the trace %s\n", path.c_str());
  }
}

void FinishTrace() {
  FlushVolume();
  if (trace.file) std::fclose(trace.file);
  trace.file = nullptr;
}

void StopTrace() {
  FinishTrace();
  trace.toMemory = false;
}

std::string TraceText() { return trace.memory; }

bool Tracing() { return trace.quiet == 0 && (trace.file != nullptr || trace.toMemory); }

QuietTrace::QuietTrace() { ++trace.quiet; }
QuietTrace::~QuietTrace() { --trace.quiet; }

void TraceLine(const std::string& line) {
  if (!Tracing()) return;
  FlushVolume();
  Emit(Milliseconds(), line);
}

void TraceVolume(const std::string& path, int volume) {
  if (!Tracing()) return;
  if (trace.volume.pending && trace.volume.path != path) FlushVolume();
  trace.volume = PendingVolume{true, path, volume, Milliseconds()};
}

std::string TraceQuote(const std::string& cp932) {
  std::string out = "\"";
  AppendEscaped(out, cp932, false);
  return out + "\"";
}

std::string TracePath(const std::string& cp932) {
  std::string out;
  AppendEscaped(out, cp932, true);
  return out;
}

std::string TraceTargetName(int target) {
  if (target == kBackBuffer) return "back";
  if (target == kFrontBuffer) return "front";
  return "s" + std::to_string(target);
}

}  // namespace kit
