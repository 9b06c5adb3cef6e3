/*
 * Maps each shipped level's name to the routine that designs it, and lists those names in the
 * fixed order the game shows them.
 */
#include "level_catalogue.h"

#include <stdexcept>

namespace vantorix::levels {

std::vector<std::string> LevelNames() { return {"FRAGTEMPLE", "REDMESA", "RIVERSIDE"}; }

LevelDesign DesignLevel(const std::string& name) {
  if (name == "FRAGTEMPLE") return DesignFragTemple();
  if (name == "REDMESA") return DesignRedMesa();
  if (name == "RIVERSIDE") return DesignRiverside();
  throw std::invalid_argument("unknown level " + name);
}

}  // namespace vantorix::levels
