#pragma once
// An RGB888 picture that the content generators paint into before it is
// written as GIF, BMP or PNG.  Drawing outside the picture is clipped.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantorix::content {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Packs a colour as 0xRRGGBB, handy as a map key.
constexpr uint32_t PackRgb(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }
constexpr Rgb UnpackRgb(uint32_t v) {
  return Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Linear mix: t = 0 gives a, t = 1 gives b (t is clamped).
Rgb Mix(Rgb a, Rgb b, double t);
// Multiplies every channel by f (clamped to 0..255); f > 1 brightens.
Rgb Shade(Rgb c, double f);

struct PointF {
  double x = 0;
  double y = 0;
};

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height, Rgb fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgb Get(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb c) {
    if (Contains(x, y)) pixels_[Index(x, y)] = c;
  }
  // Alpha-blends c over the pixel (alpha 0 keeps it, 1 replaces it).
  void Blend(int x, int y, Rgb c, double alpha);

  const std::vector<Rgb>& Pixels() const { return pixels_; }

  void Fill(Rgb c);
  void FillRect(int x, int y, int w, int h, Rgb c);
  void BlendRect(int x, int y, int w, int h, Rgb c, double alpha);
  void DrawRect(int x, int y, int w, int h, Rgb c);
  void DrawLine(int x0, int y0, int x1, int y1, Rgb c);
  // A line of the given width, with round ends.
  void DrawThickLine(double x0, double y0, double x1, double y1, double width, Rgb c);
  void FillCircle(double cx, double cy, double radius, Rgb c);
  void BlendCircle(double cx, double cy, double radius, Rgb c, double alpha);
  void DrawCircle(double cx, double cy, double radius, Rgb c);
  void FillEllipse(double cx, double cy, double rx, double ry, Rgb c);
  // Even-odd fill of a polygon, sampled at pixel centres.
  void FillPolygon(const std::vector<PointF>& points, Rgb c);
  void BlendPolygon(const std::vector<PointF>& points, Rgb c, double alpha);

  // Copies src with its top-left corner at (x, y); pixels equal to *key
  // are skipped when key is given.
  void Blit(const Raster& src, int x, int y, const Rgb* key = nullptr);
  // Copies the w x h block at (sx, sy) of src to (dx, dy).
  void BlitPart(const Raster& src, int sx, int sy, int w, int h, int dx, int dy,
                const Rgb* key = nullptr);
  Raster Crop(int x, int y, int w, int h) const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  template <typename Plot>
  void ScanPolygon(const std::vector<PointF>& points, Plot plot);

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace vantorix::content
