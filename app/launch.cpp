// The version line and the folder options of the player and the headless runner
// (launch.h).
#include "app/launch.h"

#include <algorithm>
#include <cstring>

#include "hz_version.h"
#include "platform/files/folders.h"
#include "platform/files/written_files.h"
#include "platform/kit.h"

// Builds the shared start-up texts and sets the folders a run works in. The help text asks the kit
// for its default folders each time, so --help shows the real paths on this machine.
// UseFoldersOfOptions chooses the folders, hands them to the kit and then checks whether saving
// works; UseWorkingFolder undoes the choice after a run.
std::string VersionLine(const std::string& program) { return program + " " HZ_VERSION_TEXT; }

namespace {

// A line for each file the player keeps, with what it holds.
std::string WrittenFilesHelp() {
  std::string lines;
  size_t width = 0;
  // The longest name has to be known before the first line is built, so the list is walked twice.
  for (const WrittenFile& file : kWrittenFiles) width = std::max(width, std::strlen(file.name));
  for (const WrittenFile& file : kWrittenFiles) {
    std::string name = file.name;
    // Pads and never cuts, since width is the maximum: with a longest name of 11 characters, one
    // of 8 gets 3 spaces.
    name.resize(width, ' ');
    lines += "                      " + name + " " + file.holds + "\n";
  }
  return lines;
}

}  // namespace

std::string FolderOptionsHelp() {
  std::string installed = InstalledGameFolder();
  std::string userData = UserDataFolder();
  return "  --game DIR        the game: the folder holding data/ (default: the working\n"
         "                    folder when it holds data/, else the installed game in\n"
         "                    " + installed + ")\n"
         "  --save-dir DIR    where the player's files are kept (default: beside data/\n"
         "                    when that folder is writable and is not the installed\n"
         "                    game, else " + userData + "/):\n" + WrittenFilesHelp();
}

bool UseFoldersOfOptions(const std::string& gameOption, const std::string& saveOption,
                         std::string* error, std::string* warning) {
  GameFolders folders;
  // On failure the kit has not been given any folders by this call, and error holds the reason.
  if (!ChooseGameFolders(gameOption, saveOption, &folders, error)) return false;
  UseGameFolders(folders);
  // Comes after UseGameFolders because it takes no folder itself, and before SavingState, which is
  // asked for the outcome.
  HoldWritableFolder();
  if (SavingState() == kSavingHeldElsewhere) {
    *warning = "another player is using " + folders.writable +
               ": saves and settings are not kept while it runs";
  } else if (SavingState() == kSavingNoLocks) {
    *warning = "cannot lock " + folders.writable +
               " (its file system has no locks, so a second player could write there too): "
               "saves and settings are not kept";
  } else if (SavingState() == kSavingNoFolder) {
    *warning = folders.writable.empty()
                   ? "no folder for config.txt and the saves (no home folder; name one with "
                     "--save-dir DIR): saves and settings are not kept"
                   : "cannot write in " + folders.writable +
                         ": saves and settings are not kept";
  }
  // Trouble with saving still counts as success: the game can be played, and only warning tells of
  // it. It is left untouched when saving works, so callers pass an empty string.
  return true;
}

void UseWorkingFolder() { UseGameFolders(GameFolders{}); }
