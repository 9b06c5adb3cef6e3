/*
 * Rasterises shapes into the material grid. Each fill clips to the map, tests pixel centres at x +
 * 0.5, y + 0.5 (FillRect works on whole pixels), and overwrites what was there, so later fills
 * win. Circles and polylines reduce to FillCapsule, and only FillBlob can be told to leave solid
 * pixels alone.
 */
#include "material_map.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace vantorix::levels {

MaterialMap::MaterialMap(int width, int height, Material fill)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height, fill) {}

void MaterialMap::FillRect(int x0, int y0, int x1, int y1, Material m) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  // With both corners clamped, a rectangle wholly off the map or with x1 <= x0 gives an empty
  // loop.
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) cells_[Index(x, y)] = m;
  }
}

void MaterialMap::FillCircle(double cx, double cy, double radius, Material m) {
  // With a == b the projection is fixed at t = 0, so the capsule becomes a disc.
  FillCapsule({cx, cy}, {cx, cy}, radius, m);
}

void MaterialMap::FillCapsule(Point a, Point b, double radius, Material m) {
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - radius));
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + radius));
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - radius));
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + radius));
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
      const double px = x + 0.5 - a.x;
      const double py = y + 0.5 - a.y;
      // t projects the pixel centre onto the segment, clamped to its ends, so ex, ey is the offset
      // from the nearest point. For a = (0,0), b = (10,0) and radius 2, pixel (4,1) gives t = 0.45
      // and offset (0, 1.5); 2.25 <= 4, so it is filled.
      double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = px - t * dx;
      const double ey = py - t * dy;
      if (ex * ex + ey * ey <= radius * radius) cells_[Index(x, y)] = m;
    }
  }
}

void MaterialMap::FillPolyline(const std::vector<Point>& points, double radius, Material m) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) FillCapsule(points[i], points[i + 1], radius, m);
  // Consecutive capsules share round ends, so joins are round. A single point becomes a circle and
  // an empty list draws nothing.
  if (points.size() == 1) FillCircle(points[0].x, points[0].y, radius, m);
}

void MaterialMap::FillPolygon(const std::vector<Point>& points, Material m) {
  if (points.size() < 3) return;
  double top = points[0].y;
  double bottom = points[0].y;
  for (const Point& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<double> crossings;
  for (int y = std::max(0, static_cast<int>(top)); y <= std::min(height_ - 1, static_cast<int>(bottom)); ++y) {
    const double sy = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point& p = points[i];
      const Point& q = points[(i + 1) % points.size()];
      // The half-open test counts a vertex lying exactly on the scan row once and skips horizontal
      // edges, which also keeps q.y - p.y from being zero.
      if ((p.y <= sy) != (q.y <= sy)) crossings.push_back(p.x + (sy - p.y) * (q.x - p.x) / (q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pairs of sorted crossings bound the inside spans (even-odd), and a pixel is filled when
      // its centre lies between them: crossings 2.3 and 5.9 give xa = ceil(1.8) = 2 and xb =
      // floor(5.4) = 5.
      const int xa = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
      const int xb = std::min(width_ - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5)));
      for (int x = xa; x <= xb; ++x) cells_[Index(x, y)] = m;
    }
  }
}

void MaterialMap::FillBlob(double cx, double cy, double radius, double roughness, uint64_t seed, Material m,
                           bool ground_only) {
  // If both noise values lie in [0, 1], the edge factor stays within 1 plus or minus roughness, so
  // reach bounds every pixel the blob can touch.
  const double reach = radius * (1.0 + roughness);
  const int x0 = std::max(0, static_cast<int>(cx - reach));
  const int x1 = std::min(width_ - 1, static_cast<int>(cx + reach) + 1);
  const int y0 = std::max(0, static_cast<int>(cy - reach));
  const int y1 = std::min(height_ - 1, static_cast<int>(cy + reach) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double dist = std::sqrt(dx * dx + dy * dy);
      // Noise sampled around the rim (by angle) keeps the outline closed
      // and smooth; a little area noise frays it.
      const double angle = std::atan2(dy, dx);
      // The rim noise depends only on the angle, read on a circle of radius 1.5 around (8, 8) in
      // noise space, so it joins up where the angle wraps.
      const double rim = content::ValueNoise(seed, 8.0 + 1.5 * std::cos(angle), 8.0 + 1.5 * std::sin(angle)) - 0.5;
      const double fray = content::FractalNoise(seed + 1, x / 37.0, y / 37.0, 3) - 0.5;
      const double edge = radius * (1.0 + roughness * (1.4 * rim + 0.6 * fray));
      if (dist > edge) continue;
      if (ground_only && IsSolid(cells_[Index(x, y)])) continue;
      cells_[Index(x, y)] = m;
    }
  }
}

}  // namespace vantorix::levels
