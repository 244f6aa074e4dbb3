// JPEGs of four inks (CMYK and YCCK, as print tools save them) in their true colours
// (jpeg_inks.cpp). The JPEG decoder hands such a picture over as its raw ink values in
// 32-bit pixels; the picture loader calls this on every decoded JPEG.
#pragma once

struct SDL_RWops;
struct SDL_Surface;

namespace kit {

// When the JPEG in rw has four components, turns the surface's ink values into the
// colours they print as; any other JPEG is left as it is.
void InksToColours(SDL_RWops* rw, SDL_Surface* surface);

}  // namespace kit
