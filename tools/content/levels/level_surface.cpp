#include "level_surface.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace vantorix::levels {

namespace {

struct Relief {
  float height;  // top height in pixels
  float bevel;   // width of the slope from the edge up to the top
  float rough;   // noise added to the top, in pixels
};

Relief ReliefOf(Material m) {
  switch (m) {
    case Material::kWall: return {16, 5, 0.6f};
    case Material::kRock: return {28, 24, 7};
    case Material::kPillar: return {22, 9, 0};
    case Material::kRoof: return {26, 70, 0};
    case Material::kHedge: return {11, 9, 3};
    case Material::kProp: return {9, 6, 0};
    default: return {0, 1, 0};
  }
}

}  // namespace

LevelSurface::LevelSurface(const LevelDesign& design)
    : materials_(design.materials),
      depth_(static_cast<std::size_t>(design.materials.Width()) * design.materials.Height(), 255.0f),
      height_(depth_.size(), 0.0f) {
  const int w = Width();
  const int h = Height();
  // Seeds: solid pixels touching another material, ground pixels touching
  // a solid one.  Chamfer passes spread the distances from there.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Material m = materials_.At(x, y);
      const bool solid = IsSolid(m);
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int i = 0; i < 4; ++i) {
        if (!materials_.Contains(nx[i], ny[i])) continue;
        const Material n = materials_.At(nx[i], ny[i]);
        if (solid ? n != m : IsSolid(n)) {
          depth_[Index(x, y)] = 1.0f;
          break;
        }
      }
    }
  }
  // Distances stay within one class (solid pixels never pass distance on
  // to ground pixels and back), so each side measures to its own border.
  auto same_class = [&](int ax, int ay, int bx, int by) {
    const Material a = materials_.At(ax, ay);
    const Material b = materials_.At(bx, by);
    return IsSolid(a) ? a == b : !IsSolid(b);
  };
  const float diag = 1.41421356f;
  auto relax = [&](int x, int y, int dx, int dy, float cost) {
    const int px = x + dx;
    const int py = y + dy;
    if (!materials_.Contains(px, py) || !same_class(x, y, px, py)) return;
    float& d = depth_[Index(x, y)];
    d = std::min(d, depth_[Index(px, py)] + cost);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 1.0f);
      relax(x, y, 0, -1, 1.0f);
      relax(x, y, -1, -1, diag);
      relax(x, y, 1, -1, diag);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 1.0f);
      relax(x, y, 0, 1, 1.0f);
      relax(x, y, 1, 1, diag);
      relax(x, y, -1, 1, diag);
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Material m = materials_.At(x, y);
      if (!IsSolid(m) || m == Material::kWater) continue;
      const Relief r = ReliefOf(m);
      const double t = std::min(1.0, static_cast<double>(depth_[Index(x, y)] / r.bevel));
      // A rounded shoulder rather than a straight ramp.
      double top = r.height * std::sin(t * 1.5707963);
      if (r.rough > 0) {
        top += r.rough * (content::FractalNoise(design.seed + 77, x / 23.0, y / 23.0, 4) - 0.5) * 2 * t;
      }
      height_[Index(x, y)] = static_cast<float>(std::max(0.0, top));
    }
  }
}

float LevelSurface::HeightAt(int x, int y) const {
  if (!materials_.Contains(x, y)) return 0.0f;
  return height_[Index(x, y)];
}

}  // namespace vantorix::levels
