// The compositor's blend loops: one premultiplied "over" with a blend parameter and a
// brightness, in scalar code and in SSE2 / AVX2 versions chosen at run time. Every draw of
// a picture row and every glyph goes through here (raster.cpp, text.cpp).
//
// The vector paths hold four channels of a pixel in 16-bit lanes; every product fits, and
// Div255 is computed exactly as ((x + 128) + ((x + 128) >> 8)) >> 8, which equals
// (x + 127) / 255 for 0 <= x <= 65025.
#include "platform/raster/raster_blend.h"
#include "platform/raster/surface.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define HZ_X86 1
#endif

namespace kit {

SourceKind KindFor(const Surface& source, int trans) {
  if (trans == 0) return SourceKind::kOpaque;
  return source.hasAlpha ? SourceKind::kAlpha : SourceKind::kBlackKey;
}

uint32_t ResolveSource(uint32_t pixel, SourceKind kind) {
  switch (kind) {
    case SourceKind::kAlpha:
      return pixel;
    case SourceKind::kBlackKey:
      return (pixel & 0x00FFFFFFu) == 0 ? 0u : (pixel | 0xFF000000u);
    case SourceKind::kOpaque:
      break;
  }
  return pixel | 0xFF000000u;
}

uint32_t BlendPixel(uint32_t dst, uint32_t src, const BlendFactors& f) {
  uint32_t a = Div255((src >> 24) * f.alpha);
  uint32_t r = Div255(((src >> 16) & 0xFF) * f.red);
  uint32_t g = Div255(((src >> 8) & 0xFF) * f.green);
  uint32_t b = Div255((src & 0xFF) * f.blue);
  uint32_t keep = 255 - a;
  r += Div255(((dst >> 16) & 0xFF) * keep);
  g += Div255(((dst >> 8) & 0xFF) * keep);
  b += Div255((dst & 0xFF) * keep);
  a = f.targetAlpha ? a + Div255((dst >> 24) * keep) : 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void BlendSpanScalar(uint32_t* dst, const uint32_t* src, int n, SourceKind kind,
                     const BlendFactors& f) {
  for (int i = 0; i < n; ++i) dst[i] = BlendPixel(dst[i], ResolveSource(src[i], kind), f);
}

namespace {

bool IsPlainCopy(SourceKind kind, const BlendFactors& f) {
  return kind == SourceKind::kOpaque && f.alpha == 255 && f.red == 255 && f.green == 255 &&
         f.blue == 255;
}

// An opaque source at full strength replaces the destination: a copy with alpha 255.
void CopyOpaque(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
}

#ifdef HZ_X86

// ---- SSE2: four pixels per step -------------------------------------------------------

inline __m128i Div255x8(__m128i x) {
  __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i ResolveSse2(__m128i px, SourceKind kind) {
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  if (kind == SourceKind::kOpaque) return _mm_or_si128(px, alpha);
  if (kind == SourceKind::kAlpha) return px;
  __m128i black = _mm_cmpeq_epi32(_mm_andnot_si128(alpha, px), _mm_setzero_si128());
  return _mm_andnot_si128(black, _mm_or_si128(px, alpha));
}

// Two pixels in 16-bit lanes (b, g, r, a per pixel) over two destination pixels. An opaque
// source has a' = p everywhere: its keep (255 - a') is one constant.
template <SourceKind kKind>
inline __m128i OverSse2(__m128i s, __m128i d, __m128i factors, __m128i constantKeep) {
  __m128i sk = Div255x8(_mm_mullo_epi16(s, factors));
  __m128i keep = constantKeep;
  if (kKind != SourceKind::kOpaque) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sk, 0xFF), 0xFF);
    keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  }
  return _mm_add_epi16(sk, Div255x8(_mm_mullo_epi16(d, keep)));
}

template <SourceKind kKind>
void BlendSse2(uint32_t* dst, const uint32_t* src, int n, const BlendFactors& f) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i factors = _mm_set_epi16(short(f.alpha), short(f.red), short(f.green),
                                        short(f.blue), short(f.alpha), short(f.red),
                                        short(f.green), short(f.blue));
  const __m128i keep = _mm_set1_epi16(short(255 - f.alpha));
  const __m128i fixAlpha = _mm_set1_epi32(f.targetAlpha ? 0 : int(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = ResolveSse2(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), kKind);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i lo = OverSse2<kKind>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), factors, keep);
    __m128i hi = OverSse2<kKind>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), factors, keep);
    __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), fixAlpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  BlendSpanScalar(dst + i, src + i, n - i, kKind, f);
}

