// The engine's only ways into menus/: the reading loop, glyph placement and the waits call
// SystemMenu (when PointerAtMenuStrip), ShowBacklog, ShowHelpPage, SettingsPage and
// RestoreSavedGame; ResetEngineState calls the resets; start-up calls RecoverWrittenFiles.
#pragma once

#include <cstdint>

void SystemMenu();
// Whether the pointer lies in the strip at the left edge that opens the system menu.
bool PointerAtMenuStrip();
void ShowBacklog();
// The keys and gamepad buttons of the reader, the menu and the backlog, listed over the
// blurred screen until any input; the waits and the character loop call it for F1 or Back.
void ShowHelpPage();
void RestoreSavedGame(int32_t slot);
// Goes back to the start of the page whose start is entry of pageStartHistory, as a load of
// a save made at that page would; nothing happens for a page whose scene is not known.
void ReturnToPage(int32_t entry);
// The settings page of the reading modes and sound levels (menus/settings_page.cpp).
void SettingsPage();
// The player's own slots (menus/own_slots.cpp). F5 saves the page being read into the quick
// slot and says so for a moment; F9 asks and loads it (or says there is none).
void QuickSave();
void QuickLoad();
// At start-up, after the reader's settings: whether a quit left a resume slot to offer (and
// save_on_quit is on). Before the reading begins ResumeToOffer says so, once; AskToResume then
// asks, and on a yes leaves the slot for the loop. A slot that is not sound, or holds the
// title's first page, is not offered.
void NoteResumeSlot();
bool ResumeToOffer();
void AskToResume();
// At a quit from inside the story: the page being read goes into the resume slot.
void KeepPlaceAtQuit();
void ResetOwnSlots();
// First values of the texts a saved game carries for nothing else to read (saved_game.h).
void ResetReservedTexts();
// Drops a saved game the load screen held for a restore that did not come.
void ForgetHeldGame();
// Finishes or undoes a save that a crash cut short, and removes what a crashed run left
// behind, in the folder the player writes to; at start and before every slot listing.
void RecoverWrittenFiles();
// First values of what the system menu and the backlog keep while they are open: no
// surface, no page. A run that ended inside either leaves them set.
void ResetSystemMenu();
void ResetBacklog();
