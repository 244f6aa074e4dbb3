// The game folder and the writable folder behind the kit's relative paths (folders.h):
// which of the two a path lies in, the writable folder made on the first write, the
// choice of both from the player's and the runner's options, and the mark of the game
// folder that the player's own slots carry.
#include "platform/files/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/files/folder_names.h"
#include "platform/files/folder_paths.h"
#include "platform/kit.h"
#include "platform/work.h"

namespace fs = std::filesystem;

namespace kit {
namespace {

GameFolders folders;

// The writable folder as this run holds it, and whether the player's files are kept.
struct Holding {
  int folder = -1;  // open and locked while held
  int saving = kSavingOn;
};
Holding holding;

void LetGo() {
  if (holding.folder >= 0) close(holding.folder);
  holding = Holding{};
}

// "data/...", also written "./data/...", is the game's; every other name is the player's.
bool IsGamePath(std::string_view path) {
  while (path.substr(0, 2) == "./") path.remove_prefix(2);
  return path == "data" || path.substr(0, 5) == "data/";
}

std::string Inside(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || path[0] == '/') return path;
  return folder == "/" ? folder + path : folder + "/" + path;
}

// Makes the folder and every missing folder above it with mode 0700, as the user's data
// folders are made. True when it is a folder afterwards.
bool MakeFolder(const std::string& folder) {
  struct stat info{};
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string part = folder.substr(0, end);
    if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
    if (end == std::string::npos) break;
  }
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// An absolute path without links, "." or ".." parts and without a slash at the end. Each
// ".." goes up from where the part before it leads, links followed, as the kernel takes
// it; the parts that do not exist yet are only tidied.
std::string Absolute(const std::string& path) {
  std::error_code error;
  std::string absolute = fs::weakly_canonical(fs::absolute(path, error), error).string();
  if (error) absolute = fs::absolute(path, error).lexically_normal().string();
  if (error) absolute = path;
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

// Something other than a folder is there.
bool IsOtherThanFolder(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_directory(status);
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

// The folder of the writable files when no --save-dir names one: beside data/ when the
// game's folder can be written, but never in the installed game.
std::string DefaultWritableFolder(const std::string& game) {
  bool installed = SameFolder(game, InstalledGameFolder());
  return !installed && access(game.c_str(), W_OK) == 0 ? game : UserDataFolder();
}

}  // namespace

// Without a writable folder the player's files are nowhere: none is read or written.
// The game's names are found whatever their case, as on the system the games were made for.
std::string PathInFolders(const std::string& path) {
  if (IsGamePath(path)) return FindByCase(folders.game, path).path;
  if (folders.noWritable && !path.empty() && path[0] != '/') return "";
  return Inside(folders.writable, path);
}

std::string PathForWriting(const std::string& path) {
  bool inWritable = !IsGamePath(path) && !path.empty() && path[0] != '/';
  if (inWritable && holding.saving != kSavingOn) {
    errno = holding.saving == kSavingHeldElsewhere ? EBUSY
            : holding.saving == kSavingNoLocks     ? ENOLCK
                                                   : EROFS;
    return "";
  }
  if (inWritable && !folders.writable.empty() && !MakeFolder(folders.writable)) return "";
  return PathInFolders(path);
}

int HeldWritableFolder() { return holding.folder; }

}  // namespace kit

int MakeWritableFolder(const char* path) {
  kit::NoteWork();
  if (path == nullptr || path[0] == '/' || kit::IsGamePath(path)) return -1;
  std::string place = kit::PathForWriting(path);
  return !place.empty() && kit::MakeFolder(place) ? 0 : -1;
}

void UseGameFolders(const GameFolders& folders) {
  kit::LetGo();
  kit::folders = folders;
  if (folders.noWritable) kit::holding.saving = kSavingNoFolder;
}

void HoldWritableFolder() {
  using kit::holding;
  if (holding.saving != kSavingOn || holding.folder >= 0) return;
  std::string folder = kit::folders.writable.empty() ? "." : kit::folders.writable;
  int fd = -1;
  if (kit::MakeFolder(folder) && access(folder.c_str(), W_OK) == 0) {
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    holding.saving = kSavingNoFolder;
    return;
  }
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    holding.folder = fd;
    return;
  }
  holding.saving = errno == EWOULDBLOCK ? kSavingHeldElsewhere : kSavingNoLocks;
  close(fd);
}

int SavingState() { return kit::holding.saving; }

std::string InstalledGameFolder() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (executable.parent_path() / HZ_GAME_FROM_BIN).lexically_normal().string();
}

std::string UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return kit::Absolute(dataHome) + "/horozukimi";
  const char* home = std::getenv("HOME");
  std::string homeFolder = home && home[0] == '/' ? home : "";
  if (homeFolder.empty()) {
    const passwd* user = getpwuid(getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/') homeFolder = user->pw_dir;
  }
  if (homeFolder.empty()) return "";
  return kit::Absolute(homeFolder) + "/.local/share/horozukimi";
}

bool ChooseGameFolders(const std::string& gameOption, const std::string& saveOption,
                       GameFolders* chosen, std::string* error) {
  std::string game = gameOption;
  if (game.empty()) {
    game = kit::IsFolder(kit::FindByCase("", "data").path) ? "." : InstalledGameFolder();
  }
  if (!kit::IsFolder(kit::FindByCase(game, "data").path)) {
    *error = !gameOption.empty()
                 ? "the game folder " + gameOption + " holds no data/ folder"
                 : "no game: the working folder holds no data/ folder and no game is "
                   "installed at " + game + " (name one with --game DIR)";
    return false;
  }
  if (kit::IsOtherThanFolder(saveOption)) {
    *error = "--save-dir " + saveOption + " is not a folder";
    return false;
  }
  chosen->game = kit::Absolute(game);
  chosen->writable = saveOption.empty() ? kit::DefaultWritableFolder(chosen->game)
                                        : kit::Absolute(saveOption);
  chosen->noWritable = chosen->writable.empty();
  return true;
}

// FNV-1a over the data folder's real path: a fixed-size name of the folder that a slot's
// line can hold whatever the path's length or bytes.
void GameMark(char* out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  char* real = realpath(kit::PathInFolders("data").c_str(), nullptr);
  if (real == nullptr) return;
  uint64_t hash = 14695981039346656037ull;
  for (const char* c = real; *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
  }
  free(real);
  std::snprintf(out, static_cast<size_t>(size), "%016llx", static_cast<unsigned long long>(hash));
}
