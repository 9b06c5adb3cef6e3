#pragma once
// The levels the game ships, each built by its own design routine.

#include <string>
#include <vector>

#include "level_design.h"

namespace vantorix::levels {

LevelDesign DesignFragTemple();
LevelDesign DesignRedMesa();
LevelDesign DesignRiverside();

// Names in the order the game lists them; FRAGTEMPLE first.
std::vector<std::string> LevelNames();
// Throws std::invalid_argument for an unknown name.
LevelDesign DesignLevel(const std::string& name);

}  // namespace vantorix::levels
