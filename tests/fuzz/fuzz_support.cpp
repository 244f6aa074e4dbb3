// The libFuzzer targets' shared setup (fuzz_support.h).
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/device/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// Moves the process into a temporary folder where relative paths then resolve; gameCopy, empty
// until that folder exists, is both the once-only flag and the path deleted at exit.
std::string gameCopy;

void RemoveGameCopy() {
  // With an error code remove_all reports failure without throwing; an exception leaving an atexit
  // handler would terminate the process.
  std::error_code ignored;
  fs::remove_all(gameCopy, ignored);
}

}  // namespace

void EnterGameCopy() {
  if (!gameCopy.empty()) return;
  std::string folder = (fs::temp_directory_path() / "hz-fuzz-XXXXXX").string();
  // Fills in the X's in place, so folder then holds the real name.
  if (!mkdtemp(folder.data())) std::abort();
  gameCopy = folder;
  std::atexit(RemoveGameCopy);
  fs::copy(fs::path(HZ_GAME_DIR) / "data", fs::path(folder) / "data", fs::copy_options::recursive);
  fs::current_path(folder);
  std::ofstream("config.txt", std::ios::binary) << "30\r\n1\r\n";
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  // Truncating keeps a longer earlier input's tail out of a shorter one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void OpenKitOnce() {
  static bool open = false;
  if (open) return;
  open = true;
  // Comes first so that InitKit already runs inside the copy.
  EnterGameCopy();
  UseHeadlessDevice({});
  if (InitKit() != 0) std::abort();
}
