// Script chaining: a command of kind "txt" replaces the current script with the file it
// names and makes the reading loop start a new page at its first cell. Pictures, flags and
// music carry over. Called by RunCommand without a test of the file: the load is the test.
#include "commands/handlers.h"
#include "engine/base/reading_state.h"
#include "engine/base/scene.h"
#include "engine/base/script.h"
#include "platform/kit.h"

// A file that cannot be opened leaves everything as it was and only says so on the
// current draw target, to be seen at the next present.
void ChainScript(const Command& command) {
  if (!LoadScript(command.path, false)) {
    DrawText(0, 30, MakeColor(255, 255, 255), "ファイルオープン失敗");
    return;
  }
  ReportReading(ReadingEvent::kScriptChains);
  scriptFileName.Set(command.path);
  ClearSurface(textLayer);
  StartPageRecord();
  restartPage = 1;
  // The old page's text fades out as displayScreen fades in.
  FadeInDisplayScreen();
}
