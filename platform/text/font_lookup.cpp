// Finding the faces: fontconfig's face of a family, the Japanese Gothic face the kit draws
// with ("ＭＳ ゴシック", else IPAGothic), and the player's memory of the face it found
// (font.txt beside config.txt), trusted while the face file and fontconfig's cache are as
// they were. The text code calls these when the fonts start and when a font is created.
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
}  // namespace

namespace kit {

std::string FindFaceFile(const std::vector<std::string>& families) {
  if (!FcInit()) return "";
  std::string file;
  for (size_t i = 0; i < families.size() && file.empty(); ++i) file = MatchFaceFile(families[i]);
  FcFini();
  return file;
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
// as they were then and the file is still a face; else empty. The memory is three lines:
// the path, its stamp, the fonts folder's stamp. Whatever else the file holds (a memory
// cut short, edited or of another machine) sends the player to fontconfig.
std::string RememberedFace(const std::string& memoryFile, const std::string& fontsFolder) {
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
  return unchanged && LooksLikeFace(path) ? path : "";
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
                     const std::function<std::string()>& lookUp) {
  std::string path = RememberedFace(memoryFile, fontsFolder);
  if (!path.empty()) return path;
  path = lookUp();
  if (!path.empty()) RememberFace(memoryFile, fontsFolder, path);
  return path;
}

std::string FindGothicFace(bool remember) {
  auto lookUp = [] { return FindFaceFile({kPreferredFace, kFallbackFace}); };
  return remember ? FindFace(kFaceMemoryFile, kFontconfigCache, lookUp) : lookUp();
}

std::string MissingGothicFace() {
  return std::string("no Japanese Gothic font: neither \"") + kPreferredFace + "\" nor " +
         kFallbackFace + " was found (install fonts-ipafont-gothic)";
}

}  // namespace kit
