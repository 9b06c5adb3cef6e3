#include "level_painter.h"

#include <algorithm>
#include <cmath>

#include "ground_textures.h"
#include "level_details.h"
#include "level_surface.h"
#include "random.h"

namespace vantorix::levels {

namespace {

using content::Mix;
using content::Raster;
using content::Rgb;
using content::Shade;

// Light comes from the upper left and from above.
constexpr double kLightX = -0.55;
constexpr double kLightY = -0.55;
constexpr double kLightZ = 0.63;
// How much lower the light ray lies for every diagonal pixel it travels;
// a wall of height h casts a shadow about h / kShadowSlope pixels long.
constexpr double kShadowSlope = 0.85;

// Light falling on the surface relative to flat ground.
double Lighting(const LevelSurface& s, int x, int y) {
  const int xl = std::max(x - 1, 0);
  const int xr = std::min(x + 1, s.Width() - 1);
  const int yu = std::max(y - 1, 0);
  const int yd = std::min(y + 1, s.Height() - 1);
  const double gx = (s.HeightAt(xr, y) - s.HeightAt(xl, y)) / std::max(1, xr - xl);
  const double gy = (s.HeightAt(x, yd) - s.HeightAt(x, yu)) / std::max(1, yd - yu);
  const double nx = -gx;
  const double ny = -gy;
  const double len = std::sqrt(nx * nx + ny * ny + 1.0);
  const double lit = (nx * kLightX + ny * kLightY + kLightZ) / len;
  return std::clamp(lit / kLightZ, 0.5, 1.5);
}

// 0 (full light) to 1 (full shadow), soft at the edge.
double ShadowAt(const LevelSurface& s, int x, int y) {
  const double own = s.HeightAt(x, y);
  double shadow = 0;
  for (int t = 1; t <= 36; ++t) {
    const int ox = x - t;
    const int oy = y - t;
    if (ox < 0 || oy < 0) break;
    const double above = s.HeightAt(ox, oy) - own - t * kShadowSlope;
    if (above > 0) shadow = std::max(shadow, std::min(1.0, above / 4.0));
    if (shadow >= 1.0) break;
  }
  return shadow;
}

Rgb WaterColour(const LevelSurface& s, int x, int y, const Palette& p, uint64_t seed) {
  const double depth = s.Depth(x, y);
  // A pale wet rim, then the shallows, then deep water.
  if (depth < 2.5) return Mix(p.sand, Rgb{90, 96, 86}, 0.55);
  const Rgb shallow = Mix(p.water, Rgb{110, 150, 140}, 0.6);
  const double t = std::clamp((depth - 2.5) / 45.0, 0.0, 1.0);
  Rgb c = Mix(shallow, Shade(p.water, 0.8), std::sqrt(t));
  // Ripples: bands bent by noise, with a glint on a few crests.
  const double wave = std::sin((x * 0.45 + y * 0.9) / 4.0 + 14.0 * content::FractalNoise(seed + 201, x / 70.0, y / 70.0, 3));
  const double glint = content::FractalNoise(seed + 202, x / 11.0, y / 11.0, 3);
  c = Shade(c, 1.0 + 0.06 * wave);
  if (wave > 0.9 && glint > 0.66) c = Mix(c, Rgb{196, 218, 224}, 0.45);
  return c;
}

// Ground material at a slightly shaken position, so that the borders
// between sand, grass and mud fray instead of running along straight lines.
Material FrayedGround(const MaterialMap& m, int x, int y, uint64_t seed, double reach) {
  const int jx = x + static_cast<int>(reach * (content::FractalNoise(seed + 301, x / 14.0, y / 14.0, 3) - 0.5));
  const int jy = y + static_cast<int>(reach * (content::FractalNoise(seed + 302, x / 14.0, y / 14.0, 3) - 0.5));
  if (!m.Contains(jx, jy)) return m.At(x, y);
  const Material there = m.At(jx, jy);
  return IsSolid(there) ? m.At(x, y) : there;
}

// The ground a prop stands on: the first ground pixel to its left (or,
// at the picture's edge, to its right).
Material GroundBeside(const MaterialMap& m, int x, int y) {
  for (int step : {-1, 1}) {
    for (int px = x + step; px >= 0 && px < m.Width(); px += step) {
      const Material there = m.At(px, y);
      if (there == Material::kProp) continue;
      if (!IsSolid(there)) return there;
      break;
    }
  }
  return Material::kDirt;
}

// Black is the level picture's key colour in 16 bits; keep every pixel a
// little above it.
Rgb KeepOffBlack(Rgb c) {
  return Rgb{std::max<uint8_t>(c.r, 12), std::max<uint8_t>(c.g, 12), std::max<uint8_t>(c.b, 12)};
}

}  // namespace

Raster PaintLevel(const LevelDesign& design) {
  const MaterialMap& m = design.materials;
  const LevelSurface surface(design);
  Raster picture(m.Width(), m.Height());
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) {
      const Material own = m.At(x, y);
      Rgb c;
      if (own == Material::kWater) {
        c = WaterColour(surface, x, y, design.palette, design.seed);
      } else if (own == Material::kProp) {
        // Whatever stands here hides this spot; seen past its edges it is
        // the ground around it, darkened by the object's shade.
        c = Shade(TextureColour(GroundBeside(m, x, y), x, y, design.palette, design.seed), 0.78);
      } else if (IsSolid(own)) {
        c = Shade(TextureColour(own, x, y, design.palette, design.seed), Lighting(surface, x, y));
      } else {
        // Two shakes of different reach: where they disagree the ground
        // is a mix of both, a soft seam instead of a cut.
        const Material near_side = FrayedGround(m, x, y, design.seed, 12.0);
        const Material far_side = FrayedGround(m, x, y, design.seed + 17, 40.0);
        c = TextureColour(near_side, x, y, design.palette, design.seed);
        if (far_side != near_side) {
          const double k = 0.25 + 0.3 * content::FractalNoise(design.seed + 303, x / 4.0, y / 4.0, 2);
          c = Mix(c, TextureColour(far_side, x, y, design.palette, design.seed), k);
        }
        // Ground close to a wall gets less sky.
        const double near = std::max(0.0, 1.0 - surface.Depth(x, y) / 9.0);
        c = Shade(c, 1.0 - 0.18 * near);
      }
      const double shadow = ShadowAt(surface, x, y);
      if (shadow > 0) c = Mix(c, Shade(c, 0.55), shadow);
      picture.Set(x, y, c);
    }
  }
  PaintDetails(picture, design, surface);
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) picture.Set(x, y, KeepOffBlack(picture.Get(x, y)));
  }
  return picture;
}

Raster CollisionPicture(const MaterialMap& materials) {
  Raster coli(materials.Width(), materials.Height(), Rgb{255, 255, 255});
  for (int y = 0; y < materials.Height(); ++y) {
    for (int x = 0; x < materials.Width(); ++x) {
      if (materials.SolidAt(x, y)) coli.Set(x, y, Rgb{0, 0, 0});
    }
  }
  return coli;
}

Raster Downscale(const Raster& picture, int factor) {
  const int w = picture.Width() / factor;
  const int h = picture.Height() / factor;
  Raster small(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const Rgb c = picture.Get(x * factor + dx, y * factor + dy);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      const int n = factor * factor;
      small.Set(x, y, Rgb{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)});
    }
  }
  return small;
}

}  // namespace vantorix::levels
