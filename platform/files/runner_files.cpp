// The headless runner's file-system helpers (runner_files.h).
#include "platform/files/runner_files.h"

#include <filesystem>
#include <fstream>

#include "platform/files/streams.h"

std::string CurrentFolder() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

bool ChangeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::current_path(path, error);
  return !error;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// The timeline may come from a pipe, a device or standard input ("-"); a file that never
// ends (/dev/zero) is cut off at 64 MB and refused.
bool ReadTextFile(const std::string& path, std::string* text) {
  return kit::ReadStreamFile(path, 64 << 20, text);
}

bool CanCreateFile(const std::string& path) {
  return static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::trunc));
}

bool AppendToFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file << text;
  file.flush();
  return static_cast<bool>(file);
}
