/*
 * Works out where a tank's box can stand and which of those places connect by driving, then uses
 * that to vet a level design. DriveArea precomputes a per-pixel fits mask from the material map,
 * using a summed-area table. FloodFrom then marks the 4-connected region of fitting positions,
 * which Reached reports, so Reached means something only after a FloodFrom. CheckReachability
 * first checks that pickups lie on free ground. It then floods twice, with no clearance and with
 * 16 pixels, and collects one message per problem.
 */
#include "drive_area.h"

#include <algorithm>

namespace vantorix::levels {

TankLimits LimitsFor(int level_width, int level_height, bool border_mode) {
  if (border_mode) {
    // With the 32-pixel box, a 2000 × 1600 level gives max_x = 2000 - 32 - 260 = 1708 and max_y =
    // 1600 - 32 - 280 = 1288.
    return {260, 250, level_width - kTankBox - 260, level_height - kTankBox - 280};
  }
  return {kTankBox / 2, kTankBox / 2, level_width - kTankBox, level_height - kTankBox};
}

DriveArea::DriveArea(const MaterialMap& materials, bool border_mode, int clearance)
    : width_(materials.Width()),
      height_(materials.Height()),
      limits_(LimitsFor(materials.Width(), materials.Height(), border_mode)),
      clearance_(clearance),
      fits_(static_cast<std::size_t>(width_) * height_, 0),
      reached_(fits_.size(), 0) {
  // Summed solid counts answer "is this box all free?" in four lookups.
  const int sw = width_ + 1;
  // The table has one extra row and column of zeros. Cell (y+1, x+1) holds the number of solid
  // pixels in columns 0..x and rows 0..y, so any box sum needs no edge checks.
  std::vector<int32_t> sums(static_cast<std::size_t>(sw) * (height_ + 1), 0);
  for (int y = 0; y < height_; ++y) {
    int32_t row = 0;
    for (int x = 0; x < width_; ++x) {
      row += materials.SolidAt(x, y) ? 1 : 0;
      sums[static_cast<std::size_t>(y + 1) * sw + x + 1] = sums[static_cast<std::size_t>(y) * sw + x + 1] + row;
    }
  }
  // With clearance 16 the tested square is 32 + 32 = 64 pixels, which is where the 64-pixel
  // corridor width comes from.
  const int box = kTankBox + 2 * clearance_;
  // Outside the picture counts as free, as it does for the game.
  auto solid_in_box = [&](int x, int y) {
    // The box is clipped to the picture, so any part of it outside adds no solids.
    const int x0 = std::max(x - clearance_, 0);
    const int y0 = std::max(y - clearance_, 0);
    const int x1 = std::min(x - clearance_ + box, width_);
    const int y1 = std::min(y - clearance_ + box, height_);
    const std::size_t top = static_cast<std::size_t>(y0) * sw;
    const std::size_t bottom = static_cast<std::size_t>(y1) * sw;
    return sums[bottom + x1] - sums[bottom + x0] - sums[top + x1] + sums[top + x0];
  };
  // Only positions inside the limits whose whole tank box lies in the picture are ever set. Every
  // other position stays 0, so Fits is false there.
  for (int y = std::max(0, limits_.min_y); y <= std::min(limits_.max_y, height_ - kTankBox); ++y) {
    for (int x = std::max(0, limits_.min_x); x <= std::min(limits_.max_x, width_ - kTankBox); ++x) {
      fits_[Index(x, y)] = solid_in_box(x, y) == 0 ? 1 : 0;
    }
  }
}

bool DriveArea::Fits(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return fits_[Index(x, y)] != 0;
}

bool DriveArea::Reached(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return reached_[Index(x, y)] != 0;
}

bool DriveArea::FloodFrom(int x, int y) {
  // The previous fill is cleared first. A start that does not fit therefore leaves nothing
  // reached.
  std::fill(reached_.begin(), reached_.end(), 0);
  if (!Fits(x, y)) return false;
  // An explicit stack is used because a region can hold millions of positions, which recursion
  // could not hold.
  std::vector<std::pair<int, int>> stack{{x, y}};
  // Positions are marked when pushed, so each one enters the stack at most once.
  reached_[Index(x, y)] = 1;
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    const int nx[4] = {cx - 1, cx + 1, cx, cx};
    const int ny[4] = {cy, cy, cy - 1, cy + 1};
    for (int i = 0; i < 4; ++i) {
      if (!Fits(nx[i], ny[i]) || reached_[Index(nx[i], ny[i])]) continue;
      reached_[Index(nx[i], ny[i])] = 1;
      stack.emplace_back(nx[i], ny[i]);
    }
  }
  return true;
}

namespace {

void CheckFrom(const LevelDesign& design, int clearance, const std::string& what,
               std::vector<std::string>& problems) {
  DriveArea area(design.materials, design.border_mode, clearance);
  // front() is safe only because CheckReachability returns early on an empty starts list.
  const StartPosition& first = design.starts.front();
  // Start positions are stored as the tank box's top-left, so they index the fits mask directly.
  if (!area.FloodFrom(first.x, first.y)) {
    problems.push_back(design.name + ": first start position " + std::to_string(first.x) + "," +
                       std::to_string(first.y) + " is no place to drive from " + what);
    return;
  }
  for (const StartPosition& s : design.starts) {
    if (!area.Reached(s.x, s.y)) {
      problems.push_back(design.name + ": start position " + std::to_string(s.x) + "," + std::to_string(s.y) +
                         " cannot be reached " + what);
    }
  }
  for (const Pickup& p : design.pickups) {
    // The tank collects a pickup when its box overlaps the picture, so the
    // box laid over the middle of the picture must be reachable.
    const int tx = p.x + (p.size - kTankBox) / 2;
    const int ty = p.y + (p.size - kTankBox) / 2;
    if (!area.Reached(tx, ty)) {
      problems.push_back(design.name + ": pickup " + p.image + " at " + std::to_string(p.x) + "," +
                         std::to_string(p.y) + " cannot be reached " + what);
    }
  }
}

}  // namespace

std::vector<std::string> CheckReachability(const LevelDesign& design) {
  std::vector<std::string> problems;
  if (design.starts.empty()) {
    problems.push_back(design.name + ": no start position");
    return problems;
  }
  for (const Pickup& p : design.pickups) {
    // The picture lies whole on free ground, where it can be seen.
    for (int y = p.y; y < p.y + p.size; ++y) {
      for (int x = p.x; x < p.x + p.size; ++x) {
        if (!design.materials.Contains(x, y) || design.materials.SolidAt(x, y)) {
          problems.push_back(design.name + ": pickup " + p.image + " at " + std::to_string(p.x) + "," +
                             std::to_string(p.y) + " lies on a wall");
          // Moving y past the end and breaking stops both loops at the first bad pixel, so each
          // pickup gets at most one message.
          y = p.y + p.size;
          break;
        }
      }
    }
  }
  CheckFrom(design, 0, "by a tank", problems);
  // The second pass runs only as a further check. A position reachable only through gaps narrower
  // than 64 pixels is reported here even if the first pass accepted it.
  CheckFrom(design, 16, "through corridors 64 pixels wide", problems);
  return problems;
}

}  // namespace vantorix::levels
