/*
 * Paints small surface detail over an already lit level picture, one pass per kind: tracks,
 * markings, scorch marks, cracks, rubble and flowers. Each pass seeds its own generator or noise
 * from the design's seed plus an offset of its own, so one pass's random draws do not shift
 * another's. Most passes touch only ground, meaning pixels inside the map that are not solid;
 * cracks instead run within stone tiles, walls, rock and cobbles. The material map is only read,
 * and the surface is consulted only for each pixel's depth when placing rubble near walls.
 */
#include "level_details.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "random.h"

namespace vantorix::levels {

namespace {

using content::Mix;
using content::Raster;
using content::Rgb;
using content::Rng;
using content::Shade;

// Coordinates outside the map count as not ground, so the passes need no bounds checks of their
// own before blending.
bool IsGround(const MaterialMap& m, int x, int y) { return m.Contains(x, y) && !m.SolidAt(x, y); }

// Blends a round-ended stroke onto ground pixels only.  wear > 0 lets the
// paint flake off in noisy patches.
void BlendStroke(Raster& pic, const MaterialMap& m, Point a, Point b, double width, Rgb colour, double alpha,
                 double wear, uint64_t seed) {
  // The loop covers the segment's bounding box grown by the radius; for a = (10, 10), b = (30, 10)
  // and width 4 that is x 8 to 32 and y 8 to 12.
  const double r = width / 2;
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r));
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r));
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r));
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!IsGround(m, x, y)) continue;
      const double px = x + 0.5 - a.x;
      const double py = y + 0.5 - a.y;
      // t projects the pixel centre onto the segment, clamped to its ends, which gives the round
      // caps; a zero-length segment uses t = 0 and paints a dot of radius r.
      const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      const double dist = std::hypot(px - t * dx, py - t * dy);
      if (dist > r) continue;
      // Full alpha inside, fading over the last 0.7 pixel: at dist = r the factor is 0.3, and at r
      // - 0.7 or nearer it is 1.
      double k = alpha * std::min(1.0, (r - dist) + 0.3);
      // Where the noise is below the wear level no paint is left; above it the paint ramps up over
      // a noise span of 0.25, so with wear 0.3 a noise value of 0.35 keeps 0.2 of k.
      if (wear > 0) k *= std::clamp((content::FractalNoise(seed, x / 7.0, y / 7.0, 3) - wear) * 4.0, 0.0, 1.0);
      if (k > 0) pic.Blend(x, y, colour, k);
    }
  }
}

// Walks each segment one pixel at a time and blends two treads, 8 to 14 pixels out on either side,
// along the segment's normal (-uy, ux), which side flips.
void PaintTracks(Raster& pic, const LevelDesign& d) {
  // Two treads, each with cross bars, either side of the line driven.
  const Rgb tread{60, 48, 36};
  for (const auto& line : d.track_lines) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const Point a = line[i];
      const Point b = line[i + 1];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      // Segments shorter than a pixel are skipped, which also keeps the divisions below from
      // dividing by a near-zero length.
      if (len < 1) continue;
      const double ux = (b.x - a.x) / len;
      const double uy = (b.y - a.y) / len;
      for (double s = 0; s < len; s += 1.0) {
        // Of every 5 pixels along the segment, the first 2 form a darker cross bar (0.22) and the
        // other 3 plain tread (0.1).
        const bool bar = static_cast<int>(s) % 5 < 2;
        for (int side = -1; side <= 1; side += 2) {
          for (double w = 8; w <= 14; w += 1.0) {
            const int x = static_cast<int>(a.x + ux * s - uy * w * side);
            const int y = static_cast<int>(a.y + uy * s + ux * w * side);
            if (!IsGround(d.materials, x, y)) continue;
            pic.Blend(x, y, tread, bar ? 0.22 : 0.1);
          }
        }
      }
    }
  }
}

