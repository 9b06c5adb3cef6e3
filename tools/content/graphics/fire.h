#pragma once
// Fire and smoke colours shared by the explosions, flames and burning
// scenery, so every fire in the game glows the same way.

#include "raster.h"

namespace vantorix::content {

// heat 0: dark smoke ... 1: white-hot core.
Rgb FireColour(double heat);
// Grey smoke, shade 0 dark ... 1 light.
Rgb SmokeColour(double shade);

}  // namespace vantorix::content
