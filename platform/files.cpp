// The kit's files. A file opened for reading is read whole into memory, so the engine's
// byte-by-byte reads and seeks cost nothing; a file opened for writing is built in memory
// and replaces the old file only when it is closed (temporary file, fsync, rename), so a
// crash never leaves half a config or save file behind. The raster part reads pictures
// and writes BMPs through ReadWholeFile and WriteFileBytes; the sound part reads sounds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/device.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
namespace {

struct ReadingFile {
  std::string bytes;
  size_t pos = 0;
};

struct WritingFile {
  std::string path;
  std::string tempPath;
  int fd = -1;          // the temporary file, created at once to prove the folder writable
  std::string bytes;    // everything written so far
};

// Read and write handles count up separately from 1; 0 is never a handle.
std::map<int, ReadingFile> readingFiles;
std::map<int, WritingFile> writingFiles;
int nextReadHandle = 1;
int nextWriteHandle = 1;

ReadingFile* FindReading(int handle) {
  auto it = readingFiles.find(handle);
  return it == readingFiles.end() ? nullptr : &it->second;
}

WritingFile* FindWriting(int handle) {
  auto it = writingFiles.find(handle);
  return it == writingFiles.end() ? nullptr : &it->second;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The system's reason for the last write that failed, for WriteFileError.
std::string writeError;

bool WriteFailed() {
  writeError = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

void DropWriting(WritingFile& file) {
  if (file.fd >= 0) close(file.fd);
  unlink(file.tempPath.c_str());
}

// Writes the bytes into the temporary file, makes them durable and puts the file in the
// place of the old one.
bool CommitWriting(WritingFile& file) {
  errno = 0;
  bool ok = (WriteAll(file.fd, file.bytes) && fsync(file.fd) == 0) || WriteFailed();
  ok = (close(file.fd) == 0 || WriteFailed()) && ok;
  file.fd = -1;
  if (ok) ok = rename(file.tempPath.c_str(), file.path.c_str()) == 0 || WriteFailed();
  if (!ok) unlink(file.tempPath.c_str());
  return ok;
}

// A line ends at CR LF only.
bool AtLineEnd(const std::string& bytes, size_t pos) {
  return pos + 1 < bytes.size() && bytes[pos] == '\r' && bytes[pos + 1] == '\n';
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  NoteWork();
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  struct stat info{};
  if (fstat(fileno(in), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(in);
    return false;
  }
  std::string data;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) data.append(chunk, n);
  bool ok = !std::ferror(in);
  std::fclose(in);
  if (ok) *bytes = std::move(data);
  return ok;
}

int WriteFileBytes(int handle, const void* bytes, int size) {
  NoteWork();
  WritingFile* file = FindWriting(handle);
  if (!file || size < 0 || (size > 0 && !bytes)) return -1;
  file->bytes.append(static_cast<const char*>(bytes), static_cast<size_t>(size));
  return size;
}

void CloseAllFiles() {
  readingFiles.clear();
  for (auto& entry : writingFiles) DropWriting(entry.second);
  writingFiles.clear();
}

}  // namespace kit

using kit::FindReading;
using kit::FindWriting;

int OpenFile(const char* path, int mode) {
  kit::NoteWork();
  std::string name = path ? path : "";
  kit::ReadingFile file;
  bool ok = !name.empty() && kit::ReadWholeFile(name, &file.bytes);
  if (kit::Tracing()) kit::TraceLine("file-open " + name + (ok ? " ok" : " fail"));
  if (!ok) return 0;
  int handle = kit::nextReadHandle++;
  kit::readingFiles[handle] = std::move(file);
  return handle;
}

int CloseFile(int handle) {
  kit::NoteWork();
  return kit::readingFiles.erase(handle) ? 0 : -1;
}

int FileSize(const char* path) {
  kit::NoteWork();
  struct stat info{};
  if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(info.st_size);
}

// origin 0: from the start, 1: from the current position, 2: from the end. The position
// stays within the file.
int SeekFile(int handle, int offset, int origin) {
  kit::NoteWork();
  kit::ReadingFile* file = FindReading(handle);
  if (!file) return -1;
  long long base = origin == 1 ? static_cast<long long>(file->pos)
                 : origin == 2 ? static_cast<long long>(file->bytes.size())
                               : 0;
  long long pos = base + offset;
  if (pos < 0) pos = 0;
  if (pos > static_cast<long long>(file->bytes.size())) pos = file->bytes.size();
  file->pos = static_cast<size_t>(pos);
  return 0;
}

int ReadByte(int handle) {
  kit::NoteWork();
  kit::ReadingFile* file = FindReading(handle);
  if (!file || file->pos >= file->bytes.size()) return 0xFF;
  return static_cast<unsigned char>(file->bytes[file->pos++]);
}

// Copies the next line, up to size-1 bytes, into buf. The CR LF that ends a line is
// consumed and dropped; a line cut at size-1 bytes continues at the next read. Returns the
// number of bytes copied, or -1 at the end of the file (buf untouched).
int ReadLine(char* buf, int size, int handle) {
  kit::NoteWork();
  kit::ReadingFile* file = FindReading(handle);
  if (!file || !buf || size < 1 || file->pos >= file->bytes.size()) return -1;
  const std::string& bytes = file->bytes;
  int count = 0;
  while (file->pos < bytes.size()) {
    if (kit::AtLineEnd(bytes, file->pos)) {
      file->pos += 2;
      break;
    }
    if (count == size - 1) break;
    buf[count++] = bytes[file->pos++];
  }
  buf[count] = 0;
  return count;
}

// The temporary file is created at once beside the target, so a folder that cannot be
// written is reported here and not only at the close.
int CreateWriteFile(const char* path) {
  kit::NoteWork();
  if (!path || !*path) return -1;
  kit::WritingFile file;
  file.path = path;
  file.tempPath = file.path + ".tmp";
  file.fd = open(file.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file.fd < 0) {
    kit::WriteFailed();
    return -1;
  }
  int handle = kit::nextWriteHandle++;
  kit::writingFiles[handle] = std::move(file);
  return handle;
}

int WriteFileText(int handle, const char* format, ...) {
  kit::NoteWork();
  kit::WritingFile* file = FindWriting(handle);
  if (!file || !format) return -1;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
    file->bytes += text;
  }
  va_end(again);
  return length;
}

int CloseWriteFile(int handle) {
  kit::NoteWork();
  auto it = kit::writingFiles.find(handle);
  if (it == kit::writingFiles.end()) return -1;
  kit::WritingFile file = std::move(it->second);
  kit::writingFiles.erase(it);
  if (!kit::CommitWriting(file)) return -1;
  if (kit::Tracing()) kit::TraceLine("file-write " + file.path);
  return 0;
}

int DiscardWriteFile(int handle) {
  kit::NoteWork();
  auto it = kit::writingFiles.find(handle);
  if (it == kit::writingFiles.end()) return -1;
  kit::DropWriting(it->second);
  kit::writingFiles.erase(it);
  return 0;
}

const char* WriteFileError() { return kit::writeError.c_str(); }
