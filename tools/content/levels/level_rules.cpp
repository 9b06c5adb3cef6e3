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
  for (std::string& p : CheckReachability(d)) problems.push_back(std::move(p));
  return problems;
}

}  // namespace vantorix::levels