void PaintScorchMarks(Raster& pic, const LevelDesign& d) {
  // One generator serves all marks in list order, so adding a mark changes the radii of the marks
  // after it; the ray noise seed depends only on the mark's own position.
  Rng rng(d.seed * 31 + 5);
  for (const Point& c : d.scorch_marks) {
    const double radius = rng.Range(26, 44);
    const uint64_t seed = d.seed + 400 + static_cast<uint64_t>(c.x * 7 + c.y);
    // The box reaches 1.6 radii, the longest ray when the ray noise is 1 (0.7 + 0.9).
    for (int y = static_cast<int>(c.y - radius * 1.6); y <= c.y + radius * 1.6; ++y) {
      for (int x = static_cast<int>(c.x - radius * 1.6); x <= c.x + radius * 1.6; ++x) {
        if (!IsGround(d.materials, x, y)) continue;
        const double dx = x - c.x;
        const double dy = y - c.y;
        const double angle = std::atan2(dy, dx);
        // Soot thrown out in rays, strongest in the middle.
        const double rays = content::ValueNoise(seed, 6 + 3 * std::cos(angle), 6 + 3 * std::sin(angle));
        const double reach = radius * (0.7 + 0.9 * rays);
        const double dist = std::hypot(dx, dy);
        if (dist >= reach) continue;
        // Soot fades from the centre as (1 - dist / reach) to the power 0.7, mottled by a second
        // noise, and the blend below caps it at 0.85.
        const double k = std::pow(1.0 - dist / reach, 0.7) * (0.55 + 0.3 * content::FractalNoise(seed + 1, x / 5.0, y / 5.0, 2));
        pic.Blend(x, y, Rgb{30, 26, 22}, std::min(0.85, k));
      }
    }
    // A small crater in the middle.
    for (int y = static_cast<int>(c.y - 7); y <= c.y + 7; ++y) {
      for (int x = static_cast<int>(c.x - 7); x <= c.x + 7; ++x) {
        const double dist = std::hypot(x - c.x, y - c.y);
        if (dist > 7 || !IsGround(d.materials, x, y)) continue;
        const double side = ((x - c.x) + (y - c.y)) / 7.0;  // lit on the far, lower right inner wall
        // Shades whatever is already painted, from 0.8 at the centre: at offset (4, 4) the factor
        // is about 1.12, at (-4, -4) about 0.48.
        pic.Set(x, y, Shade(pic.Get(x, y), 0.8 + 0.35 * side * (dist / 7.0)));
      }
    }
  }
}

void PaintMarkings(Raster& pic, const LevelDesign& d) {
  // Each stroke takes the next noise seed, so strokes wear in different patterns, all at wear 0.3.
  uint64_t seed = d.seed + 500;
  for (const PaintStroke& stroke : d.markings) {
    const std::size_t n = stroke.points.size();
    // An open stroke of 4 points draws 3 segments; a closed one draws 4, the modulo joining point
    // 3 back to point 0.
    for (std::size_t i = 0; i + 1 < n + (stroke.closed ? 1 : 0); ++i) {
      BlendStroke(pic, d.materials, stroke.points[i], stroke.points[(i + 1) % n], stroke.width, stroke.colour,
                  stroke.alpha, 0.3, seed);
    }
    ++seed;
  }
}

// Cracks run over stone floors, walls and rock as short jagged lines with
// a lighter lip on their lower side.
void PaintCracks(Raster& pic, const LevelDesign& d) {
  const MaterialMap& m = d.materials;
  Rng rng(d.seed * 131 + 9);
  // About one attempt per 8000 pixels, e.g. 20 for a 640 x 256 map; an attempt landing on any
  // other material is dropped.
  const int attempts = m.Width() * m.Height() / 8000;
  for (int i = 0; i < attempts; ++i) {
    int x = rng.Below(m.Width());
    int y = rng.Below(m.Height());
    const Material start = m.At(x, y);
    if (start != Material::kStoneTiles && start != Material::kWall && start != Material::kRock &&
        start != Material::kCobbles) {
      continue;
    }
    double angle = rng.Range(0, 2 * std::numbers::pi);
    const int length = 12 + rng.Below(40);
    double fx = x;
    double fy = y;
    for (int step = 0; step < length; ++step) {
      angle += rng.Range(-0.5, 0.5);
      fx += std::cos(angle);
      fy += std::sin(angle);
      x = static_cast<int>(fx);
      y = static_cast<int>(fy);
      // The crack turns up to half a radian per step and stops on leaving the map or its starting
      // material, so it never crosses into another material.
      if (!m.Contains(x, y) || m.At(x, y) != start) break;
      pic.Blend(x, y, Rgb{40, 36, 32}, 0.6);
      pic.Blend(x + 1, y + 1, Rgb{230, 224, 210}, 0.18);
      // Side branches.
      if (rng.Below(14) == 0) {
        double bx = fx;
        double by = fy;
        const double ba = angle + (rng.Below(2) ? 1.0 : -1.0);
        for (int k = 0; k < 6 + rng.Below(8); ++k) {
          bx += std::cos(ba);
          by += std::sin(ba);
          if (!m.Contains(static_cast<int>(bx), static_cast<int>(by)) ||
              m.At(static_cast<int>(bx), static_cast<int>(by)) != start) {
            break;
          }
          pic.Blend(static_cast<int>(bx), static_cast<int>(by), Rgb{40, 36, 32}, 0.45);
        }
      }
    }
  }
}

// Searches the eight directions at distances 1 to 19 and returns the first solid found, checking
// up-left, up, up-right, left, right, down-left, down, down-right at each distance; with none in
// reach it returns kWall.
Material NearestSolid(const MaterialMap& m, int x, int y) {
  for (int k = 1; k < 20; ++k) {
    for (const auto& [dx, dy] : {std::pair{-1, -1}, std::pair{0, -1}, std::pair{1, -1}, std::pair{-1, 0},
                                 std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}}) {
      if (m.Contains(x + dx * k, y + dy * k) && m.SolidAt(x + dx * k, y + dy * k)) return m.At(x + dx * k, y + dy * k);
    }
  }
  return Material::kWall;
}

