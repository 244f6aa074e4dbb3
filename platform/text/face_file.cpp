// The bytes of a face file, for the fonts (text.cpp): read whole, once, without waiting on
// anything that is not a regular file, so that SDL_ttf opens every size of it from memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/text.h"

namespace kit {
namespace {

// The largest face file read: the largest collections of Japanese faces are some tens of
// megabytes.
constexpr off_t kLargestFace = 256 << 20;

}  // namespace

std::shared_ptr<const std::string> ReadFaceBytes(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info{};
  auto bytes = std::make_shared<std::string>();
  bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
               info.st_size <= kLargestFace;
  if (whole) {
    bytes->resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, off_t(done));
      if (n <= 0) break;
      done += size_t(n);
    }
    whole = done == bytes->size();
  }
  close(fd);
  return whole ? bytes : nullptr;
}

}  // namespace kit
