#pragma once
// What every shipped level must satisfy before it is written: big enough,
// enough start positions, a greeting the head-up font can show on the
// smaller screen, everything reachable (drive_area.h).

#include <string>
#include <vector>

#include "level_design.h"

namespace vantorix::levels {

// One line per broken rule; empty when the level may ship.
std::vector<std::string> CheckLevelRules(const LevelDesign& design);

}  // namespace vantorix::levels
