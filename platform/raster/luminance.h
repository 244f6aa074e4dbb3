// The brightness of a picture as the eye takes it: relative luminance (the sRGB levels
// turned back into linear light, weighted 0.2126 red, 0.7152 green, 0.0722 blue), from 0
// for black to 1 for white, measured over each quarter of the picture; and two pictures
// mixed in linear light. Used by the calm presenting (device/calm_present.cpp) and by the
// headless device's record of each frame's brightness.
#pragma once

#include "platform/raster/surface.h"

namespace kit {

// The mean relative luminance of each quarter of a picture (top left, top right, bottom
// left, bottom right) and of the whole.
struct QuarterLuminance {
  double quarter[4] = {0, 0, 0, 0};
  double Mean() const { return (quarter[0] + quarter[1] + quarter[2] + quarter[3]) / 4; }
  // The largest change of one quarter's luminance between this picture and other.
  double LargestChange(const QuarterLuminance& other) const;
};

QuarterLuminance MeasureLuminance(const Surface& picture);

// Writes into out (a surface of the same size as from and to) the picture a fraction t of
// the way from from to to, mixed in linear light, so that the luminance of every part of
// it moves by t of its whole change. The levels between two of the 256 are shared out
// along each row (the rounding's error carried to the next pixel), so that the mean of a
// plain area follows t closely too; pixels alike in both pictures stay as they are.
void MixInLinearLight(const Surface& from, const Surface& to, double t, Surface* out);

}  // namespace kit
