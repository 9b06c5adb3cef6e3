#pragma once
// The colours a level's drivable ground is mostly made of: what a tank or
// a shot is seen against during a match.

#include "raster.h"

#include <vector>

namespace vantorix::content {

struct GroundColour {
  Rgb colour;
  double share = 0;  // of the drivable ground, 0..1
};

// Ground pixels are those white in the collision picture.  Every second
// pixel in both directions is taken, the sample is reduced by median cut to
// eight colours, and every colour covering at least min_share of the
// sample is returned, the largest first.
std::vector<GroundColour> DominantGroundColours(const Raster& picture, const Raster& collision,
                                                double min_share = 0.05);

}  // namespace vantorix::content
