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
#include <memory>
#include <vector>

#include "platform/kit.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"
#include "platform/work.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define HZ_X86 1
#endif

using kit::Surface;

namespace {

constexpr uint16_t kFull = 255 << 7;
constexpr int kMaxRadius = 127;

struct BlurKernel {
  std::vector<uint16_t> weights;  // weights[d] for d = 0 .. radius; weights[0] is the centre
  uint16_t bias = 0;
  int Radius() const { return int(weights.size()) - 1; }
};

// False when the kernel leaves every pixel as it is.
bool MakeBlurKernel(int width, int strength, BlurKernel* kernel) {
  if (width < 2 || strength <= 0) return false;
  int radius = std::min(width / 2, kMaxRadius);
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

// acc[i] = bias + hi(centre[i] * w0) + sum over d of hi((lefts[d][i] + rights[d][i]) * w_d),
// clamped to kFull. The scalar form, also the tail of the vector forms.
void ConvolveScalar(uint16_t* acc, const uint16_t* centre, const uint16_t* const* lefts,
                    const uint16_t* const* rights, const uint16_t* weights, int radius,
                    uint16_t bias, int from, int n) {
  for (int i = from; i < n; ++i) {
    uint32_t sum = bias + ((uint32_t(centre[i]) * weights[0]) >> 16);
    for (int d = 1; d <= radius; ++d) {
      uint16_t pair = uint16_t(lefts[d][i] + rights[d][i]);
      sum = uint16_t(sum + ((uint32_t(pair) * weights[d]) >> 16));
    }
    acc[i] = uint16_t(std::min<uint32_t>(sum, kFull));
  }
}

#ifdef HZ_X86

inline __m128i Load128(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
__attribute__((target("avx2"))) inline __m256i Load256(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx512bw"))) inline __m512i Load512(const uint16_t* p) {
  return _mm512_loadu_si512(p);
}

// The vector forms: two registers of values at a time, summed over every tap in registers;
// min(a, kFull) is a - (a -sat kFull). They return how many values they did.
__attribute__((target("avx512bw"))) int ConvolveAvx512(
    uint16_t* acc, const uint16_t* centre, const uint16_t* const* lefts,
    const uint16_t* const* rights, const uint16_t* weights, int radius, uint16_t bias, int n) {
  const __m512i full = _mm512_set1_epi16(short(kFull)), w0 = _mm512_set1_epi16(short(weights[0]));
  const __m512i start = _mm512_set1_epi16(short(bias));
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    __m512i a = _mm512_add_epi16(start, _mm512_mulhi_epu16(Load512(centre + i), w0));
    __m512i b = _mm512_add_epi16(start, _mm512_mulhi_epu16(Load512(centre + i + 32), w0));
    for (int d = 1; d <= radius; ++d) {
      __m512i w = _mm512_set1_epi16(short(weights[d]));
      const uint16_t* l = lefts[d] + i;
      const uint16_t* r = rights[d] + i;
      a = _mm512_add_epi16(a, _mm512_mulhi_epu16(_mm512_add_epi16(Load512(l), Load512(r)), w));
      b = _mm512_add_epi16(b, _mm512_mulhi_epu16(_mm512_add_epi16(Load512(l + 32), Load512(r + 32)), w));
    }
    _mm512_storeu_si512(acc + i, _mm512_subs_epu16(a, _mm512_subs_epu16(a, full)));
    _mm512_storeu_si512(acc + i + 32, _mm512_subs_epu16(b, _mm512_subs_epu16(b, full)));
  }
  return i;
}

__attribute__((target("avx2"))) int ConvolveAvx2(
    uint16_t* acc, const uint16_t* centre, const uint16_t* const* lefts,
    const uint16_t* const* rights, const uint16_t* weights, int radius, uint16_t bias, int n) {
  const __m256i full = _mm256_set1_epi16(short(kFull)), w0 = _mm256_set1_epi16(short(weights[0]));
  const __m256i start = _mm256_set1_epi16(short(bias));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i a = _mm256_add_epi16(start, _mm256_mulhi_epu16(Load256(centre + i), w0));
    __m256i b = _mm256_add_epi16(start, _mm256_mulhi_epu16(Load256(centre + i + 16), w0));
    for (int d = 1; d <= radius; ++d) {
      __m256i w = _mm256_set1_epi16(short(weights[d]));
      const uint16_t* l = lefts[d] + i;
      const uint16_t* r = rights[d] + i;
      a = _mm256_add_epi16(a, _mm256_mulhi_epu16(_mm256_add_epi16(Load256(l), Load256(r)), w));
      b = _mm256_add_epi16(b, _mm256_mulhi_epu16(_mm256_add_epi16(Load256(l + 16), Load256(r + 16)), w));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i), _mm256_subs_epu16(a, _mm256_subs_epu16(a, full)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i + 16), _mm256_subs_epu16(b, _mm256_subs_epu16(b, full)));
  }
  return i;
}

