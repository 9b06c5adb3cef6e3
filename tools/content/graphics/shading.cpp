/*
 * Renders shaded objects from shader functions and supplies signed-distance helpers for building
 * them. RenderBlock is the shared core: for each pixel it takes a grid of samples, maps each
 * through a caller-given transform into the object's plane, asks the shader for a surfel, turns
 * its normal back into screen axes and lights it with Light. RenderTurned supplies a rotation from
 * FrameFor, and RenderFlat supplies the identity. Coverage reuses the same rotation and sampling,
 * without lighting. Bevelled turns a signed distance, such as SdRoundBox or SdSegment, into a
 * surfel whose rim is tilted.
 */
#include "shading.h"

#include <algorithm>
#include <cmath>

namespace vantorix::content {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Samples per axis, so 16 per pixel; RenderBlock and Coverage both use it, which keeps shadows and
// bodies sampled alike.
constexpr int kSamples = 4;

struct Frame {
  double fx, fy;  // forward on screen
  double rx, ry;  // the object's +u on screen
};

Frame FrameFor(double direction) {
  // Direction is in 256ths of a turn. Direction 0 gives forward (0, 1) and +u (1, 0); direction 64
  // (a = π/2) gives forward (-1, 0) and +u (0, 1).
  double a = 2 * kPi * direction / 256.0;
  // Direction 0 points down, 64 left: forward = (-sin a, cos a).
  return Frame{-std::sin(a), std::cos(a), std::cos(a), std::sin(a)};
}

// Rounds and clamps to 0..255, so lit values pushed above 255 by the specular term saturate
// instead of wrapping.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

template <typename ToLocal, typename ToScreenNormal>
void RenderBlock(Raster& target, int left, int top, int width, int height, const Shader& shader, ToLocal to_local,
                 ToScreenNormal to_screen) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at quarter-pixel centres, measured from the block's centre, so the
          // object's origin lands in the middle of the block.
          double px = x + (sx + 0.5) / kSamples - width / 2.0;
          double py = y + (sy + 0.5) / kSamples - height / 2.0;
          auto [u, v] = to_local(px, py);
          Surfel s = shader(u, v);
          if (!s.covered) continue;
          ++covered;
          auto [nx, ny] = to_screen(s.nu, s.nv);
          Rgb c = Light(s, nx, ny, s.nz);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      // Pixels with fewer than 8 of 16 samples covered are left untouched. Painted pixels average
      // only their covered samples, so no background colour mixes in and covered is never zero in
      // the division.
      if (covered * 2 < kSamples * kSamples) continue;
      target.Set(left + x, top + y, Rgb{ToByte(r / covered), ToByte(g / covered), ToByte(b / covered)});
    }
}

}  // namespace

Rgb Light(const Surfel& s, double sx, double sy, double sz) {
  double len = std::sqrt(sx * sx + sy * sy + sz * sz);
  // A zero normal would divide by zero; with len 1 it stays zero and gets no diffuse light.
  if (len <= 0) len = 1;
  sx /= len;
  sy /= len;
  sz /= len;
  // Towards the light: up-left on screen and well above the ground.
  constexpr double lx = -0.48, ly = -0.56, lz = 0.675;
  // The light vector is already near unit length (0.2304 + 0.3136 + 0.4556 ≈ 1), so the dot
  // product is the cosine directly.
  double diffuse = std::max(0.0, sx * lx + sy * ly + sz * lz);
  // Half vector with the viewer straight above.
  double hx = lx, hy = ly, hz = lz + 1.0;
  double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  double specular = std::pow(std::max(0.0, (sx * hx + sy * hy + sz * hz) / hl), 24.0) * s.shine;
  // Ambient 0.42 plus diffuse up to 0.78. A flat normal (0, 0, 1) gets diffuse 0.675 and a factor
  // of about 0.95; values above 255 are clamped by ToByte.
  double f = 0.42 + 0.78 * diffuse;
  auto channel = [&](uint8_t c) {
    double lit = c * f + 255.0 * specular;
    // Glow blends the lit value with the raw albedo: glow 1 ignores lighting entirely, and glow
    // 0.6 keeps 40% of the shading.
    return lit * (1 - s.glow) + c * s.glow;
  };
  return Rgb{ToByte(channel(s.albedo.r)), ToByte(channel(s.albedo.g)), ToByte(channel(s.albedo.b))};
}

