// Command dispatch: RunCommand reads the 14-cell command at readPos ("[", an eight-byte
// name, ".", a three-byte kind, "]"), builds the path of the file its kind needs, makes sure
// the file is there and hands over to the kind's handler. Called by the reading loop, which
// then skips the 14 cells.
#include "commands/command.h"

#include <cstdio>
#include <cstring>

#include "commands/command_table.h"
#include "commands/handlers.h"
#include "engine/pacing.h"
#include "engine/reading_state.h"
#include "engine/script.h"
#include "platform/kit.h"

namespace {

// What a kind does when its file is not there.
enum class MissingFile {
  kNotTested,       // no file ("com"), or the handler's own open is the test ("txt")
  kSilent,          // the command just ends
  kPathAndWait,     // the path is shown and the reader must answer
  kNameNoWait,      // the name is shown, to be seen at the next present
};

struct Kind {
  const char* kind;
  const char* extension;  // appended to "data/" + name + "."; null for "com"
  MissingFile missing;
  void (*handler)(const Command&);
  bool onScreenFirst = false;  // the back buffer becomes the draw target before the test
};

// The kinds in the order they are compared.
const Kind kKinds[] = {
    {"jpg", "jpg", MissingFile::kSilent, ShowBackgroundFade},
    {"jp1", "jpg", MissingFile::kPathAndWait, ShowBackgroundStripWipe, true},
    {"jp2", "jpg", MissingFile::kPathAndWait, ShowBackgroundCut},
    {"jp3", "jpg", MissingFile::kSilent, ShowBackgroundSlowFade},
    {"jpa", "png", MissingFile::kSilent, LayOverlay},
    {"jp4", "jpg", MissingFile::kPathAndWait, ShowBackgroundQuickFade},
    {"wav", "wav", MissingFile::kNameNoWait, PlayMusicOrVoice},
    {"wa2", "wav", MissingFile::kNameNoWait, RiseMusicOrHoldItForVoice},
    {"wa3", "wav", MissingFile::kNameNoWait, PlayVoiceInBackground},
    {"wa4", "wav", MissingFile::kNameNoWait, RiseVoice},
    {"mp3", "mp3", MissingFile::kNameNoWait, PlayMusicOrVoice},
    {"mp2", "mp3", MissingFile::kNameNoWait, RiseMusicOrVoice},
    {"mp4", "mp3", MissingFile::kNameNoWait, PlayVoiceInBackground},
    {"txt", "txt", MissingFile::kNotTested, ChainScript},
    {"com", nullptr, MissingFile::kNotTested, RunNamedEffect},
};

// Copies the first bytes of count cells from pos + offset into out and terminates it. A
// command that starts too near the end of the buffer reads its missing cells as 0.
void ReadCommandField(int32_t pos, int32_t offset, int32_t count, char* out) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t cell = pos + offset + i;
    bool inBuffer = cell >= 0 && cell <= kScriptCells;
    out[i] = inBuffer ? static_cast<char>(ScriptBuffer[cell].bytes[0]) : 0;
  }
  out[count] = 0;
}

const Kind* FindKind(const char* kind) {
  for (const Kind& entry : kKinds) {
    if (std::strcmp(entry.kind, kind) == 0) return &entry;
  }
  return nullptr;
}

// Name and kind from the cells; for a known kind also the path and the name-with-dot.
const Kind* ReadCommandCells(int32_t pos, Command* command) {
  ReadCommandField(pos, 1, 8, command->name);
  ReadCommandField(pos, 10, 3, command->kind);
  const Kind* kind = FindKind(command->kind);
  if (kind == nullptr) return nullptr;
  command->extension = kind->extension;
  std::snprintf(command->nameWithDot, sizeof command->nameWithDot, "%s.", command->name);
  std::snprintf(command->path, sizeof command->path, "data/%s.%s", command->name,
                kind->extension != nullptr ? kind->extension : "");
  return kind;
}

// The existence test opens the file and closes it again at once; nothing is read.
bool FileExists(const char* path) {
  int handle = OpenFile(path, 0);
  if (handle == 0) return false;
  CloseFile(handle);
  return true;
}

void ReportMissingFile(MissingFile missing, const Command& command) {
  uint32_t white = MakeColor(255, 255, 255);
  if (missing == MissingFile::kPathAndWait) {
    DrawText(0, 30, white, "ファイルがありません%s", command.path);
    PumpAndFlip();
    WaitAnyInput();
  } else if (missing == MissingFile::kNameNoWait) {
    DrawText(0, 30, white, "ファイルがありません%s", command.nameWithDot);
  }
}

}  // namespace

// readPos stays where it is; the reading loop skips the 14 cells afterwards.
void RunCommand() {
  Command command;
  const Kind* kind = ReadCommandCells(reading.readPos, &command);
  if (kind == nullptr) return;
  // The strip wipe shows its message, if any, on the screen.
  if (kind->onScreenFirst) SetDrawTarget(kBackBuffer);
  if (kind->missing != MissingFile::kNotTested && !FileExists(command.path)) {
    ReportMissingFile(kind->missing, command);
    return;
  }
  kind->handler(command);
}

bool ReadCommandAt(int32_t pos, Command* command) {
  return ReadCommandCells(pos, command) != nullptr;
}

const char* CommandKindName(int32_t i) {
  constexpr int32_t count = sizeof kKinds / sizeof kKinds[0];
  return i >= 0 && i < count ? kKinds[i].kind : nullptr;
}
