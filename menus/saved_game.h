// Saved games: the three files of a slot, one definition for the writer (the save screen)
// and the readers (the slot listings of the save and load screens, and the restore).
//
//   save_0N.txt       twelve lines: the date of saving, the script, the music, the page's
//                     background, three reserved texts, the page count, the page start and
//                     the three scene flags; a free slot holds "NO DATA" nine times
//   save_list_0N.txt  the page starts of the script, then 0; a free slot holds "1"
//   save0N.bmp        the screen as it was when the system menu opened, 800x600, 24 bits
//
// Every line, the last included, ends in CR LF; the text is Shift-JIS. A slot's files are
// replaced together through the kit's writer: after a crash at any point the next start
// finds the whole old slot or the whole new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/filename.h"
#include "engine/reading_state.h"
#include "engine/script.h"
#include "platform/kit.h"

// Texts a saved game carries and restores and nothing else reads; a single space at first.
// Owned by saved_game.cpp.
struct ReservedTexts {
  FileName text1 = FileName::Of(" "), text2 = FileName::Of(" "), text3 = FileName::Of(" ");
};
extern ReservedTexts reservedTexts;

// One saved game as its files hold it. pageCount is the value of line 8: at saving the
// engine's pageCount less one, since the page on screen records its start again when it
// is read anew after the restore.
struct SavedGame {
  FileName dateLine;
  FileName scriptFileName, bgmFileName, backgroundFileName;
  FileName reservedText1, reservedText2, reservedText3;
  int32_t pageCount = 0;
  int32_t pageStartPos = 0;
  int32_t frameVisible = 0, dimScene = 0, textBackVisible = 0;
  // The page list: entries 2, 3, ... of pageStartHistory (at saving, up to the engine's
  // pageCount; the file adds the closing 0).
  std::vector<int32_t> pageStarts;
};

constexpr int32_t kSlotCount = 3;
// The text of every line of a free slot, and of a free slot in the listings.
constexpr char kNoData[] = "NO DATA";

// The player's own slots beside the three of the menus: the same two text files, written
// and read the same way, without a thumbnail.
constexpr int32_t kQuickSlot = 4;   // quick_save.txt, quick_save_list.txt: F5 and F9
constexpr int32_t kResumeSlot = 5;  // resume_save.txt, resume_save_list.txt: the quit
static_assert(kResumeSlot == kLastLoadSlot, "a load can name every slot");

// The files of slot 1 to kLastLoadSlot; the player's own slots have no thumbnail (empty).
struct SlotFiles {
  char game[16], pageList[24], thumbnail[16];
  char group[16];  // "save_0N": the name of the files together (and of their commit record)
};
SlotFiles SlotFilesOf(int32_t slot);

// The state of the running game that a save keeps, with the date line made from now.
SavedGame CaptureSavedGame(const DateTime& now);

// What the slot test found.
enum class SlotState {
  kFree,         // "NO DATA", or its script cannot be read: listed as free
  kOccupied,     // listed with its date line, and can be loaded
  kGameMissing,  // save_0N.txt is missing: the slot is written as free
  kListMissing,  // the page list alone is missing: it is written as "1", the game kept
};

// A slot as a listing shows it: what the slot test found and line 1 of save_0N.txt.
struct SlotSummary {
  SlotState state = SlotState::kFree;
  std::string text;
};

// The slot test's reading: opens both text files and reads lines 1 and 2 of save_0N.txt
// with at most lineLimit bytes each; line 1 is the summary's text. Writes nothing.
SlotSummary ReadSlot(int32_t slot, int32_t lineLimit);
// The slot test's repair of a slot whose file is missing (kGameMissing, kListMissing):
// without the game there is nothing to keep; without the list the game stays, with no
// earlier pages for its backlog. False when the repair cannot be written (the slot is
// then listed as free).
bool RepairSlot(int32_t slot, SlotState state);

// Whether a picture or music name read from a slot stays inside the game: not absolute,
// no "..".
bool IsGamePath(const char* path);

// Writes slot as free: "NO DATA" nine times and the page list "1", both files at once.
// The thumbnail stays.
bool WriteFreeSlot(int32_t slot);

// Saves the game into slot: the thumbnail from picture (the draw target is left as the
// back buffer), the page list and save_0N.txt, all three in place at once. When they
// cannot be written, the slot stays as it was, stderr says why, and false is returned.
bool WriteOccupiedSlot(int32_t slot, const SavedGame& game, int32_t picture);
// Saves the game into one of the player's own slots: its two text files, in place at
// once; false, with the slot as it was, when they cannot be written.
bool WriteOwnSlot(int32_t slot, const SavedGame& game);

// A saved game that can be restored: its lines, its page list and its script, read and
// checked before anything of the running game changes.
struct RestorableGame {
  int32_t slot = 0;
  SavedGame game;      // pageStarts: the pages before the saved one
  ScriptCells script;
};

// Reads slot and the script it names and checks them: the script is one the engine
// could be in (IsScriptPath), and the page start and every page of the list lie on
// cells of the script where the reading loop starts its pages. False for a slot that is
// not sound; nothing of the running game changes either way.
bool ReadRestorableGame(int32_t slot, RestorableGame* restorable);
// Keeps a game the load screen has read and checked for the restore that follows, so
// that what is restored is what was checked (restore.cpp).
void HoldRestorableGame(RestorableGame game);

// Reads the twelve lines of an opened save_0N.txt into game, each line as its field
// defines; a line that cannot be read leaves an empty text or 0.
void ReadSavedGameLines(int32_t handle, SavedGame* game);
// Reads the first count lines of slot's page list into game->pageStarts (fewer when the
// file ends or is missing).
void ReadPageList(int32_t slot, int32_t count, SavedGame* game);

