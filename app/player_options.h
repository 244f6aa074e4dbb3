// The player's command line: --game and --save-dir choose the folders, --help and
// --version answer and end; then the game plays in the window. The player's main calls
// PlayerMain; the tests call it with the options that end before a window opens.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Returns the exit code: the program's own, 0 after --help or --version, 2 for an
// unknown option or a game folder without data/.
int PlayerMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
