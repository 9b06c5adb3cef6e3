#pragma once
// What every pixel of a level is made of.  The level picture is painted
// from it and the collision picture is read straight off it, so the two can
// never disagree about where a tank may drive.

#include <cstdint>
#include <vector>

namespace vantorix::levels {

enum class Material : uint8_t {
  // Ground a tank drives on.
  kSand,
  kGrass,
  kMud,
  kDirt,
  kStoneTiles,
  kCobbles,
  kPlanks,
  kGravel,
  // Everything from here on is solid.
  kWall,
  kRock,
  kPillar,
  kRoof,
  kHedge,
  kWater,
  // The ground under a solid foreground object (crates, rocks, sandbags):
  // painted as the ground around it, it stops tanks and casts the
  // object's shadow.
  kProp,
};

constexpr bool IsSolid(Material m) { return m >= Material::kWall; }

struct Point {
  double x = 0;
  double y = 0;
};

class MaterialMap {
 public:
  MaterialMap(int width, int height, Material fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Material At(int x, int y) const { return cells_[Index(x, y)]; }
  bool SolidAt(int x, int y) const { return IsSolid(At(x, y)); }
  void Set(int x, int y, Material m) {
    if (Contains(x, y)) cells_[Index(x, y)] = m;
  }

  // Half-open rectangle [x0, x1) x [y0, y1).
  void FillRect(int x0, int y0, int x1, int y1, Material m);
  void FillCircle(double cx, double cy, double radius, Material m);
  // A thick segment with round ends, for roads, rivers and hedges.
  void FillCapsule(Point a, Point b, double radius, Material m);
  void FillPolyline(const std::vector<Point>& points, double radius, Material m);
  void FillPolygon(const std::vector<Point>& points, Material m);
  // A roundish patch whose edge wobbles with noise, for ponds, rocks and
  // grass; roughness 0 gives a plain circle.  With ground_only set it
  // changes only ground, so patches of grass never eat into walls.
  void FillBlob(double cx, double cy, double radius, double roughness, uint64_t seed, Material m,
                bool ground_only = false);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_;
  int height_;
  std::vector<Material> cells_;
};

}  // namespace vantorix::levels
