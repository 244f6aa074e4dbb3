// Restoring a saved game. The load screen reads and checks the chosen slot, holds it and
// leaves its number in pendingLoadSlot; the reading loop calls RestoreSavedGame with it at
// the top of its next page, and then starts a new page at readPos. The sounds fall and
// stop, the screen goes black, the saved script takes the loaded one's place, and the page
// record, the scene and the music are rebuilt as they were when the saved page began; then
// the scene fades in. A slot that is not sound is refused before anything changes.
#include <memory>
#include <utility>

#include "engine/pacing.h"
#include "engine/reading_state.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sound_channels.h"
#include "menus/leave_scene.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

namespace {

// The game the load screen read and checked, for the restore that follows.
std::unique_ptr<RestorableGame> heldGame;

// A picture or music named by a slot is read only from inside the game; any other name
// loads nothing, like the empty name of music that was stopped.
FileName InsideGame(const FileName& name) {
  FileName inside;
  if (IsGamePath(name.c_str())) inside = name;
  return inside;
}

void TakeSavedScene(const SavedGame& game) {
  scene.backgroundFileName = InsideGame(game.backgroundFileName);
  reservedText1 = game.reservedText1;
  reservedText2 = game.reservedText2;
  reservedText3 = game.reservedText3;
  scene.frameVisible = game.frameVisible;
  scene.dimScene = game.dimScene;
  scene.textBackVisible = game.textBackVisible;
}

// The pages before the saved one go back into the record; the saved page records its own
// start again when its first character is drawn.
void RestorePageRecord(const SavedGame& game) {
  StartPageRecord();
  for (int32_t start : game.pageStarts) RecordPageStart(start);
}

// The scene from the background alone: sceneScreen holds the picture, displayScreen the
// picture dimmed or not, framed or not.
void RebuildScene() {
  int32_t picture = LoadPicture(scene.backgroundFileName.c_str(), 0);
  SetBlendMode(kBlendAlpha, 255);
  ClearSurface(scene.sceneScreen);
  DrawPicture(0, 0, picture, kTransparent);
  SetDrawTarget(scene.displayScreen);
  int32_t brightness = scene.dimScene == 1 ? 150 : 255;
  SetDrawBrightness(brightness, brightness, brightness);
  DrawPicture(0, 0, picture, kOpaque);
  SetDrawBrightness(255, 255, 255);
  if (scene.frameVisible == 1) DrawPicture(0, 0, scene.frameScreen, kTransparent);
  DeletePicture(picture);
}

}  // namespace

void HoldRestorableGame(RestorableGame game) {
  heldGame = std::make_unique<RestorableGame>(std::move(game));
}

void ForgetHeldGame() { heldGame.reset(); }

// A slot the load screen checked is restored as it was read then; another is read and
// checked now.
void RestoreSavedGame(int32_t slot) {
  std::unique_ptr<RestorableGame> restorable = std::move(heldGame);
  if (!restorable || restorable->slot != slot) {
    restorable = std::make_unique<RestorableGame>();
    if (!ReadRestorableGame(slot, restorable.get())) return;
  }
  const SavedGame& game = restorable->game;
  LowerBothSounds();
  StopSound(channels.bgmHandle);
  StopSound(channels.voiceHandle);
  FadeToBlack();
  TakeSavedScene(game);
  ReplaceScript(restorable->script, game.scriptFileName.c_str());
  PumpAndFlip();
  reading.readPos = game.pageStartPos;
  RestorePageRecord(game);
  RebuildScene();
  ClearSurface(scene.textLayer);
  // The music starts again from its beginning and rises to 251, not to the top.
  StartMusicRising(InsideGame(game.bgmFileName).c_str(), 251, 10);
  FadeInDisplayScreen();
}
