// Reduced copies of the screen for horozukimi-tool's contact sheets: taken while a story
// plays on the headless device without touching the drawing state or counting as work,
// so the run's virtual clock goes on exactly as it would without them.
#include <memory>

#include "platform/kit.h"
#include "platform/raster/surface.h"
#include "platform/tools.h"

std::vector<uint32_t> ReducedScreen(int factor, int* width, int* height) {
  const kit::Surface& screen = kit::Screen();
  kit::FinishPendingDraws(&screen);
  int w = factor > 0 ? screen.width / factor : 0;
  int h = factor > 0 ? screen.height / factor : 0;
  std::vector<uint32_t> pixels(size_t(w) * h);
  uint32_t blockSize = uint32_t(factor) * factor;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      for (int dy = 0; dy < factor; ++dy) {
        const uint32_t* row = screen.Row(y * factor + dy) + x * factor;
        for (int dx = 0; dx < factor; ++dx) {
          r += (row[dx] >> 16) & 0xFF;
          g += (row[dx] >> 8) & 0xFF;
          b += row[dx] & 0xFF;
        }
      }
      pixels[size_t(y) * w + x] =
          0xFF000000u | (r / blockSize) << 16 | (g / blockSize) << 8 | (b / blockSize);
    }
  }
  *width = w;
  *height = h;
  return pixels;
}

int MakePictureFromPixels(int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * height) return -1;
  auto picture = std::make_unique<kit::Surface>();
  picture->width = width;
  picture->height = height;
  picture->pixels = pixels;
  return kit::AddSurface(std::move(picture));
}
