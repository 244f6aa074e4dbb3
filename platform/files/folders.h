// The two folders behind the kit's relative paths. The engine names the game's files
// "data/..." and its own files (config.txt, the saves, display.txt, player.txt) by their
// bare names; the kit reads the first from the game folder and reads and writes the
// second in the writable folder. The player and the headless runner choose both at their
// start from --game and --save-dir; left empty, both are the working folder (the tests,
// the tool).
#pragma once

#include <string>

struct GameFolders {
  std::string game;      // holds data/; empty: the working folder
  std::string writable;  // config.txt, the saves, display.txt; empty: the working folder
  bool noWritable = false;  // no folder could be named: nothing is written, saving is off
};

// From now on the kit's relative paths lie in these folders. Lets go of a folder held
// before (HoldWritableFolder).
void UseGameFolders(const GameFolders& folders);

// Takes the writable folder for the whole run, so that a second player started on the
// same folder keeps none of its files while the first runs (it reads them all the same).
// The folder is made when it is missing. Saving is off (SavingState) when another player
// holds the folder, when it cannot be made or written, or when its file system cannot
// lock it (flock fails with ENOLCK, EINVAL and the like), since nothing would then keep
// two players apart. The lock goes with the process, or at the next UseGameFolders.
void HoldWritableFolder();

// Where an install keeps its game: ../share/horozukimi/game beside the folder of the
// running executable, wherever the install was moved to.
std::string InstalledGameFolder();

// The reader's own folder for the writable files: $XDG_DATA_HOME/horozukimi when that is
// an absolute path, else ~/.local/share/horozukimi; empty when no home folder is known.
std::string UserDataFolder();

// Chooses the folders for the options --game and --save-dir (empty when not given), as
// absolute paths. The game: the given folder, else the working folder when it holds
// data/, else the installed game. The writable files: in the --save-dir folder, else
// beside data/ when the game's folder is writable and is not the installed game, else in
// the user's data folder; when none can be named (no home folder), noWritable. Links
// and ".." in the options are followed as the kernel follows them. False, with a message
// for the reader, when the game folder holds no data/ folder or --save-dir is no folder.
bool ChooseGameFolders(const std::string& gameOption, const std::string& saveOption,
                       GameFolders* chosen, std::string* error);
