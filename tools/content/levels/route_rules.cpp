/*
 * Checks a driven path against the shipping rules for bot routes. RouteSeconds turns the sample
 * count into driving time, and RoutePasses tests whether the tank's box ever overlaps a pickup.
 * CheckRoute collects one message per broken rule, each prefixed with the level name and route
 * number.
 */
#include "route_rules.h"

#include <algorithm>
#include <cstdio>

namespace vantorix::levels {

double RouteSeconds(const std::vector<PathSample>& samples) {
  // For example, 1818 samples give 59.994 s, which fails the minute, while 1819 give 60.027 s.
  return samples.size() * kSampleIntervalMs / 1000.0;
}

bool RoutePasses(const std::vector<PathSample>& samples, const Pickup& pickup) {
  return std::any_of(samples.begin(), samples.end(), [&](const PathSample& s) {
    // Strict comparisons: a box that only touches a pickup's edge does not count. Sample x and y
    // are the tank box's top-left corner.
    return s.x < pickup.x + pickup.size && pickup.x < s.x + kTankBox && s.y < pickup.y + pickup.size &&
           pickup.y < s.y + kTankBox;
  });
}

std::vector<std::string> CheckRoute(const LevelDesign& design, const std::vector<PathSample>& samples, int number) {
  std::vector<std::string> problems;
  const std::string route = design.name + " bot route " + std::to_string(number);
  const double seconds = RouteSeconds(samples);
  if (seconds < kMinRouteSeconds) {
    char text[96];
    // The buffer holds only the message's tail after the route name. snprintf cuts anything longer
    // than 95 characters instead of overrunning.
    std::snprintf(text, sizeof text, ": %.2f s of driving, less than %.0f s", seconds, kMinRouteSeconds);
    problems.push_back(route + text);
  }
  for (const Pickup& p : design.pickups) {
    if (!RoutePasses(samples, p)) {
      problems.push_back(route + " never runs over " + p.image + " at " + std::to_string(p.x) + "," +
                         std::to_string(p.y));
    }
  }
  return problems;
}

}  // namespace vantorix::levels
