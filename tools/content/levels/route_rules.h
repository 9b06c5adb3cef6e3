#pragma once
// What a shipped bot route must do: drive for at least a minute before it
// turns back, and run over every pickup of its level on the way, so that
// a bot on it tours the level instead of pacing one corridor.

#include <string>
#include <vector>

#include "level_design.h"
#include "route_driver.h"

namespace vantorix::levels {

inline constexpr double kMinRouteSeconds = 60.0;

// A bot takes one point of its path every 33 ms.
double RouteSeconds(const std::vector<PathSample>& samples);
// The tank's box at some point of the path overlaps the pickup's picture:
// the game hands it over.
bool RoutePasses(const std::vector<PathSample>& samples, const Pickup& pickup);

// One line per broken rule of route `number` (counting from 1).
std::vector<std::string> CheckRoute(const LevelDesign& design, const std::vector<PathSample>& samples, int number);

}  // namespace vantorix::levels
