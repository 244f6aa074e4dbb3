// Pictures out to files: the draw target as a 24-bit BMP (the engine's slot thumbnails)
// or as PNG (the reader's screenshots), or a picture as PNG (the runner's shots and the
// demo generator). Loading pictures
// is picture_load.cpp's.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_writer.h"
#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/surface.h"

using kit::Surface;

namespace {

void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

// A 24-bit BMP of the rectangle: the 14-byte file header and the 40-byte info header, then
// the rows bottom-up in B, G, R order, each padded to a multiple of 4 bytes.
std::vector<uint8_t> EncodeBmp(const Surface& s, int x, int y, int w, int h) {
  int rowBytes = (w * 3 + 3) & ~3;
  uint32_t imageBytes = uint32_t(rowBytes) * h;
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B'), out.push_back('M');
  PutLe(&out, 54 + imageBytes, 4);  // file size
  PutLe(&out, 0, 4);                // reserved
  PutLe(&out, 54, 4);               // offset of the pixels
  PutLe(&out, 40, 4);               // info header size
  PutLe(&out, w, 4), PutLe(&out, h, 4);
  PutLe(&out, 1, 2), PutLe(&out, 24, 2);  // planes, bits per pixel
  PutLe(&out, 0, 4);                      // no compression
  PutLe(&out, imageBytes, 4);
  PutLe(&out, 2835, 4), PutLe(&out, 2835, 4);  // 72 dpi
  PutLe(&out, 0, 4), PutLe(&out, 0, 4);        // palette
  for (int row = h - 1; row >= 0; --row) {
    const uint32_t* px = s.Row(y + row) + x;
    for (int i = 0; i < w; ++i) {
      out.push_back(uint8_t(px[i])), out.push_back(uint8_t(px[i] >> 8));
      out.push_back(uint8_t(px[i] >> 16));
    }
    for (int pad = w * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

// Stored premultiplied colour back to straight colour for the PNG file.
uint32_t Unpremultiply(uint32_t px) {
  uint32_t a = px >> 24;
  if (a == 0 || a == 255) return a == 0 ? 0u : px;
  auto channel = [&](int shift) {
    uint32_t c = (px >> shift) & 0xFF;
    return std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

// The surface as a 32-bit SDL surface of straight colour, for SDL_image's PNG writer.
SDL_Surface* StraightCopy(const Surface& s) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_LockSurface(out);
  for (int y = 0; y < s.height; ++y) {
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                            size_t(y) * out->pitch);
    const uint32_t* src = s.Row(y);
    for (int x = 0; x < s.width; ++x) dst[x] = s.hasAlpha ? Unpremultiply(src[x]) : src[x];
  }
  SDL_UnlockSurface(out);
  return out;
}

// An SDL stream that only appends what is written to a byte vector (its hidden data).
size_t AppendBytes(SDL_RWops* rw, const void* bytes, size_t size, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  const auto* from = static_cast<const uint8_t*>(bytes);
  out->insert(out->end(), from, from + size * count);
  return count;
}

Sint64 AppendedSize(SDL_RWops* rw) {
  return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}

Sint64 SeekAppended(SDL_RWops* rw, Sint64 offset, int whence) {
  return offset == 0 && whence != RW_SEEK_SET ? AppendedSize(rw) : -1;
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }

int CloseAppended(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The surface as PNG bytes; empty when it cannot be encoded.
std::vector<uint8_t> EncodePng(const Surface& s) {
  std::vector<uint8_t> bytes;
  SDL_Surface* straight = StraightCopy(s);
  SDL_RWops* rw = straight ? SDL_AllocRW() : nullptr;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->read = ReadNothing;
    rw->write = AppendBytes;
    rw->size = AppendedSize;
    rw->seek = SeekAppended;
    rw->close = CloseAppended;
    if (IMG_SavePNG_RW(straight, rw, 1) != 0) bytes.clear();
  }
  if (straight) SDL_FreeSurface(straight);
  return bytes;
}

}  // namespace

int WritePngFile(int handle) {
  Surface* target = kit::TargetSurface();
  if (!target || target->width <= 0 || target->height <= 0) return -1;
  std::vector<uint8_t> png = EncodePng(*target);
  if (png.empty()) return -1;
  return kit::WriteFileBytes(handle, png.data(), int(png.size())) == int(png.size()) ? 0 : -1;
}

int WritePictureFile(int handle, int x1, int y1, int x2, int y2) {
  Surface* target = kit::TargetSurface();
  if (!target) return -1;
  kit::CopyRect r{0, 0, x1, y1, x2 - x1, y2 - y1};
  if (!kit::ClipCopy(&r, x2 - x1, y2 - y1, target->width, target->height)) return -1;
  std::vector<uint8_t> bmp = EncodeBmp(*target, r.sx, r.sy, r.w, r.h);
  return kit::WriteFileBytes(handle, bmp.data(), int(bmp.size())) == int(bmp.size()) ? 0 : -1;
}

int SavePictureFile(int x1, int y1, int x2, int y2, const char* path, int type) {
  if (!kit::TargetSurface()) return -1;
  int file = CreateWriteFile(path);
  if (file <= 0) return -1;
  // The file replaces the old one only when it was written whole.
  if (WritePictureFile(file, x1, y1, x2, y2) != 0) {
    DiscardWriteFile(file);
    return -1;
  }
  return CloseWriteFile(file) == 0 ? 0 : -1;
}

int SavePicturePng(int pic, const char* path) {
  Surface* s = kit::SourceSurface(pic);
  if (!s || !path || s->width <= 0 || s->height <= 0) return -1;
  SDL_Surface* out = StraightCopy(*s);
  if (!out) return -1;
  int result = IMG_SavePNG(out, path);
  SDL_FreeSurface(out);
  return result == 0 ? 0 : -1;
}
