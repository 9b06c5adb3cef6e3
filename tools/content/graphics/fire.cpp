/*
 * Both colour functions mix linearly: fire between neighbours on a six-colour ramp, and smoke
 * between two greys.
 */
#include "fire.h"

#include <algorithm>
#include <array>

namespace vantorix::content {

Rgb FireColour(double heat) {
  static constexpr std::array<Rgb, 6> kRamp{{
      {70, 40, 34}, {150, 34, 14}, {222, 82, 16}, {250, 150, 30}, {255, 216, 90}, {255, 250, 214},
  }};
  heat = std::clamp(heat, 0.0, 1.0) * (kRamp.size() - 1);
  // Heat 0.5 gives 2.5, which mixes entries 2 and 3 halfway; heat 1 gives 5, and clamping i to 4
  // returns the last entry whole.
  size_t i = std::min(static_cast<size_t>(heat), kRamp.size() - 2);
  return Mix(kRamp[i], kRamp[i + 1], heat - static_cast<double>(i));
}

Rgb SmokeColour(double shade) { return Mix(Rgb{48, 44, 44}, Rgb{150, 146, 140}, shade); }

}  // namespace vantorix::content
