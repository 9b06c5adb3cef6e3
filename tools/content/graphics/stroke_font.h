#pragma once
// Large smooth lettering for titles: capitals built from thick strokes,
// shaded like bevelled metal.  (The small pixel font is for game text.)

#include "raster.h"

#include <string_view>

namespace vantorix::content {

// Width in pixels of text set at the given letter height.
int StrokeTextWidth(std::string_view text, int height);
// Draws text with its top-left corner at (x, y); the face runs from
// colour top to colour bottom, with a dark outline and drop shadow.
void StrokeTitle(Raster& r, std::string_view text, int x, int y, int height, Rgb top, Rgb bottom);

}  // namespace vantorix::content