// ---- AVX2: eight pixels per step ------------------------------------------------------

__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i ResolveAvx2(__m256i px, SourceKind kind) {
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  if (kind == SourceKind::kOpaque) return _mm256_or_si256(px, alpha);
  if (kind == SourceKind::kAlpha) return px;
  __m256i black = _mm256_cmpeq_epi32(_mm256_andnot_si256(alpha, px), _mm256_setzero_si256());
  return _mm256_andnot_si256(black, _mm256_or_si256(px, alpha));
}

// sk: the source times its factors; keep: 255 - a' for every lane. An opaque source has
// a' = p everywhere, so its keep is one constant and needs no shuffling.
__attribute__((target("avx2"))) inline __m256i KeepAvx2(__m256i sk) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sk, 0xFF), 0xFF);
  return _mm256_sub_epi16(_mm256_set1_epi16(255), a);
}

template <SourceKind kKind>
__attribute__((target("avx2"))) inline __m256i OverAvx2(__m256i s, __m256i d, __m256i factors,
                                                        __m256i constantKeep) {
  __m256i sk = Div255x16(_mm256_mullo_epi16(s, factors));
  __m256i keep = kKind == SourceKind::kOpaque ? constantKeep : KeepAvx2(sk);
  return _mm256_add_epi16(sk, Div255x16(_mm256_mullo_epi16(d, keep)));
}

inline int64_t FactorLanes(const BlendFactors& f) {
  return int64_t(uint64_t(f.alpha) << 48 | uint64_t(f.red) << 32 | uint64_t(f.green) << 16 | f.blue);
}

// The factors of a draw in every lane, made once per span.
struct Avx2Factors {
  __m256i factors, keep, fixAlpha;
};

__attribute__((target("avx2"))) inline Avx2Factors MakeAvx2Factors(const BlendFactors& f) {
  return {_mm256_set1_epi64x(FactorLanes(f)), _mm256_set1_epi16(short(255 - f.alpha)),
          _mm256_set1_epi32(f.targetAlpha ? 0 : int(0xFF000000u))};
}

// Eight stored source pixels over eight destination pixels.
template <SourceKind kKind>
__attribute__((target("avx2"))) inline __m256i Over8Avx2(__m256i src, __m256i d,
                                                         const Avx2Factors& k) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i s = ResolveAvx2(src, kKind);
  // unpack and pack work within 128-bit halves, so the pixel order survives.
  __m256i lo = OverAvx2<kKind>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), k.factors, k.keep);
  __m256i hi = OverAvx2<kKind>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), k.factors, k.keep);
  return _mm256_or_si256(_mm256_packus_epi16(lo, hi), k.fixAlpha);
}

// The last pixels of a span (fewer than eight) go through the same vector step, loaded
// and stored under a mask, which touches no memory past the span.
template <SourceKind kKind>
__attribute__((target("avx2"))) void BlendAvx2(uint32_t* dst, const uint32_t* src, int n,
                                               const BlendFactors& f) {
  const Avx2Factors k = MakeAvx2Factors(f);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Over8Avx2<kKind>(s, d, k));
  }
  if (i < n) {
    __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
    __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, Over8Avx2<kKind>(s, d, k));
  }
}

// ---- AVX-512BW: sixteen pixels per step -----------------------------------------------

#define HZ_AVX512 __attribute__((target("avx512bw")))

HZ_AVX512 inline __m512i Div255x32(__m512i x) {
  __m512i t = _mm512_add_epi16(x, _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

HZ_AVX512 inline __m512i ResolveAvx512(__m512i px, SourceKind kind) {
  const __m512i alpha = _mm512_set1_epi32(int(0xFF000000u));
  if (kind == SourceKind::kOpaque) return _mm512_or_si512(px, alpha);
  if (kind == SourceKind::kAlpha) return px;
  __mmask16 black = _mm512_testn_epi32_mask(px, _mm512_set1_epi32(0x00FFFFFF));
  return _mm512_maskz_mov_epi32(__mmask16(~black), _mm512_or_si512(px, alpha));
}

template <SourceKind kKind>
HZ_AVX512 inline __m512i OverAvx512(__m512i s, __m512i d, __m512i factors, __m512i constantKeep) {
  __m512i sk = Div255x32(_mm512_mullo_epi16(s, factors));
  __m512i keep = constantKeep;
  if (kKind != SourceKind::kOpaque) {
    __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sk, 0xFF), 0xFF);
    keep = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
  }
  return _mm512_add_epi16(sk, Div255x32(_mm512_mullo_epi16(d, keep)));
}

