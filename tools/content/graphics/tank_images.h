#pragma once
// Turning tank pictures: 64 patterns of 64 x 64 per turn in 8 columns,
// pattern p pointing in direction 4p (pattern 0 down, clockwise).

#include "raster.h"
#include "shading.h"

namespace vantorix::content {

inline constexpr int kTankPatterns = 64;
inline constexpr int kTankCell = 64;

Raster TankSheet(const Shader& shader);
// The shape's shadow, one dark tone on black, moved `shift` pixels within
// its cell.
Raster ShadowSheet(const Shader& shader, PointF shift);

}  // namespace vantorix::content
