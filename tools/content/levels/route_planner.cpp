/*
 * Plans a bot's way over a grid of tank top-left positions 4 pixels apart, where a cell is open
 * when the roomy area fits a tank there. PlanTour snaps each stop to the nearest open cell and
 * finds each leg between consecutive stops with A*. It then straightens each leg by line-of-sight
 * checks and emits cell centres as waypoints for the route driver. The grid holds a reference to
 * the area, so the area must outlive it. NearestFirstOrder greedily orders tour places.
 */
#include "route_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <queue>

namespace vantorix::levels {

namespace {

// Planning runs on a grid of tank positions this many pixels apart: fine
// enough for 64-pixel corridors, coarse enough to plan a level in moments.
constexpr int kCell = 4;
constexpr double kHalfBox = kTankBox / 2.0;

struct Cell {
  int cx = 0;
  int cy = 0;
};

class PlanningGrid {
 public:
  explicit PlanningGrid(const DriveArea& roomy) : roomy_(roomy) {
    const TankLimits& l = roomy.Limits();
    // Cells cover positions 0..max_x: max_x 600 gives 600 / 4 + 1 = 151 columns. A negative limit
    // still yields one column.
    width_ = std::max(0, l.max_x) / kCell + 1;
    height_ = std::max(0, l.max_y) / kCell + 1;
  }

  bool Open(int cx, int cy) const {
    return cx >= 0 && cy >= 0 && cx < width_ && cy < height_ && roomy_.Fits(cx * kCell, cy * kCell);
  }

  // The open cell nearest to a tank centre, within a few cells.
  bool Nearest(Point centre, Cell& out) const {
    // The stop is a tank centre, so half the box is subtracted to reach the top-left position
    // before converting to cell units.
    const double tx = (centre.x - kHalfBox) / kCell;
    const double ty = (centre.y - kHalfBox) / kCell;
    double best = std::numeric_limits<double>::max();
    // Only a 13 × 13 window around the rounded cell is searched, about 24 pixels each way. If no
    // open cell is found, it returns false and leaves out untouched.
    for (int dy = -6; dy <= 6; ++dy) {
      for (int dx = -6; dx <= 6; ++dx) {
        const int cx = static_cast<int>(std::lround(tx)) + dx;
        const int cy = static_cast<int>(std::lround(ty)) + dy;
        const double d = std::hypot(cx - tx, cy - ty);
        if (Open(cx, cy) && d < best) {
          best = d;
          out = {cx, cy};
        }
      }
    }
    return best < std::numeric_limits<double>::max();
  }

