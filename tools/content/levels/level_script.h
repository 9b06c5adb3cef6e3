#pragma once
// The level's start-up script "AUTO.FFS": one command per line, fields
// split at single spaces, CR LF line ends.

#include <string>

#include "level_design.h"

namespace vantorix::levels {

std::string WriteLevelScript(const LevelDesign& design);

}  // namespace vantorix::levels
