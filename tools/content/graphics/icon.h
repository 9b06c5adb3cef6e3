#pragma once
// The desktop icon: the Enforcer seen from above, turned towards the top
// right on a dark plate with the menus' green frame.  Painted with the
// same shaders as the tank in the game, only enlarged, so it stays the
// game's own tank at every size.

#include "raster.h"

namespace vantorix::content {

// A size x size picture; pixels outside the plate are kFuchsia, meant to
// become transparent.
Raster PaintIcon(int size);

}  // namespace vantorix::content
