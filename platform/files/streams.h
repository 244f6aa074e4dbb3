// Reading the game's files in pieces (files.cpp): SDL streams over regular files, the
// byte-order readers of the header checks, and the raw reads of the runner. Shared by the
// loaders, the sounds and the devices, never seen by the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

struct SDL_RWops;

namespace kit {

// An SDL stream that closes itself.
struct StreamCloser {
  void operator()(SDL_RWops* rw) const;
};
using Stream = std::unique_ptr<SDL_RWops, StreamCloser>;
// What a stream of the kit reads: a length, a position, and reads from there. Reads
// happen inside the decoders' and the mixer's C code, where nothing may throw.
class StreamSource {
 public:
  virtual ~StreamSource() = default;
  virtual long long size() const = 0;
  virtual long long pos() const = 0;
  virtual void Seek(long long pos) = 0;  // kept within 0..size()
  // Reads up to n bytes at the position and moves it on; the count read.
  virtual size_t Read(void* out, size_t n) = 0;
};
// An SDL stream over source, which it owns until it is closed. What a read finds past the
// end is zeros.
Stream StreamOver(std::unique_ptr<StreamSource> source);
// A stream over a regular file of the game, read in pieces; null when the file is
// missing or is no regular file (which is never opened).
Stream OpenFileStream(const std::string& path);
// A stream of the same kind over bytes in memory, for the decoders' tests and fuzzing.
Stream OpenMemoryStream(std::shared_ptr<const std::string> bytes);
// Lets a stream of OpenFileStream or OpenMemoryStream end after the given bytes.
void LimitFileStream(SDL_RWops* rw, long long bytes);
// A digest of a stream's bytes, read from the start; the stream is left at the start.
uint64_t StreamDigest(SDL_RWops* rw);
// Reads exactly n bytes at the offset; false at the end or on an error.
bool ReadAt(SDL_RWops* rw, long long offset, uint8_t* out, size_t n);
// The n bytes (at most 4) at p as a number, least or most significant byte first.
inline uint32_t LittleEndian(const uint8_t* p, int n) {
  uint32_t value = 0;
  for (int i = n - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}
inline uint32_t BigEndian(const uint8_t* p, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | p[i];
  return value;
}
// Reads a whole file of any kind, a pipe or a device too ("-" is standard input), up to
// maxBytes; false when it cannot be read or is longer. For the runner's --input only.
bool ReadStreamFile(const std::string& path, size_t maxBytes, std::string* bytes);

// Runs a load and turns a failure to allocate (or any other standard exception) into the
// load's failure result, so that no C++ exception leaves the kit through its interface.
template <class Result, class Load>
Result NoThrow(Result failure, Load load) {
  try {
    return load();
  } catch (const std::exception&) {
    return failure;
  }
}

// Closes every file; unfinished written files are dropped. Called by EndKit.
void CloseAllFiles();

}  // namespace kit
