// The files of horozukimi-tool: the scripts and pictures of a game folder are listed here,
// the tool's outputs (converted scripts) are written through the kit's safe writer,
// which replaces a file only once all of it is written, and a contact sheet's run keeps
// what the engine writes in a scratch folder of its own.
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/files/file_writer.h"
#include "platform/files/folder_names.h"
#include "platform/kit.h"
#include "platform/tools.h"

namespace fs = std::filesystem;

bool FolderExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// The tool works in the game's folder.
std::string GamePathOnDisk(const std::string& path, bool* byCase) {
  kit::FoundName found = kit::FindByCase("", path);
  if (byCase) *byCase = found.byCase;
  return found.path;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  int handle = CreateWriteFile(path.c_str());
  if (handle < 0) return false;
  bool written = kit::WriteFileBytes(handle, bytes.data(), static_cast<int>(bytes.size())) ==
                 static_cast<int>(bytes.size());
  bool closed = CloseWriteFile(handle) == 0;
  return written && closed;
}

std::string MakeScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base && base[0] == '/' ? base : "/tmp") + "/horozukimi-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return "";
  return folder;
}

// The folder is the tool's own, made by MakeScratchFolder: its links are removed, never
// followed.
void RemoveScratchFolder(const std::string& path) {
  std::error_code error;
  if (!path.empty()) fs::remove_all(path, error);
}
