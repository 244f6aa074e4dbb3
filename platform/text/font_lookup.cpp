// Finding the faces: fontconfig's face of a family, the Japanese Gothic face the kit draws
// with ("ＭＳ ゴシック", else IPAGothic), and the player's memory of the face it found
// (font.txt beside config.txt), trusted while the face file and fontconfig's cache are as
// they were. Fontconfig is asked in a child process with a time limit, so that a hang in
// its scan of the font folders never holds the program; the folder it hung on is named.
// The text code calls these when the fonts start and when a font is created.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include <sstream>
#include <string_view>

#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/text/text.h"

namespace {

constexpr const char* kPreferredFace = "ＭＳ ゴシック";
constexpr const char* kFallbackFace = "IPAGothic";
// Where the player remembers the face it found, beside config.txt; and the folder whose
// time changes when fonts are installed or removed (fontconfig's cache of them).
constexpr const char* kFaceMemoryFile = "font.txt";
constexpr const char* kFontconfigCache = "/var/cache/fontconfig";

// The file of fontconfig's face of exactly this family, or empty.
std::string MatchFaceFile(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match) {
    FcChar8* name = nullptr;
    bool same = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      same = same || FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    }
    FcChar8* path = nullptr;
    if (same && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  return file;
}

// The file of the first of the families that has a face, or empty. Fontconfig reads its
// whole configuration when it starts, which costs more than the look-ups: it is started
// once for all the families and shut down after them, and nothing of it is kept.
std::string MatchFirstFamily(const std::vector<std::string>& families) {
  if (!FcInit()) return "";
  std::string file;
  for (size_t i = 0; i < families.size() && file.empty(); ++i) file = MatchFaceFile(families[i]);
  FcFini();
  return file;
}

// How long fontconfig may take. Its first start scans every font folder of the user and
// the system, opening each file there; a FIFO among them would hold it forever.
constexpr int kFontconfigMs = 10000;

// Whether path is something fontconfig's scan can hang on: neither a regular file nor a
// folder (a FIFO, a device or a socket, or a link to one).
bool BlocksAScan(const char* path) {
  struct stat info{};
  return stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::string blockingFolder;  // FirstBlockingFolder's answer, for its walk
int NoteBlocking(const char* path, const struct stat*, int kind, struct FTW*) {
  if (kind == FTW_D || kind == FTW_DNR || !BlocksAScan(path)) return 0;
  std::string folder(path);
  blockingFolder = folder.substr(0, folder.rfind('/'));
  return 1;
}

// The first font folder of fontconfig's configuration (read without scanning the fonts)
// that holds something a scan hangs on, or empty.
std::string FirstBlockingFolder() {
  FcConfig* config = FcInitLoadConfig();
  if (!config) return "";
  blockingFolder.clear();
  FcStrList* folders = FcConfigGetFontDirs(config);
  for (FcChar8* folder; blockingFolder.empty() && (folder = FcStrListNext(folders)) != nullptr;) {
    nftw(reinterpret_cast<const char*>(folder), NoteBlocking, 16, FTW_PHYS);
  }
  FcStrListDone(folders);
  FcConfigDestroy(config);
  return blockingFolder;
}

// Reads the child's answer until it closes its end or the time is up; false on time-out.
bool ReadAnswer(int from, std::string* answer) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFontconfigMs);
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    struct pollfd wait{from, POLLIN, 0};
    int ready = poll(&wait, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    answer->append(buffer, size_t(n));
  }
}

// MatchFirstFamily asked in a child process, which is killed when it does not answer in
// time: a hang in fontconfig then costs the start a few seconds, and the folder that held
// it is named.
std::string AskFontconfig(const std::vector<std::string>& families) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return "";
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string file = MatchFirstFamily(families);
    bool written = write(ends[1], file.data(), file.size()) == ssize_t(file.size());
    _exit(written ? 0 : 1);
  }
  close(ends[1]);
  std::string file;
  bool answered = child > 0 && ReadAnswer(ends[0], &file);
  close(ends[0]);
  if (child > 0) {
    if (!answered) kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (child > 0 && !answered) {
    std::string folder = FirstBlockingFolder();
    std::fprintf(stderr, "horozukimi: fontconfig did not answer within %d s%s%s\n",
                 kFontconfigMs / 1000, folder.empty() ? "" : ": it hangs on a file that is not a font in ",
                 folder.c_str());
    return "";
  }
  return file;
}

}  // namespace

