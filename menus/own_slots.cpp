// The player's own slots beside the three of the menus. The quick slot: F5 saves the page
// being read into it, F9 asks and loads it. The resume slot: a quit from inside the story
// saves the page being read into it, and the next start offers to read on from there
// over its first frame, before the title begins. Both hold the two text files of a menu slot,
// written through the same writer and commit record, and are read, checked and restored
// as a load of a menu slot is; neither touches config.txt or the three slots.
#include <cstring>
#include <utility>

#include "engine/notices.h"
#include "engine/player_settings.h"
#include "engine/reading_state.h"
#include "engine/screen_keys.h"
#include "engine/script.h"
#include "menus/dialog.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

namespace {

// Whether a quit left a resume slot for this run to offer, once, before the reading.
bool resumeWaiting = false;

SavedGame PageBeingRead() {
  DateTime now{};
  LocalDateTime(&now);
  return CaptureSavedGame(now);
}

// The title's first page, before anything of the story was read: no place to keep, and
// none to offer.
bool AtTitleStart(const SavedGame& game) {
  const char* script = game.scriptFileName.c_str();
  if (std::strncmp(script, "./", 2) == 0) script += 2;
  return std::strcmp(script, kTitleScript) == 0 && game.pageCount <= 1;
}

// A checked game is held, and the reading loop restores it at its next page. Neither
// question is opened by the mouse (F9, or the start), so the keys' frame shows at once.
void AskToLoad(int32_t slot, RestorableGame game, const char* question) {
  OpenNextScreenByKeys();
  if (AskConfirmation(question) != 1) return;
  HoldRestorableGame(std::move(game));
  reading.pendingLoadSlot = slot;
}

}  // namespace

void ResetOwnSlots() { resumeWaiting = false; }

void QuickSave() {
  bool saved = WriteOwnSlot(kQuickSlot, PageBeingRead());
  ShowNotice(saved ? "クイックセーブしました" : "クイックセーブできませんでした");
}

void QuickLoad() {
  RestorableGame game;
  if (FileSize(SlotFilesOf(kQuickSlot).game) < 0 || !ReadRestorableGame(kQuickSlot, &game)) {
    ShowNotice("クイックセーブがありません");
    return;
  }
  AskToLoad(kQuickSlot, std::move(game), "クイックロードしますか？");
}

// Nothing is read unless the slot's file is there, so that a run without one reads the
// files it always read; the look is taken at start-up, where it adds no work to a wait.
void NoteResumeSlot() {
  resumeWaiting = playerSettings.saveOnQuit == 1 && FileSize(SlotFilesOf(kResumeSlot).game) >= 0;
}

bool ResumeToOffer() {
  bool waiting = resumeWaiting;
  resumeWaiting = false;
  return waiting;
}

void AskToResume() {
  RestorableGame game;
  if (!ReadRestorableGame(kResumeSlot, &game) || AtTitleStart(game.game)) return;
  AskToLoad(kResumeSlot, std::move(game), "前回の続きから読みますか？");
}

void KeepPlaceAtQuit() {
  if (playerSettings.saveOnQuit != 1 || SavingState() != kSavingOn) return;
  SavedGame game = PageBeingRead();
  if (!AtTitleStart(game)) WriteOwnSlot(kResumeSlot, game);
}
