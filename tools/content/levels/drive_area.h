#pragma once
// Where a tank's 32 x 32 box fits on free ground, and which of those
// places can be reached from one another by driving.  The generator
// refuses to make a level whose start positions or pickups a tank cannot
// reach.

#include <cstdint>
#include <string>
#include <vector>

#include "level_design.h"

namespace vantorix::levels {

// The range a tank's top-left corner is kept in by the game: the level's
// edges, or the wide frame of a level with the border option.
struct TankLimits {
  int min_x = 0;
  int min_y = 0;
  int max_x = 0;
  int max_y = 0;
};
TankLimits LimitsFor(int level_width, int level_height, bool border_mode);

class DriveArea {
 public:
  // clearance: free ground demanded around the tank's box on every side;
  // 16 asks for room to drive, corridors at least 64 pixels wide.
  DriveArea(const MaterialMap& materials, bool border_mode, int clearance = 0);

  // The tank's box at (x, y), widened by the clearance, is on free ground,
  // and (x, y) is inside the limits.
  bool Fits(int x, int y) const;
  // Marks every box position connected to (x, y); false if (x, y) does not
  // fit.  Afterwards Reached answers for the last fill.
  bool FloodFrom(int x, int y);
  bool Reached(int x, int y) const;
  const TankLimits& Limits() const { return limits_; }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_;
  int height_;
  TankLimits limits_;
  int clearance_;
  std::vector<uint8_t> fits_;
  std::vector<uint8_t> reached_;
};

// Every start position and pickup must be reachable from the first start
// position, and through corridors at least 64 pixels wide so that nobody
// has to thread a needle to get there; returns one line per problem
// (empty when the level is sound).
std::vector<std::string> CheckReachability(const LevelDesign& design);

}  // namespace vantorix::levels
