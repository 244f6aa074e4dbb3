// Script chaining: a command of kind "txt" replaces the current script with the file it
// names and makes the reading loop start a new page at its first cell. Pictures, flags and
// music carry over. Called by RunCommand without a test of the file: the load is the test.
#include "commands/handlers.h"
#include "engine/reading_modes.h"
#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "platform/kit.h"

// A file that cannot be opened, or that a saved game could not name (IsScriptPath: a
// name with "..", or a link leading out of the game), leaves everything as it was and
// only says so on the current draw target, to be seen at the next present.
void ChainScript(const Command& command) {
  int handle = IsScriptPath(command.path) ? OpenFile(command.path, 0) : 0;
  if (handle == 0) {
    DrawText(0, 30, MakeColor(255, 255, 255), "ファイルオープン失敗");
    return;
  }
  MarkPageLeft();
  ReplaceScript(handle, command.path);
  ReportReading(ReadingEvent::kScriptChains);
  ClearSurface(scene.textLayer);
  RestartReading();
  // The old page's text fades out as displayScreen fades in.
  FadeInDisplayScreen();
}
