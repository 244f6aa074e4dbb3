// JPEGs of four inks in their true colours (jpeg_inks.h). The decoder gives CMYK, having
// turned YCCK into CMYK itself, one byte an ink in the order C, M, Y, K. A file with an
// Adobe marker (every print tool writes one) stores the inks inverted, 255 for no ink, as
// Windows' decoders read them; a file without one stores them as they are. A colour is
// what remains of white under the ink and the black: R = (255 - C)(255 - K) / 255.
#include "platform/raster/jpeg_inks.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace kit {
namespace {

struct JpegInks {
  int components = 0;
  bool adobe = false;  // an APP14 "Adobe" marker: the inks are stored inverted
};

// The markers from the start of the image up to the frame header.
JpegInks ReadInks(SDL_RWops* rw) {
  JpegInks inks;
  long long pos = 2;
  uint8_t head[4], segment[12];
  while (SDL_RWseek(rw, pos, RW_SEEK_SET) == pos && SDL_RWread(rw, head, 1, 4) == 4) {
    if (head[0] != 0xFF) break;
    int marker = head[1];
    long long length = head[2] << 8 | head[3];
    if (length < 2) break;
    size_t got = SDL_RWread(rw, segment, 1, sizeof segment);
    if (marker == 0xEE && got >= 5 && std::memcmp(segment, "Adobe", 5) == 0) inks.adobe = true;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                 marker != 0xCC;
    if (frame) {
      if (got >= 6) inks.components = segment[5];
      break;
    }
    if (marker == 0xDA) break;
    pos += 2 + length;
  }
  return inks;
}

uint8_t Remains(int ink, int black) { return static_cast<uint8_t>((255 - ink) * (255 - black) / 255); }

}  // namespace

void InksToColours(SDL_RWops* rw, SDL_Surface* surface) {
  if (!surface || surface->format->BytesPerPixel != 4) return;
  JpegInks inks = ReadInks(rw);
  if (inks.components != 4) return;
  bool inverted = inks.adobe;
  for (int y = 0; y < surface->h; ++y) {
    auto* p = static_cast<uint8_t*>(surface->pixels) + static_cast<long long>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x, p += 4) {
      int c = inverted ? 255 - p[0] : p[0], m = inverted ? 255 - p[1] : p[1];
      int yellow = inverted ? 255 - p[2] : p[2], k = inverted ? 255 - p[3] : p[3];
      uint32_t colour = SDL_MapRGBA(surface->format, Remains(c, k), Remains(m, k),
                                    Remains(yellow, k), 255);
      std::memcpy(p, &colour, 4);
    }
  }
}

}  // namespace kit
