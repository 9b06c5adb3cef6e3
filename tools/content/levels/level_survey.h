#pragma once
// Measures a generated level from its files alone (COLI.BMP, AUTO.FFS,
// the prop pictures and the bot paths), so that any two builds, old or
// new, are measured the same way:
//
// - each solid prop (C3..C9): the share of its picture's drawn pixels
//   that are solid in the collision picture, and the solid pixels inside
//   its picture's box where the picture is empty;
// - the share of open ground a tank's box can cover when driving from the
//   first start position, and with the border option how far open ground
//   runs on beyond the limits;
// - each bot path: seconds of driving one way (33 ms a point), the
//   pickups it runs over, and its coverage: the share of reachable ground
//   within 64 pixels of the tank's centre somewhere on the path.

#include <string>

namespace vantorix::levels {

std::string SurveyLevel(const std::string& name, const std::string& level_dir, const std::string& graphics_dir,
                        const std::string& bots_dir);

}  // namespace vantorix::levels
