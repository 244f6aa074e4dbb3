// Pictures from files and memory: PNG, JPEG and BMP, told apart by their leading bytes
// (never by the file name) and decoded by SDL_image's loader for that one format. The
// width and height are read from the header before anything is decoded, and a picture
// wider or taller than 8192 pixels or larger than 16 million pixels is refused. Decoded
// rows become the kit's premultiplied pixels in one pass. In the player's window a picture
// is decoded at its first use (DecodePicturesWhenUsed): one that then cannot be decoded
// is no picture, as if its load had failed. The pictures released last are
// kept (within a budget) as they were decoded, so loading a picture again does not decode
// it again as long as its file's bytes are the same; a picture is never copied for that,
// and one changed in place (a capture or a filter) is not kept. A refused or undecodable picture fails to load with
// one line on stderr; the engine goes on without it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/raster/jpeg_inks.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/surface.h"
#include "platform/work.h"

namespace kit {
namespace {

constexpr long long kMaxSide = 8192;
constexpr long long kMaxPixels = 16000000;
constexpr long long kJpegHeaderScanBytes = 4 << 20;   // where a frame header must begin
constexpr size_t kCacheBytes = 8 << 20;

enum class PictureFormat { kNone, kPng, kJpeg, kBmp };

struct PictureHeader {
  PictureFormat format = PictureFormat::kNone;
  long long width = 0, height = 0;
};

// Reads a stream from a position byte by byte through a small buffer, for the scans of
// the headers; -1 at the end.
class ByteScanner {
 public:
  ByteScanner(SDL_RWops* rw, long long pos) : rw_(rw), pos_(pos) {}
  int Next() {
    if (at_ == length_) {
      if (SDL_RWseek(rw_, pos_, RW_SEEK_SET) != pos_) return -1;
      length_ = SDL_RWread(rw_, buffer_, 1, sizeof buffer_);
      at_ = 0;
      if (length_ == 0) return -1;
    }
    ++pos_;
    return buffer_[at_++];
  }
  // Reads n bytes (at most 8) as a big-endian number; -1 at the end.
  long long BigEndian(int n) {
    long long value = 0;
    for (int i = 0; i < n; ++i) {
      int byte = Next();
      if (byte < 0) return -1;
      value = value << 8 | byte;
    }
    return value;
  }
  void Skip(long long n) {
    pos_ += n;
    at_ = length_ = 0;
  }
  long long pos() const { return pos_; }

