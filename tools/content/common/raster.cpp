/*
 * Draws onto a Raster's row-major pixel vector. Rectangle fills and polygon scans clamp their
 * spans to the picture, Blend skips points outside it, and the other shapes pass every candidate
 * pixel to Set. Filled shapes test pixel centres (x + 0.5, y + 0.5) against the shape. Polygons go
 * through one scanline routine that is shared by a fill plotter and a blend plotter, and all
 * copies go through BlitPart, which can skip a key colour.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace vantorix::content {

namespace {
// Rounds to the nearest integer and then clamps, so 255.6 becomes 255 and -3 becomes 0.
uint8_t ClampByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
  // t is clamped to [0, 1], so Mix never goes beyond a or b.
  t = std::clamp(t, 0.0, 1.0);
  return Rgb{ClampByte(a.r + (b.r - a.r) * t), ClampByte(a.g + (b.g - a.g) * t),
             ClampByte(a.b + (b.b - a.b) * t)};
}

Rgb Shade(Rgb c, double f) { return Rgb{ClampByte(c.r * f), ClampByte(c.g * f), ClampByte(c.b * f)}; }

Raster::Raster(int width, int height, Rgb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Raster::Blend(int x, int y, Rgb c, double alpha) {
  if (!Contains(x, y)) return;
  Rgb& p = pixels_[Index(x, y)];
  p = Mix(p, c, alpha);
}

void Raster::Fill(Rgb c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Raster::FillRect(int x, int y, int w, int h, Rgb c) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // Clamped to the picture: a rectangle wholly outside it, or with w or h <= 0, writes nothing.
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) pixels_[Index(xx, yy)] = c;
}

void Raster::BlendRect(int x, int y, int w, int h, Rgb c, double alpha) {
  // No clamping here, because Blend discards points outside the picture.
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Blend(xx, yy, c, alpha);
}

void Raster::DrawRect(int x, int y, int w, int h, Rgb c) {
  // Draws the four edges as lines, so a 1-by-1 rectangle sets its single pixel four times.
  if (w <= 0 || h <= 0) return;
  DrawLine(x, y, x + w - 1, y, c);
  DrawLine(x, y + h - 1, x + w - 1, y + h - 1, c);
  DrawLine(x, y, x, y + h - 1, c);
  DrawLine(x + w - 1, y, x + w - 1, y + h - 1, c);
}

void Raster::DrawLine(int x0, int y0, int x1, int y1, Rgb c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's algorithm with one combined error term. dy is negative, so a single loop handles
  // every direction.
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    // Both steps can happen in one pass, which gives a diagonal move.
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Raster::DrawThickLine(double x0, double y0, double x1, double y1, double width, Rgb c) {
  double r = width / 2.0;
  int minx = static_cast<int>(std::floor(std::min(x0, x1) - r)) - 1;
  int maxx = static_cast<int>(std::ceil(std::max(x0, x1) + r)) + 1;
  int miny = static_cast<int>(std::floor(std::min(y0, y1) - r)) - 1;
  int maxy = static_cast<int>(std::ceil(std::max(y0, y1) + r)) + 1;
  double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x) {
      double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Projects the pixel centre onto the segment, clamped to its ends, which gives round caps. A
      // zero-length segment draws a disc of radius r.
      double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
      double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey <= r * r) Set(x, y, c);
    }
}

void Raster::FillCircle(double cx, double cy, double radius, Rgb c) { FillEllipse(cx, cy, radius, radius, c); }

void Raster::BlendCircle(double cx, double cy, double radius, Rgb c, double alpha) {
  int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
  int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius) Blend(x, y, c, alpha);
    }
}

void Raster::DrawCircle(double cx, double cy, double radius, Rgb c) {
  int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
  int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy);
      // A ring one pixel wide: pixels whose centres lie within half a pixel of the radius.
      if (std::abs(d - radius) <= 0.5) Set(x, y, c);
    }
}

void Raster::FillEllipse(double cx, double cy, double rx, double ry, Rgb c) {
  // Zero or negative radii draw nothing, so FillCircle with radius 0 draws nothing either.
  if (rx <= 0 || ry <= 0) return;
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      // Normalising turns the test into the unit circle. With rx 4, ry 2 and the centre at (0,0),
      // pixel (3,0) gives 0.875² + 0.25² = 0.828, so it is filled.
      if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
    }
}

template <typename Plot>
void Raster::ScanPolygon(const std::vector<PointF>& points, Plot plot) {
  if (points.size() < 3) return;
  double miny = points[0].y, maxy = points[0].y;
  for (const PointF& p : points) {
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  int y0 = std::max(0, static_cast<int>(std::floor(miny)));
  // Rows are clamped to the picture here and columns below, so plotters only get in-range
  // coordinates.
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxy)));
  std::vector<double> xs;
  for (int y = y0; y <= y1; ++y) {
    double sy = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const PointF& a = points[i];
      const PointF& b = points[(i + 1) % points.size()];
      // One endpoint uses <= and the other >, so a vertex on the scanline is counted once and
      // horizontal edges, which would divide by zero, are skipped.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Even-odd rule: sorted crossings pair up into spans that lie inside the polygon.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel is inside when its centre is.
      int xa = static_cast<int>(std::ceil(xs[i] - 0.5));
      int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5));
      for (int x = std::max(xa, 0); x <= std::min(xb, width_ - 1); ++x) plot(x, y);
    }
  }
}

void Raster::FillPolygon(const std::vector<PointF>& points, Rgb c) {
  // Writes to pixels_ directly, since ScanPolygon has already clamped the coordinates.
  ScanPolygon(points, [&](int x, int y) { pixels_[Index(x, y)] = c; });
}

void Raster::BlendPolygon(const std::vector<PointF>& points, Rgb c, double alpha) {
  ScanPolygon(points, [&](int x, int y) { Blend(x, y, c, alpha); });
}

void Raster::Blit(const Raster& src, int x, int y, const Rgb* key) {
  BlitPart(src, 0, 0, src.Width(), src.Height(), x, y, key);
}

void Raster::BlitPart(const Raster& src, int sx, int sy, int w, int h, int dx, int dy, const Rgb* key) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      // Source pixels outside src are skipped, so the destination keeps its old pixels there.
      if (!src.Contains(sx + xx, sy + yy)) continue;
      Rgb c = src.Get(sx + xx, sy + yy);
      if (key && c == *key) continue;
      Set(dx + xx, dy + yy, c);
    }
}

Raster Raster::Crop(int x, int y, int w, int h) const {
  // Any part of the crop that lies outside this picture keeps the new raster's default fill.
  Raster out(w, h);
  out.BlitPart(*this, x, y, w, h, 0, 0);
  return out;
}

}  // namespace vantorix::content
