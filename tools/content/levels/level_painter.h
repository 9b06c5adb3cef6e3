#pragma once
// Turns a level design into the two pictures of a level archive: the
// picture players see and the collision picture the game drives on.

#include "level_design.h"
#include "raster.h"

namespace vantorix::levels {

// The level picture: textured ground, walls lit from the top left with
// their shadows, water, then the details (tracks, scorch marks, cracks,
// debris, markings).  No pixel is black in 16 bits, the level picture's
// key colour.
content::Raster PaintLevel(const LevelDesign& design);

// Pure white where a tank may drive, black everywhere else.
content::Raster CollisionPicture(const MaterialMap& materials);

// A smaller copy (average of factor x factor blocks) for people to look at.
content::Raster Downscale(const content::Raster& picture, int factor);

}  // namespace vantorix::levels
