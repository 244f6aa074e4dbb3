// The kit's files. Only regular files of the game are opened for reading, and that is
// checked before they are opened: a FIFO, a device, a socket or a folder in the game's
// place is never opened, so nothing in a game folder can make the player wait for ever.
// A file open for reading is read in pieces through a small window, so the engine's
// byte-by-byte reads and seeks cost little and a huge file costs no more memory than a
// small one. The picture and sound parts read their files through the same readers, as
// SDL streams. Files are written by file_writer.cpp.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

#include "platform/files/file_writer.h"
#include "platform/files/folder_paths.h"
#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/work.h"

namespace kit {
namespace {

constexpr size_t kWindowBytes = 64 * 1024;

// A regular file open for reading, with the window of its bytes read last; or bytes in
// memory read the same way.
class FileReader : public StreamSource {
 public:
  // The window is made here: reads happen inside the decoders' C code, where nothing may
  // throw.
  FileReader(int fd, long long size) : fd_(fd), size_(size), window_(kWindowBytes, '\0') {}
  explicit FileReader(std::shared_ptr<const std::string> bytes)
      : fd_(-1), size_(static_cast<long long>(bytes->size())), window_(kWindowBytes, '\0'),
        memory_(std::move(bytes)) {}
  ~FileReader() override {
    if (fd_ >= 0) close(fd_);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  long long size() const override { return size_; }
  long long pos() const override { return pos_; }
  // The position stays within the file as it was when opened.
  void Seek(long long pos) override { pos_ = pos < 0 ? 0 : pos > size_ ? size_ : pos; }
  // Ends the file early, for a decoder that may read only so far.
  void Limit(long long bytes) {
    if (bytes >= 0 && bytes < size_) size_ = bytes;
    Seek(pos_);
  }

  // The byte at the position, or -1 at the end (also of a file that shrank since).
  int ByteAt(long long at) {
    if (at < 0 || at >= size_) return -1;
    if (at < windowStart_ || at >= windowStart_ + static_cast<long long>(windowLength_)) {
      if (!Fill(at)) return -1;
    }
    return static_cast<unsigned char>(window_[at - windowStart_]);
  }

  // Reads up to n bytes at the position and moves it on; the count read.
  size_t Read(void* out, size_t n) override {
    auto* dst = static_cast<char*>(out);
    n = static_cast<size_t>(std::min<long long>(static_cast<long long>(n), size_ - pos_));
    size_t done = 0;
    while (done < n) {
      long long offset = pos_ - windowStart_;
      if (offset >= 0 && offset < static_cast<long long>(windowLength_)) {
        size_t take = std::min(n - done, windowLength_ - static_cast<size_t>(offset));
        std::memcpy(dst + done, window_.data() + offset, take);
        done += take;
        pos_ += static_cast<long long>(take);
      } else if (n - done >= kWindowBytes) {
        ssize_t got = ReadSource(dst + done, n - done, pos_);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
        pos_ += got;
      } else if (!Fill(pos_)) {
        break;
      }
    }
    return done;
  }

 private:
  // Up to n bytes at the offset from the file or the memory; the count, or -1.
  ssize_t ReadSource(char* out, size_t n, long long at) {
    if (!memory_) return pread(fd_, out, n, at);
    if (at >= static_cast<long long>(memory_->size())) return 0;
    size_t take = std::min(n, memory_->size() - static_cast<size_t>(at));
    std::memcpy(out, memory_->data() + at, take);
    return static_cast<ssize_t>(take);
  }

  bool Fill(long long at) {
    ssize_t got;
    do {
      got = ReadSource(window_.data(), kWindowBytes, at);
    } while (got < 0 && errno == EINTR);
    windowStart_ = at;
    windowLength_ = got > 0 ? static_cast<size_t>(got) : 0;
    return windowLength_ > 0;
  }

  int fd_;
  long long size_;
  long long pos_ = 0;
  std::string window_;
  long long windowStart_ = 0;
  size_t windowLength_ = 0;
  std::shared_ptr<const std::string> memory_;  // null: the file fd_
};

// Read handles count up from 1; 0 is never a handle.
std::map<int, std::unique_ptr<FileReader>> readingFiles;
int nextReadHandle = 1;

FileReader* FindReading(int handle) {
  auto it = readingFiles.find(handle);
  return it == readingFiles.end() ? nullptr : it->second.get();
}

// Opens a regular file for reading, having made sure it is one before opening it. The
// open does not block even if the file was swapped for a FIFO in between; what was opened
// is checked again. Null when the file is missing or is no regular file.
std::unique_ptr<FileReader> OpenReader(const std::string& name) {
  std::string path = PathInFolders(name);
  struct stat info{};
  if (path.empty() || stat(path.c_str(), &info) != 0) return nullptr;
  if (!S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "horozukimi: %s: not a regular file, not opened\n", path.c_str());
    return nullptr;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  try {
    return std::make_unique<FileReader>(fd, static_cast<long long>(info.st_size));
  } catch (...) {
    close(fd);
    throw;
  }
}

// ---- SDL streams over sources ----------------------------------------------------------

StreamSource* Source(SDL_RWops* rw) { return static_cast<StreamSource*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL StreamSize(SDL_RWops* rw) { return Source(rw)->size(); }

Sint64 SDLCALL StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  StreamSource* source = Source(rw);
  Sint64 base;
  switch (whence) {
    case RW_SEEK_SET: base = 0; break;
    case RW_SEEK_CUR: base = source->pos(); break;
    case RW_SEEK_END: base = source->size(); break;
    default: return SDL_SetError("unknown seek origin");
  }
  if (offset < -base) return SDL_SetError("seek before the start");
  source->Seek(base + offset);
  return source->pos();
}

// What a read finds past the end of the file is zeros: a decoder that does not look at
// the count it got (SDL_image's PNG reader) then meets a broken chunk and stops, instead
// of reading the bytes of its last read again and again. Streamed music is read here by
// the mixer's audio thread, so a read touches nothing but its own source.
size_t SDLCALL StreamRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
  if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
  size_t got = Source(rw)->Read(ptr, size * count);
  std::memset(static_cast<char*>(ptr) + got, 0, size * count - got);
  return got / size;
}

size_t SDLCALL StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int SDLCALL StreamClose(SDL_RWops* rw) {
  delete Source(rw);
  SDL_FreeRW(rw);
  return 0;
}

// A line ends at CR LF only.
bool AtLineEnd(FileReader& file, long long pos) {
  return file.ByteAt(pos) == '\r' && file.ByteAt(pos + 1) == '\n';
}

}  // namespace

void StreamCloser::operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }

