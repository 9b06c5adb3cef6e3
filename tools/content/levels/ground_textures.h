#pragma once
// The colour of one pixel of each material before light and shadow.

#include <cstdint>

#include "level_design.h"
#include "raster.h"

namespace vantorix::levels {

content::Rgb TextureColour(Material m, int x, int y, const Palette& palette, uint64_t seed);

}  // namespace vantorix::levels
