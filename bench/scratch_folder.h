// A scratch folder made the working folder for a benchmark's life, then removed and the
// earlier working folder restored, so that nothing a benchmark writes is left behind.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder() : before_(std::filesystem::current_path()) {
    std::string folder = (std::filesystem::temp_directory_path() / "hz-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    path_ = folder;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path before_, path_;
};
