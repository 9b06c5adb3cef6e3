#pragma once
// Shape information the painter and the detail pass share: how deep inside
// a wall (or pond) each pixel lies, how far free ground is from the
// nearest wall, and the height of everything for light and shadow.

#include <vector>

#include "level_design.h"

namespace vantorix::levels {

class LevelSurface {
 public:
  explicit LevelSurface(const LevelDesign& design);

  const MaterialMap& Materials() const { return materials_; }
  int Width() const { return materials_.Width(); }
  int Height() const { return materials_.Height(); }
  // Solid pixels: distance to the nearest pixel of another material.
  // Ground pixels: distance to the nearest solid pixel.  Capped at 255.
  float Depth(int x, int y) const { return depth_[Index(x, y)]; }
  // Height above the ground in pixels (0 for ground and water).
  float HeightAt(int x, int y) const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * Width() + x; }

  const MaterialMap& materials_;
  std::vector<float> depth_;
  std::vector<float> height_;
};

}  // namespace vantorix::levels
