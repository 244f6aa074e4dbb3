// Restoring a saved game. The load screen only leaves the chosen slot in pendingLoadSlot;
// the reading loop calls RestoreSavedGame with it at the top of its next page, and then
// starts a new page at readPos. The sounds fall and stop, the screen goes black, the saved
// script is loaded anew, and the page record, the scene and the music are rebuilt as they
// were when the saved page began; then the scene fades in.
#include <algorithm>

#include "engine/base/pacing.h"
#include "engine/base/reading_state.h"
#include "engine/base/scene.h"
#include "engine/base/script.h"
#include "engine/base/sound_channels.h"
#include "menus/leave_scene.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

namespace {

// Line 8 as far as the history reaches.
int32_t BoundedPageCount(int32_t count) {
  return std::clamp(count, 1, kPageStartHistorySize - 1);
}

// A position within the loaded script.
int32_t BoundedCell(int32_t pos) { return std::clamp(pos, 1, std::max(1, cellCount - 1)); }

// A picture or music named by a slot is read only from inside the game; any other name
// loads nothing, like the empty name of music that was stopped.
FileName InsideGame(const FileName& name) {
  FileName inside;
  if (IsGamePath(name.c_str())) inside = name;
  return inside;
}

void TakeSavedScene(const SavedGame& game) {
  backgroundFileName = InsideGame(game.backgroundFileName);
  reservedText1 = game.reservedText1;
  reservedText2 = game.reservedText2;
  reservedText3 = game.reservedText3;
  frameVisible = game.frameVisible;
  dimScene = game.dimScene;
  textBackVisible = game.textBackVisible;
}

// A script that cannot be read leaves the buffer and its name as they were. The message
// goes to the back buffer, where the next present shows it until the scene fades in.
void LoadSavedScript(const SavedGame& game) {
  const char* path = game.scriptFileName.c_str();
  if (IsGamePath(path) && LoadScript(path, false)) {
    scriptFileName = game.scriptFileName;
    return;
  }
  SetDrawTarget(kBackBuffer);
  DrawText(0, 30, MakeColor(255, 255, 255), "ファイルオープン失敗");
}

// The pages before the saved one go back into the record; the saved page, the last of the
// list, records its own start again when its first character is drawn.
void RestorePageRecord(int32_t slot, SavedGame* game) {
  ReadPageList(slot, BoundedPageCount(game->pageCount), game);
  StartPageRecord();
  for (size_t i = 0; i + 1 < game->pageStarts.size(); ++i) {
    RecordPageStart(BoundedCell(game->pageStarts[i]));
  }
}

// The scene from the background alone: sceneScreen holds the picture, displayScreen the
// picture dimmed or not, framed or not.
void RebuildScene() {
  int32_t picture = LoadPicture(backgroundFileName.c_str(), 0);
  SetBlendMode(kBlendAlpha, 255);
  ClearSurface(sceneScreen);
  DrawPicture(0, 0, picture, kTransparent);
  SetDrawTarget(displayScreen);
  int32_t brightness = dimScene == 1 ? 150 : 255;
  SetDrawBrightness(brightness, brightness, brightness);
  DrawPicture(0, 0, picture, kOpaque);
  SetDrawBrightness(255, 255, 255);
  if (frameVisible == 1) DrawPicture(0, 0, frameScreen, kTransparent);
  DeletePicture(picture);
}

}  // namespace

void RestoreSavedGame(int32_t slot) {
  int32_t file = OpenFile(SlotFilesOf(slot).game, 0);
  LowerBothSounds();
  StopSound(bgmHandle);
  StopSound(voiceHandle);
  FadeToBlack();
  SavedGame game;
  ReadSavedGameLines(file, &game);
  CloseFile(file);
  TakeSavedScene(game);
  LoadSavedScript(game);
  PumpAndFlip();
  readPos = BoundedCell(game.pageStartPos);
  RestorePageRecord(slot, &game);
  RebuildScene();
  ClearSurface(textLayer);
  // The music starts again from its beginning and rises to 251, not to the top.
  StartMusicRising(InsideGame(game.bgmFileName).c_str(), 251, 10);
  FadeInDisplayScreen();
}