Stream StreamOver(std::unique_ptr<StreamSource> source) {
  Stream rw(SDL_AllocRW());
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->hidden.unknown.data1 = source.release();
  return rw;
}

Stream OpenFileStream(const std::string& path) {
  NoteWork();
  std::unique_ptr<FileReader> reader = OpenReader(path);
  if (!reader) return nullptr;
  return StreamOver(std::move(reader));
}

Stream OpenMemoryStream(std::shared_ptr<const std::string> bytes) {
  if (!bytes) return nullptr;
  return StreamOver(std::make_unique<FileReader>(std::move(bytes)));
}

void LimitFileStream(SDL_RWops* rw, long long bytes) {
  if (!rw || rw->close != StreamClose) return;
  if (auto* reader = dynamic_cast<FileReader*>(Source(rw))) reader->Limit(bytes);
}

bool ReadAt(SDL_RWops* rw, long long offset, uint8_t* out, size_t n) {
  return SDL_RWseek(rw, offset, RW_SEEK_SET) == offset && SDL_RWread(rw, out, 1, n) == n;
}

// The bytes are taken in pieces, each hashed and mixed into the whole; the size counts.
uint64_t StreamDigest(SDL_RWops* rw) {
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return 0;
  std::string piece(kWindowBytes, '\0');
  uint64_t digest = 0x9E3779B97F4A7C15ull;
  uint64_t total = 0;
  for (size_t n; (n = SDL_RWread(rw, piece.data(), 1, piece.size())) > 0;) {
    uint64_t h = std::hash<std::string_view>{}(std::string_view(piece.data(), n));
    digest ^= h + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2);
    total += n;
  }
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  return digest ^ (total * 0xFF51AFD7ED558CCDull);
}