struct Avx512Factors {
  __m512i factors, keep, fixAlpha;
};

HZ_AVX512 inline Avx512Factors MakeAvx512Factors(const BlendFactors& f) {
  return {_mm512_set1_epi64(FactorLanes(f)), _mm512_set1_epi16(short(255 - f.alpha)),
          _mm512_set1_epi32(f.targetAlpha ? 0 : int(0xFF000000u))};
}

// Sixteen stored source pixels over sixteen destination pixels.
template <SourceKind kKind>
HZ_AVX512 inline __m512i Over16Avx512(__m512i src, __m512i d, const Avx512Factors& k) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i s = ResolveAvx512(src, kKind);
  __m512i lo = OverAvx512<kKind>(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero), k.factors, k.keep);
  __m512i hi = OverAvx512<kKind>(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero), k.factors, k.keep);
  return _mm512_or_si512(_mm512_packus_epi16(lo, hi), k.fixAlpha);
}

// The last pixels of a span (fewer than sixteen, as in most rows of a glyph) go through
// the same step under a mask.
template <SourceKind kKind>
HZ_AVX512 void BlendAvx512(uint32_t* dst, const uint32_t* src, int n, const BlendFactors& f) {
  const Avx512Factors k = MakeAvx512Factors(f);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m512i out = Over16Avx512<kKind>(_mm512_loadu_si512(src + i), _mm512_loadu_si512(dst + i), k);
    _mm512_storeu_si512(dst + i, out);
  }
  if (i < n) {
    __mmask16 mask = __mmask16((1u << (n - i)) - 1);
    __m512i s = _mm512_maskz_loadu_epi32(mask, src + i);
    __m512i d = _mm512_maskz_loadu_epi32(mask, dst + i);
    _mm512_mask_storeu_epi32(dst + i, mask, Over16Avx512<kKind>(s, d, k));
  }
}

template <SourceKind kKind>
void BlendVector(uint32_t* dst, const uint32_t* src, int n, const BlendFactors& f) {
  int level = VectorLevel();
  if (level >= 3) {
    BlendAvx512<kKind>(dst, src, n, f);
  } else if (level == 2) {
    BlendAvx2<kKind>(dst, src, n, f);
  } else if (level == 1) {
    BlendSse2<kKind>(dst, src, n, f);
  } else {
    BlendSpanScalar(dst, src, n, kKind, f);
  }
}

#else

template <SourceKind kKind>
void BlendVector(uint32_t* dst, const uint32_t* src, int n, const BlendFactors& f) {
  BlendSpanScalar(dst, src, n, kKind, f);
}

#endif

}  // namespace

int& VectorLevel() {
#ifdef HZ_X86
  static int level = __builtin_cpu_supports("avx512bw") ? 3 : __builtin_cpu_supports("avx2") ? 2 : 1;
#else
  static int level = 0;
#endif
  return level;
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n, SourceKind kind,
               const BlendFactors& f) {
  if (n <= 0) return;
  if (IsPlainCopy(kind, f)) return CopyOpaque(dst, src, n);
  switch (kind) {
    case SourceKind::kAlpha:
      return BlendVector<SourceKind::kAlpha>(dst, src, n, f);
    case SourceKind::kBlackKey:
      return BlendVector<SourceKind::kBlackKey>(dst, src, n, f);
    case SourceKind::kOpaque:
      return BlendVector<SourceKind::kOpaque>(dst, src, n, f);
  }
}

bool ClipCopy(CopyRect* r, int targetW, int targetH, int sourceW, int sourceH) {
  // Keep the source rectangle inside the source picture first...
  if (r->sx < 0) { r->x -= r->sx; r->w += r->sx; r->sx = 0; }
  if (r->sy < 0) { r->y -= r->sy; r->h += r->sy; r->sy = 0; }
  if (r->sx + r->w > sourceW) r->w = sourceW - r->sx;
  if (r->sy + r->h > sourceH) r->h = sourceH - r->sy;
  // ...then the destination inside the target.
  if (r->x < 0) { r->sx -= r->x; r->w += r->x; r->x = 0; }
  if (r->y < 0) { r->sy -= r->y; r->h += r->y; r->y = 0; }
  if (r->x + r->w > targetW) r->w = targetW - r->x;
  if (r->y + r->h > targetH) r->h = targetH - r->y;
  return r->w > 0 && r->h > 0;
}

}  // namespace kit
