// ApplyFilter: the in-place blur behind the confirmation dialog and the backlog, and the
// 2x reduction of the save thumbnails. Both work on the four premultiplied channels alike,
// so transparent parts blur without dark fringes.
//
// The blur is separable and fixed-point. Weights are exp(-50 d^2 / strength) for taps d
// in -width/2 .. width/2, scaled to sum to exactly 65536 (the centre takes the remainder);
// taps whose weight rounds to 0 are dropped. Channels are held as 16-bit values with 7
// fractional bits. Each tap adds ((v[-d] + v[+d]) * w_d) >> 16 (the high half of a 16-bit
// product, one vector instruction); every sum starts at half the number of its terms to
// even out the truncation. A pass's result is clamped to 255 << 7; the final value is
// (sum + 64) >> 7. BlurReference in the tests follows this contract step by step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit.h"
#include "platform/raster_blend.h"

using kit::Surface;

namespace {

constexpr uint16_t kFull = 255 << 7;

struct BlurKernel {
  std::vector<uint16_t> weights;  // weights[d] for d = 0 .. radius; weights[0] is the centre
  uint16_t bias = 0;
  int Radius() const { return int(weights.size()) - 1; }
};

// False when the kernel leaves every pixel as it is.
bool MakeBlurKernel(int width, int strength, BlurKernel* kernel) {
  if (width < 2 || strength <= 0) return false;
  int radius = width / 2;
  std::vector<double> g(radius + 1);
  double total = 0;
  for (int d = 0; d <= radius; ++d) {
    g[d] = std::exp(-50.0 * d * d / strength);
    total += d == 0 ? g[d] : 2 * g[d];
  }
  std::vector<uint32_t> q(radius + 1, 0);
  uint32_t sides = 0;
  for (int d = 1; d <= radius; ++d) {
    q[d] = uint32_t(std::lround(65536.0 * g[d] / total));
    sides += 2 * q[d];
  }
  while (radius > 0 && q[radius] == 0) --radius;
  if (radius == 0) return false;
  kernel->weights.assign(radius + 1, 0);
  kernel->weights[0] = uint16_t(65536 - sides);
  for (int d = 1; d <= radius; ++d) kernel->weights[d] = uint16_t(q[d]);
  kernel->bias = uint16_t((radius + 1) / 2);
  return true;
}

// acc[i] = bias + hi(centre[i] * w0) + sum over d of hi((left_d[i] + right_d[i]) * w_d),
// where the taps of d are found at centre - step*d and centre + step*d.
__attribute__((target_clones("avx2", "default"))) void ConvolveRow(
    uint16_t* __restrict acc, const uint16_t* centre, const uint16_t* const* lefts,
    const uint16_t* const* rights, const uint16_t* __restrict weights, int radius,
    uint16_t bias, int n) {
  uint16_t w0 = weights[0];
  for (int i = 0; i < n; ++i) acc[i] = uint16_t(bias + ((uint32_t(centre[i]) * w0) >> 16));
  for (int d = 1; d <= radius; ++d) {
    const uint16_t* __restrict l = lefts[d];
    const uint16_t* __restrict r = rights[d];
    uint16_t w = weights[d];
    for (int i = 0; i < n; ++i) {
      uint16_t pair = uint16_t(l[i] + r[i]);
      acc[i] = uint16_t(acc[i] + ((uint32_t(pair) * w) >> 16));
    }
  }
  for (int i = 0; i < n; ++i) acc[i] = std::min(acc[i], kFull);
}

// Horizontal pass: each row of bytes, widened and padded with copies of its edge pixels,
// into one row of the 16-bit plane.
void BlurRows(const Surface& s, const BlurKernel& k, std::vector<uint16_t>* plane) {
  int r = k.Radius(), n = s.width * 4;
  std::vector<uint16_t> padded(size_t(s.width + 2 * r) * 4);
  std::vector<const uint16_t*> lefts(r + 1), rights(r + 1);
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(s.Row(y));
    for (int x = -r; x < s.width + r; ++x) {
      const uint8_t* px = row + 4 * std::clamp(x, 0, s.width - 1);
      for (int c = 0; c < 4; ++c) padded[size_t(x + r) * 4 + c] = uint16_t(px[c] << 7);
    }
    const uint16_t* centre = padded.data() + 4 * r;
    for (int d = 1; d <= r; ++d) lefts[d] = centre - 4 * d, rights[d] = centre + 4 * d;
    ConvolveRow(plane->data() + size_t(y) * n, centre, lefts.data(), rights.data(),
                k.weights.data(), r, k.bias, n);
  }
}

// Vertical pass: rows of the plane, clamped at the top and bottom, back into the picture.
void BlurColumns(Surface* s, const BlurKernel& k, const std::vector<uint16_t>& plane) {
  int r = k.Radius(), n = s->width * 4;
  std::vector<uint16_t> acc(n);
  std::vector<const uint16_t*> lefts(r + 1), rights(r + 1);
  auto rowAt = [&](int y) { return plane.data() + size_t(std::clamp(y, 0, s->height - 1)) * n; };
  for (int y = 0; y < s->height; ++y) {
    for (int d = 1; d <= r; ++d) lefts[d] = rowAt(y - d), rights[d] = rowAt(y + d);
    ConvolveRow(acc.data(), rowAt(y), lefts.data(), rights.data(), k.weights.data(), r,
                k.bias, n);
    uint8_t* out = reinterpret_cast<uint8_t*>(s->Row(y));
    for (int i = 0; i < n; ++i) out[i] = uint8_t((acc[i] + 64) >> 7);
  }
}

void Blur(Surface* s, int width, int strength) {
  BlurKernel kernel;
  if (s->width <= 0 || s->height <= 0 || !MakeBlurKernel(width, strength, &kernel)) return;
  std::vector<uint16_t> plane(size_t(s->width) * s->height * 4);
  BlurRows(*s, kernel, &plane);
  BlurColumns(s, kernel, plane);
  // A picture without alpha stays opaque whatever the rounding did.
  if (!s->hasAlpha) for (uint32_t& px : s->pixels) px |= 0xFF000000u;
}

// Each factor x factor block becomes its rounded mean, written to the top-left part of the
// same picture; rows and columns left over at the right and bottom edge are dropped. Safe
// in place: a block is always read at or after the position it is written to.
void Reduce(Surface* s, int factor) {
  int w = s->width / factor, h = s->height / factor, area = factor * factor;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < factor; ++j) {
        const uint8_t* px = reinterpret_cast<const uint8_t*>(s->Row(y * factor + j) + x * factor);
        for (int i = 0; i < factor * 4; ++i) sum[i & 3] += px[i];
      }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= ((sum[c] + area / 2) / area) << (8 * c);
      s->Row(y)[x] = out;
    }
  }
}

}  // namespace

int ApplyFilter(int pic, int filter, int a, int b) {
  Surface* s = kit::SourceSurface(pic);
  if (!s) return -1;
  if (filter == 1) {
    Blur(s, a, b);
  } else if (filter == 2 && a >= 2) {
    Reduce(s, a);
  } else {
    return -1;
  }
  kit::NoteWork();
  return 0;
}
