// Names in the game folder found whatever their case (folder_names.cpp), as Windows finds
// them: a game copied from its disc holds DATA/BG000012.JPG where the script asks for
// data/bg000012.jpg. Used by folders.cpp for every path in the game folder, and by the
// script writers' tool to warn of names found only by their case.
#pragma once

#include <string>

namespace kit {

struct FoundName {
  std::string path;     // the path to open: folder + "/" + the names as they are on disk
  bool byCase = false;  // some part was found only by ignoring its case
};

// The path of relative (a path of "/"-separated names) inside folder ("" for the working
// folder). An exact name wins; among names that differ from it only in case, the one
// smallest byte by byte is taken, the same on every run, and said once on stderr. A part
// "." or ".." is never matched by case, so a lookup never climbs out of the folder by
// it. Each folder's listing is read once and read again only when the folder changed.
// From a name that is not there on, the rest of the path is kept as given (a file about to
// be written in DATA/ is written there).
FoundName FindByCase(const std::string& folder, const std::string& relative);

}  // namespace kit