namespace kit {

std::string FindFaceFile(const std::vector<std::string>& families) {
  return AskFontconfig(families);
}

}  // namespace kit

namespace {

// ---- The remembered face --------------------------------------------------------------

// A regular file's size and modification time, or empty when there is no such file.
std::string FileStamp(const std::string& path) {
  struct stat info{};
  if (path.empty() || stat(path.c_str(), &info) != 0) return "";
  return std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

// Whether a file begins as a TrueType or OpenType face or collection does. Opened without
// waiting, so a FIFO named in a memory cannot hold the start.
bool LooksLikeFace(const std::string& path) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  char tag[4] = {};
  bool read4 = read(fd, tag, sizeof tag) == ssize_t(sizeof tag);
  close(fd);
  std::string_view t(tag, sizeof tag);
  return read4 && (t == std::string_view("\0\1\0\0", 4) || t == "OTTO" || t == "true" ||
                   t == "ttcf");
}

// The face file remembered in memoryFile while the file and the fonts folder are stamped
// as they were then, the file is still a face and usable says it serves; else empty. A
// file of the same stamps can still be another (a wrong face, bytes that only begin as
// one). The memory is three lines:
// the path, its stamp, the fonts folder's stamp. Whatever else the file holds (a memory
// cut short, edited or of another machine) sends the player to fontconfig.
std::string RememberedFace(const std::string& memoryFile, const std::string& fontsFolder,
                           const std::function<bool(const std::string&)>& usable) {
  kit::Stream in = kit::OpenFileStream(memoryFile);
  if (!in) return "";
  char text[4096];
  size_t size = SDL_RWread(in.get(), text, 1, sizeof text);
  std::istringstream lines(std::string(text, size));
  std::string path, faceStamp, fontsStamp;
  if (!std::getline(lines, path) || !std::getline(lines, faceStamp) ||
      !std::getline(lines, fontsStamp) || path.find('\0') != std::string::npos)
    return "";
  bool unchanged = !faceStamp.empty() && faceStamp == FileStamp(path) &&
                   fontsStamp == FileStamp(fontsFolder);
  return unchanged && LooksLikeFace(path) && usable(path) ? path : "";
}

// Written through the kit's one writer into the writable folder, like every file of the
// player; as the player's own file it leaves no line in the trace. A memory that cannot
// be written is no memory: the next start asks fontconfig again.
void RememberFace(const std::string& memoryFile, const std::string& fontsFolder,
                  const std::string& path) {
  int file = CreateWriteFile(memoryFile.c_str());
  if (file < 0) return;
  if (WriteFileText(file, "%s\n%s\n%s\n", path.c_str(), FileStamp(path).c_str(),
                    FileStamp(fontsFolder).c_str()) < 0) {
    DiscardWriteFile(file);
    return;
  }
  CloseOwnWriteFile(file);
}

}  // namespace

namespace kit {

std::string FindFace(const std::string& memoryFile, const std::string& fontsFolder,
                     const std::function<std::string()>& lookUp,
                     const std::function<bool(const std::string&)>& usable) {
  std::string path = RememberedFace(memoryFile, fontsFolder, usable);
  if (!path.empty()) return path;
  path = lookUp();
  if (!path.empty()) RememberFace(memoryFile, fontsFolder, path);
  return path;
}

std::string FindGothicFace(bool remember, const std::function<bool(const std::string&)>& usable) {
  auto lookUp = [] { return FindFaceFile({kPreferredFace, kFallbackFace}); };
  return remember ? FindFace(kFaceMemoryFile, kFontconfigCache, lookUp, usable) : lookUp();
}

std::string MissingGothicFace() {
  return std::string("no Japanese Gothic font: neither \"") + kPreferredFace + "\" nor " +
         kFallbackFace + " was found, or its file draws no Japanese (install "
         "fonts-ipafont-gothic)";
}

}  // namespace kit
