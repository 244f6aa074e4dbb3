// The bytes of a face file, for the fonts (text.cpp): the file opened once, without waiting
// on anything that is not a regular file, and mapped read-only, so that SDL_ttf opens every
// size of it from memory while only the pages a glyph needs are ever read in.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/text.h"

namespace kit {
namespace {

// The largest face file taken: the largest collections of Japanese faces are some tens of
// megabytes.
constexpr off_t kLargestFace = 256 << 20;

}  // namespace

FaceBytes MapFaceBytes(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info{};
  bool face = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              info.st_size <= kLargestFace;
  void* at = face ? mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (at == MAP_FAILED) return nullptr;
  size_t size = size_t(info.st_size);
  auto unmap = [size](const std::string_view* bytes) {
    munmap(const_cast<char*>(bytes->data()), size);
    delete bytes;
  };
  return FaceBytes(new std::string_view(static_cast<const char*>(at), size), unmap);
}

}  // namespace kit
