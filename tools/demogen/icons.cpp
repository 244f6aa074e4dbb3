// The desktop icons of the installed game, cut from the demo game's title picture: the
// moon over the hills, a square reduced to each icon size by area averaging, with softly
// rounded corners. Made at build time by "demogen icons" (tools/CMakeLists.txt).
#include <algorithm>
#include <cmath>
#include <vector>

#include "demogen/demogen.h"

namespace {

// The square of the title picture (bg000001.jpg, 800x600) the icons show.
constexpr int kSquareX = 330, kSquareY = 20, kSquareSize = 460;

// Reduces n source pixels to m (m <= n) along one line: each result pixel is the mean of
// the source it covers, partly covered pixels weighed by how much of them it covers.
std::vector<Pixel> ReduceLine(const std::vector<Pixel>& line, int m) {
  double step = double(line.size()) / m;
  std::vector<Pixel> out(m);
  for (int i = 0; i < m; ++i) {
    double from = i * step, to = std::min<double>(from + step, line.size());
    Pixel& sum = out[i];
    for (int j = int(from); j < to; ++j) {
      float w = float((std::min<double>(to, j + 1) - std::max<double>(from, j)) / step);
      sum.r += line[j].r * w, sum.g += line[j].g * w, sum.b += line[j].b * w;
      sum.a += line[j].a * w;
    }
  }
  return out;
}

// The square (x, y, n x n) of the picture reduced to size x size, rows then columns.
Canvas Reduce(const Canvas& picture, int x, int y, int n, int size) {
  Canvas rows(size, n);
  for (int r = 0; r < n; ++r) {
    std::vector<Pixel> line(&picture.At(x, y + r), &picture.At(x, y + r) + n);
    std::vector<Pixel> reduced = ReduceLine(line, size);
    for (int c = 0; c < size; ++c) rows.At(c, r) = reduced[c];
  }
  Canvas icon(size, size);
  for (int c = 0; c < size; ++c) {
    std::vector<Pixel> column(n);
    for (int r = 0; r < n; ++r) column[r] = rows.At(c, r);
    std::vector<Pixel> reduced = ReduceLine(column, size);
    for (int r = 0; r < size; ++r) icon.At(c, r) = reduced[r];
  }
  return icon;
}

// Corners rounded with a radius of a sixth of the side, their edge anti-aliased.
void RoundCorners(Canvas& icon) {
  float half = icon.width / 2.f, radius = icon.width / 6.f;
  ForEach(icon, [&](int x, int y, Pixel& p) {
    float dx = std::max(0.f, std::fabs(x + 0.5f - half) - (half - radius));
    float dy = std::max(0.f, std::fabs(y + 0.5f - half) - (half - radius));
    float k = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
    p = {p.r * k, p.g * k, p.b * k, p.a * k};
  });
}

}  // namespace

void MakeIcons(const std::string& titlePicture, const std::string& iconDir) {
  Canvas picture = LoadImage(titlePicture);
  if (picture.width < kSquareX + kSquareSize || picture.height < kSquareY + kSquareSize)
    Fail(titlePicture + " is smaller than the icons' square");
  for (int size : {48, 128, 256}) {
    Canvas icon = Reduce(picture, kSquareX, kSquareY, kSquareSize, size);
    RoundCorners(icon);
    SavePng(icon, iconDir + "/horozukimi-" + std::to_string(size) + ".png");
  }
}
