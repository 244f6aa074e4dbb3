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
#include "menus/game_mark.h"
#include "menus/menus.h"
#include "menus/saved_game.h"
#include "platform/kit.h"

namespace {

// Whether a quit left a resume slot for this run to offer, once, before the reading.
bool resumeWaiting = false;

// What a slot that is not sound says, as a slot of the menus says it in its place.
const char kSlotNotRead[] = "読み込めませんでした";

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

// Whether slot's game file was written for this game: it holds this game's mark after its
// twelve lines, or no mark at all (a slot kept before slots were marked, which the reader's
// place must survive; its script, files and page are still checked as this game's).
bool WrittenForThisGame(int32_t slot) {
  int32_t handle = OpenFile(SlotFilesOf(slot).game, 0);
  if (handle == 0) return false;
  SavedGame lines;
  ReadSavedGameLines(handle, &lines);
  char mark[32] = "";
  bool read = ReadLine(mark, sizeof mark, handle) >= 0;
  CloseFile(handle);
  return !read || IsThisGamesMark(mark);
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

// A quick slot of another game sharing the folder is none of this one's; a slot of this
// game that is not sound says so, as a slot of the menus does.
void QuickLoad() {
  if (!WrittenForThisGame(kQuickSlot)) {
    ShowNotice("クイックセーブがありません");
    return;
  }
  RestorableGame game;
  if (!ReadRestorableGame(kQuickSlot, &game)) {
    ShowNotice(kSlotNotRead);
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

// Another game's place is not offered, and nothing is said of it; a place of this game
// that is not sound is said once, at the start that found it.
void AskToResume() {
  if (!WrittenForThisGame(kResumeSlot)) return;
  RestorableGame game;
  if (!ReadRestorableGame(kResumeSlot, &game)) {
    ShowNotice(kSlotNotRead);
    return;
  }
  if (AtTitleStart(game.game)) return;
  AskToLoad(kResumeSlot, std::move(game), "前回の続きから読みますか？");
}

void KeepPlaceAtQuit() {
  if (playerSettings.saveOnQuit != 1 || SavingState() != kSavingOn) return;
  SavedGame game = PageBeingRead();
  if (!AtTitleStart(game)) WriteOwnSlot(kResumeSlot, game);
}
