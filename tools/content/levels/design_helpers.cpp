/*
 * Turns centre-based positions from the level designs into the top-left records a LevelDesign
 * stores. It also builds bot tours over places already added to a design, and makes point lists
 * for polylines and rings. The Add functions only append to the design's vectors. TourFrom reads
 * the starts and pickups present when it is called, so a design calls it after placing them.
 */
#include "design_helpers.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "route_driver.h"
#include "route_planner.h"

namespace vantorix::levels {

void AddStart(LevelDesign& d, double cx, double cy, double fx, double fy) {
  // The facing comes from the vector from the tank centre toward (fx, fy), truncated to int and
  // taken modulo 256.
  const int angle = static_cast<int>(DirectionOf(fx - cx, fy - cy)) % 256;
  // Stored as the top-left of the kTankBox square around (cx, cy). The int cast truncates, so cx
  // 360.7 with the 32-pixel box gives 360 - 16 = 344.
  d.starts.push_back({static_cast<int>(cx) - kTankBox / 2, static_cast<int>(cy) - kTankBox / 2, angle});
}

void AddPickup(LevelDesign& d, const std::string& image, double cx, double cy) {
  // Only the image name picks the size. A g_megahealth centred at (1290, 600) gets top-left (1258,
  // 568); any other image at the same centre gets (1274, 584).
  const int size = image == "g_megahealth" ? 64 : 32;
  d.pickups.push_back({image, static_cast<int>(cx) - size / 2, static_cast<int>(cy) - size / 2, size});
}

void AddForeground(LevelDesign& d, const std::string& image, int x, int y) { d.foreground.push_back({image, x, y}); }

void AddSolidProp(LevelDesign& d, const std::string& image, int x, int y, int edge_shrink) {
  d.foreground.push_back({image, x, y, true, edge_shrink});
}

BotTour TourFrom(const LevelDesign& d, std::size_t first, const std::vector<Point>& sights) {
  constexpr double kHalf = kTankBox / 2.0;
  // at() throws std::out_of_range when `first` is not a valid start index, before any tour is
  // built.
  const Point start{d.starts.at(first).x + kHalf, d.starts.at(first).y + kHalf};
  std::vector<Point> places = sights;
  // Pickups enter as the centres of their pictures, and the other starts as the centres of their
  // tank boxes, so all places are compared centre to centre.
  for (const Pickup& p : d.pickups) places.push_back({p.x + p.size / 2.0, p.y + p.size / 2.0});
  for (std::size_t i = 0; i < d.starts.size(); ++i) {
    if (i != first) places.push_back({d.starts[i].x + kHalf, d.starts[i].y + kHalf});
  }
  BotTour tour{{start}};
  for (const Point& p : NearestFirstOrder(start, places)) tour.stops.push_back(p);
  // Home again: the bot walks its path back from the far end, so a round
  // trip keeps it spread over the level both ways.
  tour.stops.push_back(start);
  return tour;
}

std::vector<Point> Smooth(const std::vector<Point>& points, int rounds) {
  std::vector<Point> current = points;
  // With two or fewer points there is no corner to cut, so the loop stops. Otherwise each round
  // turns n points into 2(n - 1) + 2 = 2n, so 8 points after 4 rounds become 128.
  for (int r = 0; r < rounds && current.size() > 2; ++r) {
    std::vector<Point> next{current.front()};
    for (std::size_t i = 0; i + 1 < current.size(); ++i) {
      const Point a = current[i];
      const Point b = current[i + 1];
      // Each segment gives way to its points at one quarter and three quarters. The first and last
      // points are kept outside the loop, so the line still ends where it did.
      next.push_back({0.75 * a.x + 0.25 * b.x, 0.75 * a.y + 0.25 * b.y});
      next.push_back({0.25 * a.x + 0.75 * b.x, 0.25 * a.y + 0.75 * b.y});
    }
    next.push_back(current.back());
    current = std::move(next);
  }
  return current;
}

std::vector<Point> Circle(double cx, double cy, double radius, int segments) {
  std::vector<Point> points;
  for (int i = 0; i < segments; ++i) {
    // Angles step by 2π/segments from 0, and the last point stops one step short of 2π, so the
    // first point is not repeated. A segments value of 0 or less gives an empty list.
    const double a = 2 * std::numbers::pi * i / segments;
    points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return points;
}

}  // namespace vantorix::levels