// Materials without their own case, walls included, mix the palette's wall colour with a fixed
// grey-brown.
Rgb RubbleColour(Material solid, const Palette& p) {
  switch (solid) {
    case Material::kRock: return Shade(p.rock, 1.05);
    case Material::kPillar: return Rgb{170, 164, 150};  // kept below the white of shots
    case Material::kRoof: return Mix(p.roof, p.wall, 0.5);
    case Material::kHedge: return Mix(p.grass, Rgb{110, 90, 60}, 0.5);
    case Material::kWater: return Rgb{150, 146, 138};
    default: return Mix(p.wall, Rgb{150, 140, 124}, 0.3);
  }
}

// Rubble and stones at the foot of walls and rocks, each with its shadow.
void PaintDebris(Raster& pic, const LevelDesign& d, const LevelSurface& s) {
  const MaterialMap& m = d.materials;
  Rng rng(d.seed * 17 + 3);
  // About one try per 90 pixels; a ground try becomes a stone if it is under 16 pixels deep and
  // wins a 35% draw, or wins a 0.2% stray draw.
  const int attempts = m.Width() * m.Height() / 90;
  for (int i = 0; i < attempts; ++i) {
    const int x = rng.Below(m.Width());
    const int y = rng.Below(m.Height());
    if (!IsGround(m, x, y)) continue;
    const double depth = s.Depth(x, y);
    const bool near_wall = depth < 16 && rng.Unit() < 0.35;
    const bool stray = rng.Unit() < 0.002;
    if (!near_wall && !stray) continue;
    // Rubble is wall that fell: it takes the colour of the nearest solid.
    Rgb stone = Mix(d.palette.sand, Rgb{140, 136, 128}, 0.6);
    if (near_wall) stone = RubbleColour(NearestSolid(m, x, y), d.palette);
    const double radius = rng.Range(1.2, near_wall ? 4.2 : 2.6);
    // The 13 x 13 box holds the largest stone plus its shadow's offset, at most 4.2 + 1.5 = 5.7
    // pixels from the centre.
    for (int dy = -6; dy <= 6; ++dy) {
      for (int dx = -6; dx <= 6; ++dx) {
        const int px = x + dx;
        const int py = y + dy;
        if (!IsGround(m, px, py)) continue;
        const double dist = std::hypot(dx, dy);
        // The shadow is the same disc moved 1.5 pixels down and right; only its part outside the
        // stone is darkened.
        const double shadow_dist = std::hypot(dx - 1.5, dy - 1.5);
        if (dist <= radius) {
          // Lit from the upper left, but never to the near-white of a shot's core.
          const double lit = 1.0 - 0.2 * (dx + dy) / (radius * 2.0);
          pic.Set(px, py, Shade(stone, lit));
        } else if (shadow_dist <= radius) {
          pic.Blend(px, py, Rgb{30, 26, 22}, 0.35);
        }
      }
    }
  }
}

void PaintFlowers(Raster& pic, const LevelDesign& d) {
  const MaterialMap& m = d.materials;
  Rng rng(d.seed * 7 + 1);
  // No yellow or white: small bright dots of those colours pass for bullets.
  const Rgb colours[4] = {{214, 110, 150}, {110, 130, 206}, {196, 70, 70}, {170, 120, 210}};
  // About one try per 140 pixels, kept only on grass where the meadow noise is at least 0.55.
  const int attempts = m.Width() * m.Height() / 140;
  for (int i = 0; i < attempts; ++i) {
    const int x = rng.Below(m.Width());
    const int y = rng.Below(m.Height());
    if (m.At(x, y) != Material::kGrass) continue;
    // Flowers grow in clusters where the noise says the meadow is lush.
    if (content::FractalNoise(d.seed + 600, x / 90.0, y / 90.0, 3) < 0.55) continue;
    const Rgb c = colours[rng.Below(4)];
    pic.Set(x, y, c);
    // A dark green dot down and right of the flower serves as its shadow.
    if (IsGround(m, x + 1, y + 1)) pic.Blend(x + 1, y + 1, Rgb{30, 50, 20}, 0.5);
  }
}

}  // namespace

// Later passes paint over earlier ones, so cracks, rubble and flowers lie on top of tracks,
// markings and soot.
void PaintDetails(Raster& picture, const LevelDesign& design, const LevelSurface& surface) {
  PaintTracks(picture, design);
  PaintMarkings(picture, design);
  PaintScorchMarks(picture, design);
  PaintCracks(picture, design);
  PaintDebris(picture, design, surface);
  PaintFlowers(picture, design);
}

}  // namespace vantorix::levels
