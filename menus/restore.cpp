// Restoring a saved game, and going back to a page of the current script. The load
// screen reads and checks the chosen slot, holds it and leaves its number in
// pendingLoadSlot; the backlog leaves the page to go back to in pendingPageReturn. The
// reading loop restores at the top of its next page, and then starts a new page at
// readPos. The sounds fall and stop, the screen goes black, the saved script takes the
// loaded one's place, and the page record, the scene and the music are rebuilt as they
// were when the saved page began; then the scene fades in. Going back does the same with
// what the page record kept of that page, as a save made at that page would hold it. A
// slot that is not sound is refused before anything changes.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/pacing.h"
#include "engine/page_scenes.h"
#include "engine/program_end.h"
#include "engine/reading_modes.h"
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

void TakeSavedScene(const SavedGame& game) {
  scene.backgroundFileName = game.backgroundFileName;
  reservedTexts.text1 = game.reservedText1;
  reservedTexts.text2 = game.reservedText2;
  reservedTexts.text3 = game.reservedText3;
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
// picture dimmed or not, framed or not. The single space of a scene without a picture
// names no file: nothing is read for it.
void RebuildScene() {
  const char* background = scene.backgroundFileName.c_str();
  int32_t picture = std::strcmp(background, " ") == 0 ? -1 : LoadPicture(background, 0);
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

// The running game becomes game: the sounds fall and stop, the screen goes black, the
// script (when one is given) takes the loaded one's place, and the page record, the scene
// and the music are rebuilt as they were when the saved page began; then the scene fades
// in. The page being read is left first.
void RestoreGame(const SavedGame& game, const ScriptCells* script) {
  HoldProgramEnd(true);
  MarkPageLeft();
  LowerBothSounds();
  StopSound(channels.bgmHandle);
  StopSound(channels.voiceHandle);
  FadeToBlack();
  TakeSavedScene(game);
  if (script != nullptr) ReplaceScript(*script, game.scriptFileName.c_str());
  PumpAndFlip();
  reading.readPos = game.pageStartPos;
  RestorePageRecord(game);
  RebuildScene();
  ClearSurface(scene.textLayer);
  // The music starts again from its beginning and rises to 251, not to the top.
  StartMusicRising(game.bgmFileName.c_str(), 251, 10);
  HoldProgramEnd(false);
  FadeInDisplayScreen();
}

}  // namespace

void HoldRestorableGame(RestorableGame game) {
  heldGame = std::make_unique<RestorableGame>(std::move(game));
}

void ForgetHeldGame() { heldGame.reset(); }

// A slot the load screen checked is restored as it was read then; another is read and
// checked now. The pages before the saved one are known only by their starts.
void RestoreSavedGame(int32_t slot) {
  std::unique_ptr<RestorableGame> restorable = std::move(heldGame);
  if (!restorable || restorable->slot != slot) {
    restorable = std::make_unique<RestorableGame>();
    if (!ReadRestorableGame(slot, restorable.get())) return;
  }
  RestoreGame(restorable->game, &restorable->script);
  ClearPageScenes();
}

// Going back is the load of a save made at that page: the page's own start, background,
// music and flags, the pages before it, the script as it is. The pages before keep what
// they began with.
void ReturnToPage(int32_t entry) {
  const PageScene* began = FindPageScene(entry);
  if (began == nullptr || entry > pageRecord.pageCount) return;
  SavedGame game = CaptureSavedGame(DateTime{});
  game.bgmFileName = began->music;
  game.backgroundFileName = began->background;
  game.frameVisible = began->frameVisible;
  game.dimScene = began->dimScene;
  game.textBackVisible = began->textBackVisible;
  game.pageStartPos = pageRecord.pageStartHistory[entry];
  game.pageCount = entry - 1;
  game.pageStarts.resize(size_t(entry - 2));
  std::vector<PageScene> before = PageScenesBefore(entry);
  RestoreGame(game, nullptr);
  PutBackPageScenes(std::move(before));
}