void RenderTurned(Raster& target, int left, int top, int size, const Shader& shader, double direction) {
  Frame f = FrameFor(direction);
  RenderBlock(
      target, left, top, size, size, shader,
      [&](double px, double py) { return std::pair{px * f.rx + py * f.ry, px * f.fx + py * f.fy}; },
      [&](double nu, double nv) { return std::pair{nu * f.rx + nv * f.fx, nu * f.ry + nv * f.fy}; });
}

void RenderFlat(Raster& target, int left, int top, int width, int height, const Shader& shader) {
  RenderBlock(
      target, left, top, width, height, shader, [](double px, double py) { return std::pair{px, py}; },
      [](double nu, double nv) { return std::pair{nu, nv}; });
}

double Coverage(const Shader& shader, double direction, double dx, double dy) {
  Frame f = FrameFor(direction);
  int covered = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      // Samples a one-pixel square centred on (dx, dy), using the same screen-to-object mapping as
      // RenderTurned.
      double px = dx + (sx + 0.5) / kSamples - 0.5, py = dy + (sy + 0.5) / kSamples - 0.5;
      if (shader(px * f.rx + py * f.ry, px * f.fx + py * f.fy).covered) ++covered;
    }
  return covered / static_cast<double>(kSamples * kSamples);
}

double SdRoundBox(double u, double v, double half_u, double half_v, double radius) {
  // q measures how far the point lies past the box shrunk by radius. Example: half 14, radius 5,
  // point (20, 0) gives qx = 11 and qy = -9, so the distance is 11 + 0 - 5 = 6 outside.
  double qx = std::abs(u) - half_u + radius, qy = std::abs(v) - half_v + radius;
  double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

double SdCircle(double u, double v, double radius) { return std::sqrt(u * u + v * v) - radius; }

double SdSegment(double u, double v, double au, double av, double bu, double bv, double radius) {
  double pu = u - au, pv = v - av, du = bu - au, dv = bv - av;
  double len2 = du * du + dv * dv;
  // t is the projection onto the segment, clamped to its ends; a zero-length segment falls back to
  // the distance from point a.
  double t = len2 > 0 ? std::clamp((pu * du + pv * dv) / len2, 0.0, 1.0) : 0.0;
  double eu = pu - t * du, ev = pv - t * dv;
  return std::sqrt(eu * eu + ev * ev) - radius;
}

double SdPolygon(double u, double v, const double* p, int count) {
  double d = (u - p[0]) * (u - p[0]) + (v - p[1]) * (v - p[1]);
  double s = 1.0;
  // Each edge j→i updates the squared distance to its nearest point. The c1/c2/c3 test flips s
  // each time a horizontal ray crosses the edge, so an odd count leaves s negative, meaning
  // inside. p holds count (u, v) pairs.
  for (int i = 0, j = count - 1; i < count; j = i, ++i) {
    double ex = p[2 * j] - p[2 * i], ey = p[2 * j + 1] - p[2 * i + 1];
    double wx = u - p[2 * i], wy = v - p[2 * i + 1];
    double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    double bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    bool c1 = v >= p[2 * i + 1], c2 = v < p[2 * j + 1], c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

Surfel Bevelled(const std::function<double(double, double)>& sd, double u, double v, double bevel, Rgb albedo) {
  Surfel s;
  double d = sd(u, v);
  if (d > 0) return s;
  s.covered = true;
  s.albedo = albedo;
  // Only points within bevel of the rim tilt; deeper points keep the default flat normal.
  if (bevel > 0 && -d < bevel) {
    constexpr double e = 0.25;
    // Central differences 0.25 either side estimate the outward gradient. tilt falls linearly from
    // 1 at the edge to 0 at depth bevel, and is scaled by 1.2 against nz 1.
    double gu = sd(u + e, v) - sd(u - e, v), gv = sd(u, v + e) - sd(u, v - e);
    double gl = std::sqrt(gu * gu + gv * gv);
    if (gl > 0) {
      double tilt = 1.0 - (-d) / bevel;
      s.nu = gu / gl * tilt * 1.2;
      s.nv = gv / gl * tilt * 1.2;
      s.nz = 1.0;
    }
  }
  return s;
}

}  // namespace vantorix::content
