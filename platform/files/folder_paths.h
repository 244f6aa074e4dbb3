// The kit's side of the game and writable folders (folders.cpp): where a path the engine
// names is opened. Used by the files and the one writer; the programs choose the folders
// through platform/files/folders.h.
#pragma once

#include <string>

namespace kit {

// The path the kit opens for a path the engine names: "data/..." in the game folder, any
// other relative path in the writable folder, an absolute path as it is.
std::string PathInFolders(const std::string& path);
// The same for a file about to be written; the writable folder is made first (mode 0700)
// when the path lies in it and it is missing. Empty, with errno set, when it cannot be.
std::string PathForWriting(const std::string& path);

}  // namespace kit
