// The player's options, then the game (player_options.h).
#include "app/player_options.h"

#include <ostream>

#include "app/launch.h"
#include "reading/startup.h"

namespace {

// Turns the command line into either a printed answer with an exit code or a run of the game.
// Options are read left to right, so the first --help, --version or mistake decides, whatever
// follows it; only a fully read line reaches the folders and then RunGame.
std::string Usage() {
  return "usage: horozukimi [--game DIR] [--save-dir DIR]\n"
         "Plays the visual novel in a window.\n"
         "\n" + FolderOptionsHelp() +
         "  --help            show this text\n"
         "  --version         show the version\n";
}

}  // namespace

int PlayerMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string game, saveDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      out << Usage();
      return 0;
    }
    if (name == "--version") {
      out << VersionLine("horozukimi") << "\n";
      return 0;
    }
    bool valued = name == "--game" || name == "--save-dir";
    // One branch serves both mistakes. Only a missing following argument counts as no value:
    // "--game --help" takes "--help" as the folder.
    if (!valued || i + 1 >= args.size()) {
      err << "horozukimi: " << (valued ? name + " needs a value" : "unknown option '" + name + "'")
          << "\n" << Usage();
      return 2;
    }
    (name == "--game" ? game : saveDir) = args[++i];
  }
  std::string error;
  // Must succeed before RunGame, which takes no folders as arguments.
  if (!UseFoldersOfOptions(game, saveDir, &error)) {
    err << "horozukimi: " << error << "\n";
    return 2;
  }
  return RunGame();
}