  // Shortest way with eight neighbours (a diagonal step only past two open
  // sides), by A* under the straight-line distance.
  std::vector<Cell> Path(Cell from, Cell to) const {
    const std::size_t n = static_cast<std::size_t>(width_) * height_;
    std::vector<double> cost(n, std::numeric_limits<double>::max());
    std::vector<int32_t> came(n, -1);
    using Entry = std::pair<double, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto index = [&](int cx, int cy) { return static_cast<int32_t>(cy * width_ + cx); };
    auto guess = [&](int cx, int cy) { return std::hypot(cx - to.cx, cy - to.cy); };
    cost[index(from.cx, from.cy)] = 0;
    open.push({guess(from.cx, from.cy), index(from.cx, from.cy)});
    const int32_t goal = index(to.cx, to.cy);
    while (!open.empty()) {
      // Entries are (cost so far plus straight-line guess, cell index), and the smallest comes out
      // first.
      const auto [f, at] = open.top();
      open.pop();
      if (at == goal) break;
      const int cx = at % width_;
      const int cy = at / width_;
      // f minus the guess recovers the cost the entry was pushed with. If a cheaper way to this
      // cell was found since, the old entry is skipped.
      if (f - guess(cx, cy) > cost[at] + 1e-9) continue;  // a stale entry
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || !Open(cx + dx, cy + dy)) continue;
          // A diagonal step needs both side cells open, so the path never squeezes between two
          // blocked corners.
          if (dx != 0 && dy != 0 && (!Open(cx + dx, cy) || !Open(cx, cy + dy))) continue;
          const int32_t next = index(cx + dx, cy + dy);
          const double c = cost[at] + ((dx != 0 && dy != 0) ? std::numbers::sqrt2 : 1.0);
          if (c < cost[next]) {
            cost[next] = c;
            came[next] = at;
            open.push({c + guess(cx + dx, cy + dy), next});
          }
        }
      }
    }
    std::vector<Cell> path;
    // An unreachable goal gives an empty path. A leg whose two stops snap to the same cell gives a
    // one-cell path, which PlanTour turns into no new waypoint.
    if (came[goal] < 0 && goal != index(from.cx, from.cy)) return path;
    // The walk back ends at the start cell, whose came entry is still -1.
    for (int32_t at = goal; at >= 0; at = came[at]) path.push_back({at % width_, at / width_});
    std::reverse(path.begin(), path.end());
    return path;
  }

  // The straight line between two cells keeps its room all the way.
  bool ClearLine(Cell a, Cell b) const {
    const double length = std::hypot(b.cx - a.cx, b.cy - a.cy) * kCell;
    // The step count is about the line's length in pixels, so the line is checked roughly once per
    // pixel, with both ends included.
    const int steps = std::max(1, static_cast<int>(std::ceil(length)));
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int x = static_cast<int>(std::lround((a.cx + t * (b.cx - a.cx)) * kCell));
      const int y = static_cast<int>(std::lround((a.cy + t * (b.cy - a.cy)) * kCell));
      if (!roomy_.Fits(x, y)) return false;
    }
    return true;
  }

 private:
  const DriveArea& roomy_;
  int width_ = 0;
  int height_ = 0;
};

Point CentreOf(Cell c) { return {c.cx * kCell + kHalfBox, c.cy * kCell + kHalfBox}; }

}  // namespace

PlannedRoute PlanTour(const BotTour& tour, const DriveArea& roomy) {
  PlannedRoute out;
  const PlanningGrid grid(roomy);
  std::vector<Cell> stops;
  for (const Point& p : tour.stops) {
    Cell c;
    if (!grid.Nearest(p, c)) {
      out.error = "no room to drive at stop " + std::to_string(static_cast<int>(p.x)) + "," +
                  std::to_string(static_cast<int>(p.y));
      return out;
    }
    stops.push_back(c);
  }
  // This count runs after snapping, so a tour of one unreachable stop reports the room error
  // rather than this one.
  if (stops.size() < 2) {
    out.error = "a tour needs at least two stops";
    return out;
  }
  // Each leg adds waypoints only after its first cell, so the stop shared by two legs appears
  // once.
  out.route.waypoints.push_back(CentreOf(stops.front()));
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const std::vector<Cell> path = grid.Path(stops[i], stops[i + 1]);
    if (path.empty()) {
      out.error = "no way from stop " + std::to_string(i + 1) + " to stop " + std::to_string(i + 2);
      return out;
    }
    // Straighten: from each corner, on to the farthest cell still in
    // plain sight.  The stop itself always stays a waypoint.
    std::size_t at = 0;
    while (at + 1 < path.size()) {
      std::size_t next = at + 1;
      while (next + 1 < path.size() && grid.ClearLine(path[at], path[next + 1])) ++next;
      out.route.waypoints.push_back(CentreOf(path[next]));
      at = next;
    }
  }
  return out;
}

// Runs in quadratic time. On ties min_element keeps the earliest place. `first` is only the
// starting point and is not itself in the result.
std::vector<Point> NearestFirstOrder(Point first, std::vector<Point> places) {
  std::vector<Point> order;
  Point at = first;
  while (!places.empty()) {
    auto nearest = std::min_element(places.begin(), places.end(), [&](const Point& a, const Point& b) {
      return std::hypot(a.x - at.x, a.y - at.y) < std::hypot(b.x - at.x, b.y - at.y);
    });
    at = *nearest;
    order.push_back(at);
    places.erase(nearest);
  }
  return order;
}

}  // namespace vantorix::levels