 private:
  SDL_RWops* rw_;
  long long pos_;
  uint8_t buffer_[4096];
  size_t at_ = 0, length_ = 0;
};

// PNG: the signature, then the IHDR chunk with the width and the height.
bool ReadPngSize(const uint8_t* head, size_t n, PictureHeader* header) {
  if (n < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  header->width = BigEndian(head + 16, 4);
  header->height = BigEndian(head + 20, 4);
  return true;
}

// PNG: every chunk from the signature to IEND lies within the file. libpng believes a
// chunk's length and allocates that much before reading it, so a few bytes claiming a
// 2 GB text chunk would cost 2 GB. Only the 8-byte chunk heads are read.
bool PngChunksFit(SDL_RWops* rw) {
  Sint64 size = SDL_RWsize(rw);
  if (size < 0) return false;
  Sint64 pos = 8;
  uint8_t head[8];
  while (pos + 8 <= size) {
    if (!ReadAt(rw, pos, head, 8)) return false;
    Sint64 length = BigEndian(head, 4);
    if (length > 0x7FFFFFFF || pos + 12 + length > size) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  return true;
}

// BMP: the info header after the 14-byte file header. The 12-byte core header holds 16-bit
// sizes, the longer ones 32-bit sizes; a negative height means rows stored top-down.
bool ReadBmpSize(const uint8_t* head, size_t n, PictureHeader* header) {
  if (n < 26) return false;
  uint32_t infoBytes = LittleEndian(head + 14, 4);
  if (infoBytes == 12) {
    header->width = LittleEndian(head + 18, 2);
    header->height = LittleEndian(head + 20, 2);
    return true;
  }
  if (infoBytes < 16) return false;
  header->width = static_cast<int32_t>(LittleEndian(head + 18, 4));
  long long height = static_cast<int32_t>(LittleEndian(head + 22, 4));
  header->height = height < 0 ? -height : height;
  return true;
}

// JPEG: the markers after the start of the image, read as the decoder reads them (bytes
// before a marker skipped, fill bytes too), up to the first frame header, which holds the
// height and the width. The scan or a decoder finds no frame after a scan or the end.
bool ReadJpegSize(SDL_RWops* rw, PictureHeader* header) {
  ByteScanner in(rw, 2);
  while (in.pos() < kJpegHeaderScanBytes) {
    int marker;
    while ((marker = in.Next()) != 0xFF) {
      if (marker < 0 || in.pos() >= kJpegHeaderScanBytes) return false;
    }
    while ((marker = in.Next()) == 0xFF) {}
    bool standalone = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
    if (standalone) continue;
    if (marker < 0 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
    long long length = in.BigEndian(2);
    if (length < 2) return false;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                 marker != 0xCC;
    if (frame) {
      in.Next();  // sample precision
      header->height = in.BigEndian(2);
      header->width = in.BigEndian(2);
      return header->height >= 0 && header->width >= 0;
    }
    in.Skip(length - 2);
  }
  return false;
}

// The format by the leading bytes, and the size by the header; the reason when it fails.
std::string ReadHeader(SDL_RWops* rw, PictureHeader* header) {
  uint8_t head[26] = {};
  size_t n = SDL_RWseek(rw, 0, RW_SEEK_SET) == 0 ? SDL_RWread(rw, head, 1, sizeof head) : 0;
  bool sized;
  if (n >= 8 && std::memcmp(head, "\x89PNG\r\n\x1A\n", 8) == 0) {
    header->format = PictureFormat::kPng;
    sized = ReadPngSize(head, n, header);
    if (sized && !PngChunksFit(rw)) return "a chunk runs past the end of the file";
  } else if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    header->format = PictureFormat::kJpeg;
    sized = ReadJpegSize(rw, header);
  } else if (n >= 2 && head[0] == 'B' && head[1] == 'M') {
    header->format = PictureFormat::kBmp;
    sized = ReadBmpSize(head, n, header);
  } else {
    return n == 0 ? "empty file" : "not a PNG, JPEG or BMP picture";
  }
  if (!sized) return "no picture size in the header";
  if (header->width <= 0 || header->height <= 0) return "a picture without pixels";
  if (header->width > kMaxSide || header->height > kMaxSide ||
      header->width * header->height > kMaxPixels) {
    return std::to_string(header->width) + "x" + std::to_string(header->height) +
           " pixels is larger than a picture may be";
  }
  return "";
}

struct SurfaceFreer {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

SdlSurface DecodeFormat(SDL_RWops* rw, PictureFormat format) {
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return nullptr;
  switch (format) {
    case PictureFormat::kPng: return SdlSurface(IMG_LoadPNG_RW(rw));
    case PictureFormat::kJpeg: {
      SdlSurface surface(IMG_LoadJPG_RW(rw));
      InksToColours(rw, surface.get());
      return surface;
    }
    case PictureFormat::kBmp: return SdlSurface(IMG_LoadBMP_RW(rw));
    case PictureFormat::kNone: break;
  }
  return nullptr;
}

// ---- Decoded rows to kit pixels ------------------------------------------------------

uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// One row of a format: width pixels from src to dst; lut is the palette of INDEX8.
using RowConverter = void (*)(const uint8_t* src, uint32_t* dst, int width, const uint32_t* lut);

void RowRgb24(const uint8_t* s, uint32_t* d, int w, const uint32_t*) {
  for (int x = 0; x < w; ++x, s += 3) d[x] = Opaque(s[0], s[1], s[2]);
}
void RowBgr24(const uint8_t* s, uint32_t* d, int w, const uint32_t*) {
  for (int x = 0; x < w; ++x, s += 3) d[x] = Opaque(s[2], s[1], s[0]);
}
void RowXrgb(const uint8_t* s, uint32_t* d, int w, const uint32_t*) {
  const auto* p = reinterpret_cast<const uint32_t*>(s);
  for (int x = 0; x < w; ++x) d[x] = p[x] | 0xFF000000u;
}
// The premultiplying converters are built for the widest vectors the machine has: most of
// the decoding time of an interface picture was spent here.
#if defined(__x86_64__) && !defined(__clang__)
#define HZ_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define HZ_WIDEST_VECTORS
#endif

HZ_WIDEST_VECTORS void RowArgb(const uint8_t* s, uint32_t* d, int w, const uint32_t*) {
  const auto* p = reinterpret_cast<const uint32_t*>(s);
  for (int x = 0; x < w; ++x) d[x] = CoveragePixel(p[x], p[x] >> 24);
}
HZ_WIDEST_VECTORS void RowAbgr(const uint8_t* s, uint32_t* d, int w, const uint32_t*) {
  const auto* p = reinterpret_cast<const uint32_t*>(s);
  for (int x = 0; x < w; ++x) {
    uint32_t v = p[x];
    uint32_t argb = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
    d[x] = CoveragePixel(argb, v >> 24);
  }
}
void RowIndex8(const uint8_t* s, uint32_t* d, int w, const uint32_t* lut) {
  for (int x = 0; x < w; ++x) d[x] = lut[s[x]];
}

// The palette as kit pixels: opaque, or, with a colour key, premultiplied by the entry's
// alpha with the key transparent.
void PaletteLut(const SDL_Surface* s, bool keyed, uint32_t* lut) {
  const SDL_Palette* palette = s->format->palette;
  Uint32 key = 0;
  if (keyed) SDL_GetColorKey(const_cast<SDL_Surface*>(s), &key);
  for (int i = 0; i < 256; ++i) {
    SDL_Color c = palette && i < palette->ncolors ? palette->colors[i] : SDL_Color{0, 0, 0, 255};
    uint32_t rgb = Opaque(c.r, c.g, c.b);
    lut[i] = !keyed ? rgb : Uint32(i) == key ? 0u : CoveragePixel(rgb, c.a);
  }
}

// The converter for the decoded format, or null for the rare formats that go through
// SDL's converter first.
RowConverter ConverterFor(const SDL_Surface* s, bool keyed) {
  switch (s->format->format) {
    case SDL_PIXELFORMAT_INDEX8: return RowIndex8;
    case SDL_PIXELFORMAT_RGB24: return keyed ? nullptr : RowRgb24;
    case SDL_PIXELFORMAT_BGR24: return keyed ? nullptr : RowBgr24;
    case SDL_PIXELFORMAT_RGB888: return keyed ? nullptr : RowXrgb;
    case SDL_PIXELFORMAT_ARGB8888: return keyed ? nullptr : RowArgb;
    case SDL_PIXELFORMAT_ABGR8888: return keyed ? nullptr : RowAbgr;
    default: return nullptr;
  }
}

// Each row is converted into a small buffer and appended, so the picture's pixels are
// written once and never filled first.
std::unique_ptr<Surface> Convert(SDL_Surface* s, bool alpha, RowConverter row) {
  auto pic = std::make_unique<Surface>();
  pic->width = s->w;
  pic->height = s->h;
  pic->hasAlpha = alpha;
  uint32_t lut[256];
  if (row == RowIndex8) PaletteLut(s, SDL_HasColorKey(s), lut);
  std::vector<uint32_t> converted(static_cast<size_t>(s->w));
  pic->pixels.reserve(size_t(s->w) * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    row(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch, converted.data(), s->w, lut);
    pic->pixels.insert(pic->pixels.end(), converted.begin(), converted.end());
  }
  SDL_UnlockSurface(s);
  return pic;
}

// A decoded SDL surface as a picture: premultiplied when it carries alpha (an alpha
// channel or a colour key), alpha 255 otherwise.
std::unique_ptr<Surface> FromSdlSurface(SDL_Surface* decoded) {
  bool keyed = SDL_HasColorKey(decoded);
  bool alpha = SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) || keyed;
  if (RowConverter row = ConverterFor(decoded, keyed)) return Convert(decoded, alpha, row);
  SdlSurface argb(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return nullptr;
  return Convert(argb.get(), alpha, alpha ? RowArgb : RowXrgb);
}

// Decodes a picture stream; null with the reason when it is refused or undecodable.
std::unique_ptr<Surface> DecodePicture(SDL_RWops* rw, std::string* why) {
  PictureHeader header;
  *why = ReadHeader(rw, &header);
  if (!why->empty()) return nullptr;
  SdlSurface decoded = DecodeFormat(rw, header.format);
  if (!decoded) {
    *why = std::string("cannot be decoded: ") + IMG_GetError();
    return nullptr;
  }
  if (decoded->w != header.width || decoded->h != header.height) {
    *why = "decoded to another size than its header says";
    return nullptr;
  }
  std::unique_ptr<Surface> pic = FromSdlSurface(decoded.get());
  if (!pic) *why = "cannot be converted";
  return pic;
}

// ---- The pictures released last ------------------------------------------------------

struct CachedPicture {
  std::string path;
  uint64_t digest;
  std::unique_ptr<Surface> picture;
};

std::list<CachedPicture> cache;  // the most recent first
size_t cacheBytes = 0;

size_t BytesOf(const Surface& s) { return s.pixels.size() * sizeof(uint32_t) + s.encoded.size(); }

// A kept picture of the file as it is now, taken out of the cache; null when none.
std::unique_ptr<Surface> TakeCached(const std::string& path, uint64_t digest) {
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->path == path && it->digest == digest) {
      std::unique_ptr<Surface> picture = std::move(it->picture);
      cacheBytes -= BytesOf(*picture);
      cache.erase(it);
      return picture;
    }
  }
  return nullptr;
}

bool decodeWhenUsed = false;

// A picture whose decoding waits for its first use: its header checked, its size known,
// its file's bytes kept.
std::unique_ptr<Surface> WaitingPicture(SDL_RWops* rw, std::string* why) {
  PictureHeader header;
  *why = ReadHeader(rw, &header);
  if (!why->empty()) return nullptr;
  auto pic = std::make_unique<Surface>();
  pic->width = int(header.width);
  pic->height = int(header.height);
  pic->encoded.resize(size_t(SDL_RWsize(rw)));
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 ||
      SDL_RWread(rw, pic->encoded.data(), 1, pic->encoded.size()) != pic->encoded.size()) {
    *why = "cannot be read";
    return nullptr;
  }
  return pic;
}

// Whether a stream is a BMP of exactly one form: the given size, 24 bits per pixel, rows
// bottom-up and uncompressed, the 40-byte info header, the pixels at 54 and the file
// exactly as long as they need. The reason when it is not, or empty.
std::string CheckPlainBmp(SDL_RWops* rw, int width, int height) {
  uint8_t head[54];
  long long rowBytes = (static_cast<long long>(width) * 3 + 3) & ~3LL;
  long long total = 54 + rowBytes * height;
  bool plain = width > 0 && height > 0 && ReadAt(rw, 0, head, sizeof head) &&
               SDL_RWsize(rw) == total && head[0] == 'B' && head[1] == 'M' &&
               LittleEndian(head + 2, 4) == total && LittleEndian(head + 10, 4) == 54 &&
               LittleEndian(head + 14, 4) == 40 && LittleEndian(head + 18, 4) == uint32_t(width) &&
               LittleEndian(head + 22, 4) == uint32_t(height) && LittleEndian(head + 26, 2) == 1 &&
               LittleEndian(head + 28, 2) == 24 && LittleEndian(head + 30, 4) == 0;
  if (plain) return "";
  return "not a plain " + std::to_string(width) + "x" + std::to_string(height) + " 24-bit BMP";
}

// What a picture file must be before it is decoded; empty: any picture.
using FormCheck = std::function<std::string(SDL_RWops*)>;

// The picture of a file: one kept when its bytes are the same, decoded otherwise (or
// made to wait for its first use). Null for a missing file (silently) and for a refused
// or undecodable one (with its line on stderr).
std::unique_ptr<Surface> PictureOfFile(const std::string& path, const FormCheck& form) {
  Stream rw = OpenFileStream(path);
  if (!rw) return nullptr;
  std::string why = form ? form(rw.get()) : "";
  std::unique_ptr<Surface> pic;
  if (why.empty()) {
    uint64_t digest = StreamDigest(rw.get());
    pic = TakeCached(path, digest);
    if (!pic) pic = decodeWhenUsed ? WaitingPicture(rw.get(), &why) : DecodePicture(rw.get(), &why);
    if (pic) pic->fileDigest = digest;
  }
  if (!pic) std::fprintf(stderr, "horozukimi: %s: %s\n", path.c_str(), why.c_str());
  return pic;
}

int LoadPictureOfForm(const char* path, const FormCheck& form) {
  std::string name = path ? path : "";
  int handle = NoThrow(-1, [&] {
    std::unique_ptr<Surface> pic = PictureOfFile(name, form);
    if (!pic) return -1;
    pic->path = name;
    NoteWork();
    return AddSurface(std::move(pic));
  });
  if (Tracing()) TraceLine("picture-load " + TracePath(name) + (handle != -1 ? " ok" : " fail"));
  return handle;
}

}  // namespace

void KeepReleasedPicture(std::unique_ptr<Surface> picture) {
  if (!picture || picture->path.empty() || picture->fileDigest == 0) return;
  if (BytesOf(*picture) > kCacheBytes) return;
  cacheBytes += BytesOf(*picture);
  std::string path = picture->path;
  uint64_t digest = picture->fileDigest;
  cache.push_front({path, digest, std::move(picture)});
  while (cacheBytes > kCacheBytes) {
    cacheBytes -= BytesOf(*cache.back().picture);
    cache.pop_back();
  }
}

void ForgetDecodedPictures() {
  cache.clear();
  cacheBytes = 0;
}

void DecodePicturesWhenUsed(bool on) { decodeWhenUsed = on; }

bool DecodeWaitingPicture(Surface* picture) {
  std::string why;
  // The same kind of stream as the file's: the decoders meet the same reads past the end
  // and the same patches of a header as when the picture is decoded at its load.
  auto bytes = std::make_shared<const std::string>(std::move(picture->encoded));
  picture->encoded.clear();
  std::unique_ptr<Surface> decoded = NoThrow(std::unique_ptr<Surface>(), [&] {
    Stream rw = OpenMemoryStream(std::move(bytes));
    return rw ? DecodePicture(rw.get(), &why) : nullptr;
  });
  if (!decoded) {
    std::fprintf(stderr, "horozukimi: %s: %s\n", picture->path.c_str(),
                 why.empty() ? "cannot be decoded" : why.c_str());
    return false;
  }
  picture->pixels = std::move(decoded->pixels);
  picture->hasAlpha = decoded->hasAlpha;
  return true;
}

}  // namespace kit

using kit::Surface;

int LoadPicture(const char* path, int flags) { return kit::LoadPictureOfForm(path, nullptr); }

int LoadPlainBmp(const char* path, int width, int height) {
  return kit::LoadPictureOfForm(path, [&](SDL_RWops* rw) {
    return kit::CheckPlainBmp(rw, width, height);
  });
}

// The bytes are read through the same kind of stream as a file's, so a decoder meets the
// same reads past the end.
int LoadPictureFromMemory(const void* bytes, int size) {
  if (!bytes || size <= 0) return -1;
  return kit::NoThrow(-1, [&] {
    kit::Stream rw = kit::OpenMemoryStream(
        std::make_shared<const std::string>(static_cast<const char*>(bytes), size));
    if (!rw) return -1;
    std::string why;
    std::unique_ptr<Surface> pic = kit::DecodePicture(rw.get(), &why);
    if (!pic) return -1;
    kit::NoteWork();
    return kit::AddSurface(std::move(pic));
  });
}
