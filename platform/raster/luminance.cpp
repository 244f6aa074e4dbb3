// Relative luminance of pictures and the mix of two pictures in linear light; see
// luminance.h.
#include "platform/raster/luminance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {
namespace {

// The linear light of an sRGB level of 0..255.
double LinearOf(int level) {
  double c = level / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A level's linear light, and its share of a pixel's luminance in each colour.
struct Tables {
  float linear[256];
  float red[256], green[256], blue[256];
  // The sRGB level (with its fraction) of linear light i / kSteps.
  static constexpr int kSteps = 65535;
  std::vector<float> level;

  Tables() : level(kSteps + 1) {
    for (int v = 0; v < 256; ++v) {
      linear[v] = static_cast<float>(LinearOf(v));
      red[v] = 0.2126f * linear[v];
      green[v] = 0.7152f * linear[v];
      blue[v] = 0.0722f * linear[v];
    }
    for (int i = 0; i <= kSteps; ++i) {
      double l = double(i) / kSteps;
      double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
      level[i] = static_cast<float>(c * 255);
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// The luminance of a row's pixels [from, to), added up.
double RowLuminance(const Tables& t, const uint32_t* row, int from, int to) {
  float sum = 0;
  for (int x = from; x < to; ++x) {
    uint32_t p = row[x];
    sum += t.red[(p >> 16) & 0xFF] + t.green[(p >> 8) & 0xFF] + t.blue[p & 0xFF];
  }
  return sum;
}

// The level a share of the way from level a to level b in linear light, in 256ths of a
// level, for every a and b: a frame's mix looks each colour of each pixel up here.
void MakeMixTable(const Tables& t, float share, std::vector<int32_t>* table) {
  table->resize(256 * 256);
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      float l = t.linear[a] + (t.linear[b] - t.linear[a]) * share;
      float level = t.level[static_cast<int>(l * Tables::kSteps + 0.5f)];
      (*table)[a << 8 | b] = static_cast<int32_t>(std::lround(level * 256));
    }
  }
}

// A level of the mix (in 256ths) rounded, the rounding's error carried to the next pixel
// of the row (*carry), so that a row's levels add up to what they should, and its mean
// brightness with them.
uint32_t RoundCarried(int32_t level, int32_t* carry) {
  level += *carry;
  int32_t rounded = std::clamp((level + 128) >> 8, 0, 255);
  *carry = level - (rounded << 8);
  return static_cast<uint32_t>(rounded);
}

}  // namespace

double QuarterLuminance::LargestChange(const QuarterLuminance& other) const {
  double largest = 0;
  for (int q = 0; q < 4; ++q) largest = std::max(largest, std::fabs(quarter[q] - other.quarter[q]));
  return largest;
}

QuarterLuminance MeasureLuminance(const Surface& picture) {
  const Tables& t = TheTables();
  QuarterLuminance result;
  int halfW = picture.width / 2, halfH = picture.height / 2;
  if (halfW == 0 || halfH == 0) return result;
  for (int y = 0; y < halfH * 2; ++y) {
    const uint32_t* row = picture.Row(y);
    double* quarters = result.quarter + (y / halfH) * 2;
    quarters[0] += RowLuminance(t, row, 0, halfW);
    quarters[1] += RowLuminance(t, row, halfW, halfW * 2);
  }
  for (double& q : result.quarter) q /= double(halfW) * halfH;
  return result;
}

void MixInLinearLight(const Surface& from, const Surface& to, double t, Surface* out) {
  static std::vector<int32_t> table;
  MakeMixTable(TheTables(), static_cast<float>(std::clamp(t, 0.0, 1.0)), &table);
  for (int y = 0; y < out->height; ++y) {
    const uint32_t* a = from.Row(y);
    const uint32_t* b = to.Row(y);
    uint32_t* o = out->Row(y);
    int32_t carry[3] = {0, 0, 0};
    for (int x = 0; x < out->width; ++x) {
      if (a[x] == b[x]) {
        o[x] = a[x];
        continue;
      }
      uint32_t pixel = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        int shift = 8 * c;
        uint32_t pair = ((a[x] >> shift) & 0xFF) << 8 | ((b[x] >> shift) & 0xFF);
        pixel |= RoundCarried(table[pair], &carry[c]) << shift;
      }
      o[x] = pixel;
    }
  }
}

}  // namespace kit
