#pragma once
// GIF and 8-bit BMP hold at most 256 colours.  Painted pictures with
// shading and noise have more, so they are reduced here on purpose (median
// cut over the picture's own colours) rather than left to chance.

#include "raster.h"

#include <vector>

namespace vantorix::content {

// Number of distinct colours in the picture.
int CountColours(const Raster& picture);
// The distinct colours, sorted by their 0xRRGGBB value.
std::vector<Rgb> DistinctColours(const Raster& picture);

// Reduces the picture to at most max_colours colours.  When reserved is
// given, pixels of exactly that colour stay as they are and count toward
// the limit, and no other pixel is mapped onto it.  Pictures already within
// the limit are left untouched.
void LimitColours(Raster& picture, int max_colours, const Rgb* reserved = nullptr);

}  // namespace vantorix::content
