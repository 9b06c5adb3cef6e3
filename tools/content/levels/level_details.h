#pragma once
// The small things that make a level look lived in: tank tracks, scorch
// marks, painted markings, cracks in stone, rubble at the foot of walls,
// flowers in the grass.  They change only colours, never what is solid.

#include "level_design.h"
#include "level_surface.h"
#include "raster.h"

namespace vantorix::levels {

void PaintDetails(content::Raster& picture, const LevelDesign& design, const LevelSurface& surface);

}  // namespace vantorix::levels
