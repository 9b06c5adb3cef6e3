#include "design_helpers.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "route_driver.h"

namespace vantorix::levels {

void AddStart(LevelDesign& d, double cx, double cy, double fx, double fy) {
  const int angle = static_cast<int>(DirectionOf(fx - cx, fy - cy)) % 256;
  d.starts.push_back({static_cast<int>(cx) - kTankBox / 2, static_cast<int>(cy) - kTankBox / 2, angle});
}

void AddPickup(LevelDesign& d, const std::string& image, double cx, double cy) {
  const int size = image == "g_megahealth" ? 64 : 32;
  d.pickups.push_back({image, static_cast<int>(cx) - size / 2, static_cast<int>(cy) - size / 2, size});
}

void AddForeground(LevelDesign& d, const std::string& image, int x, int y) { d.foreground.push_back({image, x, y}); }

void AddSolidProp(LevelDesign& d, const std::string& image, int x, int y, int w, int h, int inset) {
  AddForeground(d, image, x, y);
  // An ellipse rather than a box, so no corner of it peeks out from under
  // a rounded picture.
  const double cx = x + w / 2.0;
  const double cy = y + h / 2.0;
  const double rx = w / 2.0 - inset;
  const double ry = h / 2.0 - inset;
  for (int py = static_cast<int>(cy - ry); py <= cy + ry; ++py) {
    for (int px = static_cast<int>(cx - rx); px <= cx + rx; ++px) {
      const double ex = (px + 0.5 - cx) / rx;
      const double ey = (py + 0.5 - cy) / ry;
      if (ex * ex + ey * ey <= 1.0) d.materials.Set(px, py, Material::kProp);
    }
  }
}

std::vector<Point> Smooth(const std::vector<Point>& points, int rounds) {
  std::vector<Point> current = points;
  for (int r = 0; r < rounds && current.size() > 2; ++r) {
    std::vector<Point> next{current.front()};
    for (std::size_t i = 0; i + 1 < current.size(); ++i) {
      const Point a = current[i];
      const Point b = current[i + 1];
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
    const double a = 2 * std::numbers::pi * i / segments;
    points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return points;
}

}  // namespace vantorix::levels
