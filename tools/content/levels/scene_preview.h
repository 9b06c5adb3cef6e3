#pragma once
// A look at a level as a match shows it: the level picture with the
// pickups and foreground objects of its script drawn on top, from the
// image files of the graphics generator.  For people placing things; the
// game never reads it.

#include <string>

#include "level_design.h"
#include "raster.h"

namespace vantorix::levels {

// graphics_dir holds <image name>.GIF files.  Pictures missing there are
// left out; the level's own custom pictures replace their items.
content::Raster ComposeScene(const LevelDesign& design, const content::Raster& level_picture,
                             const std::string& graphics_dir);

}  // namespace vantorix::levels