int ConvolveSse2(uint16_t* acc, const uint16_t* centre, const uint16_t* const* lefts,
                 const uint16_t* const* rights, const uint16_t* weights, int radius,
                 uint16_t bias, int n) {
  const __m128i full = _mm_set1_epi16(short(kFull)), w0 = _mm_set1_epi16(short(weights[0]));
  const __m128i start = _mm_set1_epi16(short(bias));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i a = _mm_add_epi16(start, _mm_mulhi_epu16(Load128(centre + i), w0));
    __m128i b = _mm_add_epi16(start, _mm_mulhi_epu16(Load128(centre + i + 8), w0));
    for (int d = 1; d <= radius; ++d) {
      __m128i w = _mm_set1_epi16(short(weights[d]));
      const uint16_t* l = lefts[d] + i;
      const uint16_t* r = rights[d] + i;
      a = _mm_add_epi16(a, _mm_mulhi_epu16(_mm_add_epi16(Load128(l), Load128(r)), w));
      b = _mm_add_epi16(b, _mm_mulhi_epu16(_mm_add_epi16(Load128(l + 8), Load128(r + 8)), w));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + i), _mm_subs_epu16(a, _mm_subs_epu16(a, full)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + i + 8), _mm_subs_epu16(b, _mm_subs_epu16(b, full)));
  }
  return i;
}

#endif

void ConvolveRow(uint16_t* acc, const uint16_t* centre, const uint16_t* const* lefts,
                 const uint16_t* const* rights, const uint16_t* weights, int radius,
                 uint16_t bias, int n) {
  int done = 0;
#ifdef HZ_X86
  int level = kit::VectorLevel();
  if (level >= 3) {
    done = ConvolveAvx512(acc, centre, lefts, rights, weights, radius, bias, n);
  } else if (level == 2) {
    done = ConvolveAvx2(acc, centre, lefts, rights, weights, radius, bias, n);
  } else if (level == 1) {
    done = ConvolveSse2(acc, centre, lefts, rights, weights, radius, bias, n);
  }
#endif
  ConvolveScalar(acc, centre, lefts, rights, weights, radius, bias, done, n);
}

// Horizontal pass: each row of bytes, widened and padded with copies of its edge pixels,
// into one row of the 16-bit plane.
void BlurRows(const Surface& s, const BlurKernel& k, uint16_t* plane) {
  int r = k.Radius(), n = s.width * 4;
  std::vector<uint16_t> padded(size_t(n) + 8 * r);
  std::vector<const uint16_t*> lefts(r + 1), rights(r + 1);
  uint16_t* centre = padded.data() + 4 * r;
  for (int d = 1; d <= r; ++d) lefts[d] = centre - 4 * d, rights[d] = centre + 4 * d;
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(s.Row(y));
    for (int i = 0; i < n; ++i) centre[i] = uint16_t(row[i] << 7);
    for (int x = 1; x <= r; ++x) {
      std::copy(centre, centre + 4, centre - 4 * x);
      std::copy(centre + n - 4, centre + n, centre + n + 4 * (x - 1));
    }
    ConvolveRow(plane + size_t(y) * n, centre, lefts.data(), rights.data(), k.weights.data(),
                r, k.bias, n);
  }
}

// Vertical pass: rows of the plane, clamped at the top and bottom, back into the picture.
// It runs down strips of the rows narrow enough that the rows a tap reaches stay in the
// first-level cache.
void BlurColumns(Surface* s, const BlurKernel& k, const uint16_t* plane) {
  constexpr int kStrip = 256;
  int r = k.Radius(), n = s->width * 4;
  uint16_t acc[kStrip];
  std::vector<const uint16_t*> lefts(r + 1), rights(r + 1);
  auto rowAt = [&](int y) { return plane + size_t(std::clamp(y, 0, s->height - 1)) * n; };
  for (int from = 0; from < n; from += kStrip) {
    int count = std::min(kStrip, n - from);
    for (int y = 0; y < s->height; ++y) {
      for (int d = 1; d <= r; ++d) lefts[d] = rowAt(y - d) + from, rights[d] = rowAt(y + d) + from;
      ConvolveRow(acc, rowAt(y) + from, lefts.data(), rights.data(), k.weights.data(), r,
                  k.bias, count);
      uint8_t* out = reinterpret_cast<uint8_t*>(s->Row(y)) + from;
      for (int i = 0; i < count; ++i) out[i] = uint8_t((acc[i] + 64) >> 7);
    }
  }
}

void Blur(Surface* s, int width, int strength) {
  BlurKernel kernel;
  if (s->width <= 0 || s->height <= 0 || !MakeBlurKernel(width, strength, &kernel)) return;
  // Every value of the plane is written by the first pass before the second reads it.
  std::unique_ptr<uint16_t[]> plane(new uint16_t[size_t(s->width) * s->height * 4]);
  BlurRows(*s, kernel, plane.get());
  BlurColumns(s, kernel, plane.get());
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
  if (filter == kFilterBlur) {
    Blur(s, a, b);
  } else if (filter == kFilterReduce && a >= 2) {
    Reduce(s, a);
  } else {
    return -1;
  }
  s->fileDigest = 0;
  kit::NoteWork();
  // Filtering the screen itself changes all of it.
  if (s == &kit::Screen()) kit::NoteScreenDrawn(kit::PixelRect{0, 0, s->width, s->height});
  return 0;
}
