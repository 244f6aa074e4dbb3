// The version line and the folder options of the player and the headless runner
// (launch.h).
#include "app/launch.h"

#include "hz_version.h"
#include "platform/folders.h"
#include "platform/kit.h"

std::string VersionLine(const std::string& program) { return program + " " HZ_VERSION_TEXT; }

std::string FolderOptionsHelp() {
  std::string installed = InstalledGameFolder();
  std::string userData = UserDataFolder();
  return "  --game DIR        the game: the folder holding data/ (default: the working\n"
         "                    folder when it holds data/, else the installed game in\n"
         "                    " + installed + ")\n"
         "  --save-dir DIR    where config.txt, the saves and display.txt are kept\n"
         "                    (default: beside data/ when that folder is writable and is\n"
         "                    not the installed game, else " + userData + "/)\n";
}

bool UseFoldersOfOptions(const std::string& gameOption, const std::string& saveOption,
                         std::string* error, std::string* warning) {
  GameFolders folders;
  if (!ChooseGameFolders(gameOption, saveOption, &folders, error)) return false;
  UseGameFolders(folders);
  HoldWritableFolder();
  if (SavingState() == kSavingHeldElsewhere) {
    *warning = "another player is using " + folders.writable +
               ": saves and settings are not kept while it runs";
  } else if (SavingState() == kSavingNoFolder) {
    *warning = folders.writable.empty()
                   ? "no folder for config.txt and the saves (no home folder; name one with "
                     "--save-dir DIR): saves and settings are not kept"
                   : "cannot write in " + folders.writable +
                         ": saves and settings are not kept";
  }
  return true;
}

void UseWorkingFolder() { UseGameFolders(GameFolders{}); }
