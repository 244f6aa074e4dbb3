// The version line and the folder options of the player and the headless runner
// (launch.h).
#include "app/launch.h"

#include "hz_version.h"
#include "platform/folders.h"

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
                         std::string* error) {
  GameFolders folders;
  if (!ChooseGameFolders(gameOption, saveOption, &folders, error)) return false;
  UseGameFolders(folders);
  return true;
}

void UseWorkingFolder() { UseGameFolders(GameFolders{}); }
