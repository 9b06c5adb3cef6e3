#include "level_rules.h"

#include <cctype>

#include "drive_area.h"

namespace vantorix::levels {

namespace {

// Characters the game's bitmap font has; anything else shows as a gap.
bool FontCanDraw(char c) {
  static const std::string kPunctuation = "\"<>=()-'!_+\\/{}^&%.$#?* ";
  return std::isalnum(static_cast<unsigned char>(c)) || kPunctuation.find(c) != std::string::npos;
}

}  // namespace

std::vector<std::string> CheckGroundWithinLimits(const LevelDesign& d) {
  std::vector<std::string> problems;
  if (!d.border_mode) return problems;
  // A tank's box reaches from the lowest limit to the highest plus its own
  // size; open ground beyond that is a place a tank visibly could go and
  // cannot: an invisible wall.
  const MaterialMap& m = d.materials;
  const TankLimits l = LimitsFor(m.Width(), m.Height(), true);
  long beyond = 0;
  std::string first;
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) {
      const bool inside = x >= l.min_x && x < l.max_x + kTankBox && y >= l.min_y && y < l.max_y + kTankBox;
      if (inside || m.SolidAt(x, y)) continue;
      if (beyond++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  if (beyond > 0) {
    problems.push_back(d.name + ": " + std::to_string(beyond) + " pixels of open ground beyond the border limits, " +
                       "first at " + first + "; paint them solid");
  }
  return problems;
}

std::vector<std::string> CheckLevelRules(const LevelDesign& d) {
  std::vector<std::string> problems;
  if (d.materials.Width() < 1600 || d.materials.Height() < 1200) {
    problems.push_back(d.name + ": smaller than 1600x1200");
  }
  if (d.starts.size() < 8) problems.push_back(d.name + ": fewer than eight start positions");
  // The whole line "SAY ..." is shown in the 10-pixel double-size font,
  // starting one cell in from x = 10, on a screen that may be 640 wide.
  const std::string line = "SAY " + d.greeting;
  if (10 + 10 * (line.size() + 1) > 640) problems.push_back(d.name + ": greeting too long for the screen");
  for (char c : d.greeting) {
    if (!FontCanDraw(c)) problems.push_back(d.name + ": the font has no '" + std::string(1, c) + "'");
  }
  for (const ForegroundObject& f : d.foreground) {
    if (!d.materials.Contains(f.x, f.y)) problems.push_back(d.name + ": " + f.image + " placed outside the level");
  }
  for (std::string& p : CheckGroundWithinLimits(d)) problems.push_back(std::move(p));
  for (std::string& p : CheckReachability(d)) problems.push_back(std::move(p));
  return problems;
}

}  // namespace vantorix::levels
