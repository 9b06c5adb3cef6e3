#pragma once
// Solid props stop tanks exactly where their pictures are drawn: the
// footprint is stamped pixel for pixel from the picture's mask at the
// picture's top-left corner, which is where the game draws a foreground
// object.

#include <string>
#include <vector>

#include "level_design.h"
#include "prop_masks.h"

namespace vantorix::levels {

// Smallest agreement allowed between a prop's picture mask and the solid
// pixels under it: intersection over union of the two.
inline constexpr double kMinFootprintAgreement = 0.9;

// The mask a prop's footprint is cut from: the level's own picture when it
// replaces the item, else the library's.
const PropMask& MaskFor(const LevelDesign& design, const ForegroundObject& prop, PropMaskLibrary& masks);

// Makes the ground under every solid prop's picture kProp.  Walls already
// there stay walls.
void StampPropFootprints(LevelDesign& design, PropMaskLibrary& masks);

struct FootprintAgreement {
  int mask_pixels = 0;     // the picture's solid pixels
  int covered = 0;         // of those, solid in the level
  int outside_mask = 0;    // prop ground where the picture is empty
  double Agreement() const;  // covered / (mask_pixels + outside_mask)
};
FootprintAgreement MeasureFootprint(const LevelDesign& design, const ForegroundObject& prop, const PropMask& mask);

// One line per prop whose footprint agrees with its picture less than
// kMinFootprintAgreement, and one per patch of prop ground no solid prop's
// picture accounts for.
std::vector<std::string> CheckPropFootprints(const LevelDesign& design, PropMaskLibrary& masks);

}  // namespace vantorix::levels