bool ReadStreamFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  bool standardInput = path == "-";
  int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  std::string data;
  char chunk[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    data.append(chunk, static_cast<size_t>(n));
    if (data.size() > maxBytes) {
      ok = false;
      break;
    }
  }
  if (!standardInput) close(fd);
  if (ok) *bytes = std::move(data);
  return ok;
}

void CloseAllFiles() {
  readingFiles.clear();
  DropAllWriting();
}

}  // namespace kit

using kit::FindReading;

int OpenFile(const char* path, int mode) {
  kit::NoteWork();
  std::string name = path ? path : "";
  int handle = kit::NoThrow(0, [&] {
    std::unique_ptr<kit::FileReader> reader = kit::OpenReader(name);
    if (!reader) return 0;
    int opened = kit::nextReadHandle++;
    kit::readingFiles[opened] = std::move(reader);
    return opened;
  });
  if (kit::Tracing()) kit::TraceLine("file-open " + kit::TracePath(name) + (handle ? " ok" : " fail"));
  return handle;
}

int CloseFile(int handle) {
  kit::NoteWork();
  return kit::readingFiles.erase(handle) ? 0 : -1;
}

int FileSize(const char* path) {
  kit::NoteWork();
  struct stat info{};
  if (!path || stat(kit::PathInFolders(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return -1;
  return info.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(info.st_size);
}

// origin 0: from the start, 1: from the current position, 2: from the end. The position
// stays within the file.
int SeekFile(int handle, int offset, int origin) {
  kit::NoteWork();
  kit::FileReader* file = FindReading(handle);
  if (!file) return -1;
  long long base = origin == 1 ? file->pos() : origin == 2 ? file->size() : 0;
  file->Seek(base + offset);
  return 0;
}

int ReadByte(int handle) {
  kit::NoteWork();
  kit::FileReader* file = FindReading(handle);
  int byte = file ? file->ByteAt(file->pos()) : -1;
  if (byte < 0) return 0xFF;
  file->Seek(file->pos() + 1);
  return byte;
}

// Copies the next line, up to size-1 bytes, into buf. The CR LF that ends a line is
// consumed and dropped; a line cut at size-1 bytes continues at the next read. Returns the
// number of bytes copied, or -1 at the end of the file (buf untouched).
int ReadLine(char* buf, int size, int handle) {
  kit::NoteWork();
  kit::FileReader* file = FindReading(handle);
  if (!file || !buf || size < 1 || file->ByteAt(file->pos()) < 0) return -1;
  long long pos = file->pos();
  int count = 0;
  for (int byte; (byte = file->ByteAt(pos)) >= 0;) {
    if (kit::AtLineEnd(*file, pos)) {
      pos += 2;
      break;
    }
    if (count == size - 1) break;
    buf[count++] = static_cast<char>(byte);
    ++pos;
  }
  buf[count] = 0;
  file->Seek(pos);
  return count;
}

// Both paths with every link resolved, each in the folder the kit reads it from (a
// script under data/ and the data folder itself in the game folder); a file inside the
// folder has the folder's real path and a "/" in front of its own.
int IsFileInside(const char* path, const char* folder) {
  kit::NoteWork();
  struct stat info{};
  if (!path || !folder) return 0;
  std::string filePath = kit::PathInFolders(path), folderPath = kit::PathInFolders(folder);
  if (stat(filePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  char* file = realpath(filePath.c_str(), nullptr);
  char* base = realpath(folderPath.c_str(), nullptr);
  bool inside = false;
  if (file && base) {
    std::string_view real(file), within(base);
    if (within == "/") within = "";
    inside = real.size() > within.size() + 1 && real.substr(0, within.size()) == within &&
             real[within.size()] == '/';
  }
  free(file);
  free(base);
  return inside ? 1 : 0;
}

int OpenOwnFile(const char* path) {
  kit::QuietTrace quiet;
  return OpenFile(path, 0);
}

int CloseOwnWriteFile(int handle) {
  kit::QuietTrace quiet;
  return CloseWriteFile(handle);
}
