#pragma once
// What every shipped level must satisfy before it is written: big enough,
// enough start positions, a greeting the head-up font can show on the
// smaller screen, everything reachable (drive_area.h), no open ground
// beyond the border limits.

#include <string>
#include <vector>

#include "level_design.h"

namespace vantorix::levels {

// With the border option tanks stay inside a frame well within the
// picture; every pixel of open ground must lie where a tank's box can
// go, or tanks stop short of what looks like open ground.
std::vector<std::string> CheckGroundWithinLimits(const LevelDesign& design);

// One line per broken rule; empty when the level may ship.
std::vector<std::string> CheckLevelRules(const LevelDesign& design);

}  // namespace vantorix::levels
