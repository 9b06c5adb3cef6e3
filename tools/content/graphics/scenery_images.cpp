// Foreground objects placed by the levels: trees, crates, rocks, ruins
// (white key, C1..C10 and busch) and overhanging foliage (FL_1..FL_6).

#include "image_book.h"
#include "key_colour.h"
#include "random.h"
#include "shading.h"
#include "tank_designs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantorix::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A height field rendered as a lit, covered surface where it is above 0.
using HeightField = std::function<double(double, double)>;

// Coverage is exactly where the height is above 0, so the height field's zero line is the outline.
// The normal is the negated central difference with step 0.6, scaled by relief. For example, a
// height rising 0.1 per unit in u with relief 9 gives nu = -0.9.
Surfel FromHeight(const HeightField& h, double u, double v, double relief, Rgb albedo) {
  Surfel s;
  double here = h(u, v);
  if (here <= 0) return s;
  s.covered = true;
  s.albedo = albedo;
  constexpr double e = 0.6;
  s.nu = -(h(u + e, v) - h(u - e, v)) / (2 * e) * relief;
  s.nv = -(h(u, v + e) - h(u, v - e)) / (2 * e) * relief;
  s.nz = 1;
  s.shine = 0.05;
  return s;
}

struct Greens {
  Rgb dark, mid, light;
};

// Leafy canopy: a dome broken into clumps of leaves.
Raster Canopy(int size, uint64_t seed, double radius, Greens g, Rgb key) {
  // The dome is 1.2 at the centre and 0 at the radius. The two noise terms, each centred by
  // subtracting 0.5, add up to about ±0.55 and ±0.125, so the outline frays in and out around the
  // radius.
  HeightField h = [=](double u, double v) {
    double d = std::sqrt(u * u + v * v) / radius;
    double clumps = FractalNoise(seed, u * 0.09 + 50, v * 0.09 + 50, 3);
    double leaves = ValueNoise(seed + 1, u * 0.5, v * 0.5);
    return (1 - d) * 1.2 + (clumps - 0.5) * 1.1 + (leaves - 0.5) * 0.25;
  };
  Shader shader = [=](double u, double v) {
    double tone = FractalNoise(seed + 2, u * 0.2, v * 0.2, 2);
    // Tone thresholds pick one of three flat greens, so the leaf clumps show as patches rather
    // than a gradient.
    Rgb albedo = tone < 0.4 ? g.dark : tone < 0.62 ? g.mid : g.light;
    return FromHeight(h, u, v, 9.0, albedo);
  };
  Raster r(size, size, key);
  RenderFlat(r, 0, 0, size, size, shader);
  return r;
}

// Palm crown: fronds radiating from the top of the trunk.
Raster Palm(int size, uint64_t seed, Rgb key) {
  // Frond angles and lengths come only from the seed, so the same seed always gives the same palm.
  Rng rng(seed);
  std::vector<double> angles, lengths;
  for (int i = 0; i < 8; ++i) {
    // Eight fronds spaced 45 degrees apart, each jittered by up to 0.25 rad, with lengths between
    // 36% and 48% of size.
    angles.push_back(i * 2 * kPi / 8 + rng.Range(-0.25, 0.25));
    lengths.push_back(size * rng.Range(0.36, 0.48));
  }
  Shader shader = [=](double u, double v) {
    Surfel s;
    double r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
    // Inside radius 4.5 is the trunk top, a brown disc whose normal tilts outward with distance
    // from the centre.
    if (r < 4.5) {
      s.covered = true;
      s.albedo = Rgb{110, 84, 50};
      s.nu = u * 0.2;
      s.nv = v * 0.2;
      return s;
    }
    for (size_t i = 0; i < angles.size(); ++i) {
      // std::remainder wraps the angle difference into [-pi, pi], so fronds near the ±pi seam
      // still match. The r * 0.012 term curves each frond as it goes out.
      double diff = std::remainder(a - angles[i] - r * 0.012, 2 * kPi);
      double t = r / lengths[i];
      if (t > 1) continue;
      // Width peaks at mid-frond through sin(pi t), and the |sin(r * 1.3)| factor ripples it into
      // leaflets.
      double width = (0.09 + 0.2 * std::sin(kPi * t)) * (0.75 + 0.25 * std::abs(std::sin(r * 1.3)));
      // The angular limit is divided by max(0.5, t * 1.8), so fronds taper toward the tip. The
      // first frond that matches wins, and the loop returns at once.
      if (std::abs(diff) < width / std::max(0.5, t * 1.8)) {
        s.covered = true;
        bool rib = std::abs(diff) < 0.025 / std::max(0.3, t);
        // The side with diff > 0 gets the lighter green, and a narrow midrib strip gets its own
        // colour.
        s.albedo = rib ? Rgb{150, 170, 70} : Mix(Rgb{40, 110, 40}, Rgb{90, 150, 56}, diff > 0 ? 0.8 : 0.2);
        s.nu = -std::sin(a) * diff * 6;
        s.nv = std::cos(a) * diff * 6;
        return s;
      }
    }
    return s;
  };
  Raster out(size, size, key);
  RenderFlat(out, 0, 0, size, size, shader);
  return out;
}

// Pine seen from above: a star of needle layers.
Raster Pine(int size, uint64_t seed, Rgb key) {
  double radius = size * 0.46;
  HeightField h = [=](double u, double v) {
    double r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
    // The radius is modulated by ±18% into nine points. The r * 0.15 term twists the points as
    // they go outward.
    double star = 0.82 + 0.18 * std::cos(a * 9 + r * 0.15);
    double needles = ValueNoise(seed, u * 0.7, v * 0.7);
    return (1 - r / (radius * star)) * 1.3 + (needles - 0.5) * 0.3;
  };
  Shader shader = [=](double u, double v) {
    double r = std::sqrt(u * u + v * v);
    // Needles darken linearly from the centre to the rim.
    Rgb albedo = Mix(Rgb{50, 90, 50}, Rgb{24, 56, 36}, r / radius);
    return FromHeight(h, u, v, 12.0, albedo);
  };
  Raster out(size, size, key);
  RenderFlat(out, 0, 0, size, size, shader);
  return out;
}

Raster Crate(int size, Rgb key) {
  // half = size / 2 - 2 leaves a 2 pixel margin. For size 30, half is 13.
  double half = size / 2.0 - 2;
  Shader shader = [=](double u, double v) {
    auto sd = [=](double a, double b) { return SdRoundBox(a, b, half, half, 1.5); };
    Surfel s = Bevelled(sd, u, v, 3.0, Rgb{166, 120, 70});
    if (!s.covered) return s;
    double inset = sd(u, v);
    // The outer 3.5 units form the frame. Inside, a dark plank seam runs every 6 units in v, plus
    // a diagonal brace along u = -v. The +100 keeps fmod's argument positive, since fmod keeps the
    // sign of its argument.
    if (inset > -3.5) {
      s.albedo = Rgb{128, 88, 50};  // frame
    } else {
      double plank = std::fmod(v + half + 100, 6.0);
      if (plank < 0.9) s.albedo = Rgb{96, 66, 38};
      if (std::abs(u + v) < 2.2) s.albedo = Rgb{140, 98, 56};  // diagonal brace
    }
    // The outline test comes last, so it overrides both the frame and the planks at the edge.
    if (inset > -0.8) s.albedo = Rgb{70, 48, 28};
    return s;
  };
  Raster out(size, size, key);
  RenderFlat(out, 0, 0, size, size, shader);
  return out;
}

// Two 30 pixel crates side by side at the bottom, then a 24 pixel crate blitted last so it lies on
// top of them. Key is passed to every Blit.
Raster CrateStack(Rgb key) {
  Raster out(60, 52, key);
  Raster big = Crate(30, key), small = Crate(24, key);
  out.Blit(big, 0, 20, &key);
  out.Blit(big, 26, 22, &key);
  out.Blit(small, 16, 2, &key);
  return out;
}

// With one lump the centre offsets are multiplied by 0, so the rock is centred with radii of 42%
// of w and h. With several lumps each centre is jittered by up to 18% of w and 15% of h, with
// radii of 26%. Each lump is a 9 corner polygon whose corner radii are scaled between 0.75 and 1.
Raster Rock(int w, int h, uint64_t seed, int lumps, Rgb key) {
  Rng rng(seed);
  struct Lump {
    std::vector<double> poly;
  };
  std::vector<Lump> all;
  for (int k = 0; k < lumps; ++k) {
    double cx = rng.Range(-w * 0.18, w * 0.18) * (lumps > 1), cy = rng.Range(-h * 0.15, h * 0.15) * (lumps > 1);
    double rx = w * (lumps > 1 ? 0.26 : 0.42), ry = h * (lumps > 1 ? 0.26 : 0.42);
    Lump l;
    int corners = 9;
    for (int i = 0; i < corners; ++i) {
      double a = i * 2 * kPi / corners, f = rng.Range(0.75, 1.0);
      l.poly.push_back(cx + std::cos(a) * rx * f);
      l.poly.push_back(cy + std::sin(a) * ry * f);
    }
    all.push_back(l);
  }
  Shader shader = [=](double u, double v) {
    Surfel best;
    for (const Lump& l : all) {
      // poly holds x, y pairs back to back, so the corner count is half its length.
      auto sd = [&](double a, double b) { return SdPolygon(a, b, l.poly.data(), static_cast<int>(l.poly.size() / 2)); };
      double grain = FractalNoise(seed, u * 0.3, v * 0.3, 2);
      Surfel s = Bevelled(sd, u, v, 7.0, Mix(Rgb{104, 100, 94}, Rgb{150, 144, 132}, grain));
      if (s.covered) {
        if (sd(u, v) > -0.8) s.albedo = Rgb{60, 58, 54};
        // Moss appears where a separate noise exceeds 0.86. This comes after the outline test, so
        // moss can also replace the dark rim.
        if (ValueNoise(seed + 3, u * 0.9, v * 0.9) > 0.86) s.albedo = Rgb{84, 100, 60};  // moss
        best = s;  // later lumps lie on top
      }
    }
    return best;
  };
  Raster out(w, h, key);
  RenderFlat(out, 0, 0, w, h, shader);
  return out;
}

Raster Ruin(Rgb key) {
  constexpr int kSize = 76;
  Shader shader = [](double u, double v) {
    auto wall = [](double a, double b) {
      // Two walls form an L: top is centred at (-4, -29) and side at (-29, -4). ends cuts both
      // walls off with a noisy edge beyond about u = 14 or v = 12, and the outer max intersects
      // the cut with the union of the walls.
      double top = SdRoundBox(a + 4, b + 29, 32, 6, 0.5);
      double side = SdRoundBox(a + 29, b + 4, 6, 30, 0.5);
      double broken = (FractalNoise(61, a * 0.25, b * 0.25, 2) - 0.5) * 6;
      double ends = std::max(a - 14 + broken, b - 12 + broken);  // broken off ends
      return std::max(std::min(top, side), ends);
    };
    Surfel s = Bevelled(wall, u, v, 2.0, Rgb{150, 112, 86});
    if (s.covered) {
      // Horizontal mortar lines fall every 4 units and vertical ones every 6. Every other course
      // is shifted by 3, so the bricks interlock. The +100 keeps fmod's argument positive.
      bool mortar = std::fmod(v + 100, 4.0) < 0.8 || std::fmod(u + 100 + (static_cast<int>((v + 100) / 4) % 2) * 3, 6.0) < 0.8;
      s.albedo = mortar ? Rgb{186, 176, 160} : Mix(Rgb{150, 90, 66}, Rgb{170, 120, 90}, FractalNoise(62, u * 0.4, v * 0.4, 1));
      if (wall(u, v) > -0.8) s.albedo = Rgb{84, 60, 48};
      return s;
    }
    // Rubble scattered in the corner the wall shelters.
    double rubble = FractalNoise(63, u * 0.22, v * 0.22, 2);
    // near is the distance from (-16, -16), inside the L. The rubble threshold rises by 0.009 per
    // unit, so rubble thins with distance and stops entirely at 36.
    double near = std::sqrt((u + 16) * (u + 16) + (v + 16) * (v + 16));
    if (rubble > 0.5 + near * 0.009 && near < 36) {
      s.covered = true;
      double chunk = ValueNoise(64, u * 0.7, v * 0.7);
      s.albedo = chunk > 0.55 ? Rgb{156, 100, 74} : Rgb{128, 122, 112};
      s.nu = (chunk - 0.5) * 1.5;
      s.nv = (ValueNoise(65, u * 0.7, v * 0.7) - 0.5) * 1.5;
      // The thin band just above the threshold is darkened, which outlines each rubble patch.
      if (rubble < 0.5 + near * 0.009 + 0.03) s.albedo = Shade(s.albedo, 0.6);
    }
    return s;
  };
  Raster out(kSize, kSize, key);
  RenderFlat(out, 0, 0, kSize, kSize, shader);
  return out;
}

Raster Barrels(Rgb key) {
  struct Barrel {
    double u, v;
    Rgb colour;
  };
  // Three barrels of radius 8.5. Each covered barrel replaces s, so barrels later in the list are
  // drawn over earlier ones.
  static const Barrel kBarrels[] = {{-8, -7, {40, 92, 150}}, {9, -6, {180, 60, 36}}, {0, 9, {40, 92, 150}}};
  Shader shader = [](double u, double v) {
    Surfel s;
    for (const Barrel& b : kBarrels) {
      auto sd = [&](double a, double c) { return SdCircle(a - b.u, c - b.v, 8.5); };
      Surfel t = Bevelled(sd, u, v, 2.5, b.colour);
      if (!t.covered) continue;
      // d is the depth inside the barrel. The lid rim is the ring at depth 2.8 ± 0.7, and depths
      // under 0.8 form the dark outer edge, tested last so it wins.
      double d = -sd(u, v);
      if (std::abs(d - 2.8) < 0.7) t.albedo = Shade(b.colour, 0.6);  // rim of the lid
      if (SdCircle(u - b.u - 3, v - b.v + 3, 1.3) < 0) t.albedo = Rgb{50, 50, 50};  // bung
      if (d < 0.8) t.albedo = Shade(b.colour, 0.45);
      t.shine = 0.6;
      s = t;
    }
    return s;
  };
  Raster out(40, 40, key);
  RenderFlat(out, 0, 0, 40, 40, shader);
  return out;
}

Raster Sandbags(Rgb key) {
  constexpr int kW = 92, kH = 44;
  Shader shader = [](double u, double v) {
    Surfel s;
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 6; ++i) {
        // Two rows of six bags along an elliptical arc, with a from -0.75 to 0.65 in steps of
        // 0.28. The second row is shifted half a bag along the arc and 8 units down. For example,
        // a = 0 puts a bag at (0, -12).
        double a = -0.75 + (i + row * 0.5) * 0.28;
        double cu = std::sin(a) * 48, cv = 48 - std::cos(a) * 60 + row * 8;
        auto sd = [&](double x, double y) {
          double ca = std::cos(a), sa = std::sin(a);
          // Each point is rotated into the bag's own frame, so every 15 x 9 bag lies along the
          // arc.
          double lu = (x - cu) * ca + (y - cv) * sa, lv = -(x - cu) * sa + (y - cv) * ca;
          return SdRoundBox(lu, lv, 7.5, 4.5, 3.5);
        };
        Surfel t = Bevelled(sd, u, v, 3.5, row == 0 ? Rgb{176, 156, 112} : Rgb{160, 140, 100});
        if (!t.covered) continue;
        if (sd(u, v) > -0.8) t.albedo = Rgb{100, 86, 60};
        t.shine = 0.05;
        s = t;
      }
    return s;
  };
  Raster out(kW, kH, key);
  RenderFlat(out, 0, 0, kW, kH, shader);
  return out;
}

// A burnt-out tank: the Enforcer's shape, charred and rusted.
Raster Wreck(Rgb key) {
  const TankDesign& design = FindTankDesign("Enforcer");
  Raster out(64, 64, key);
  // The hull is painted first and the turret over it, both as the Enforcer's own designs.
  RenderTurned(out, 0, 0, 64, design.hull, 40);
  RenderTurned(out, 0, 0, 64, design.turret, 100);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Rgb c = out.Get(x, y);
      if (c == key) continue;
      // Each non-key pixel is recoloured by its luminance into a charred grey. Where the rust
      // noise exceeds 0.6 it is blended toward rust with weight (rust - 0.6) * 2.2, for example
      // 0.88 at a noise of 1.0.
      double lum = (c.r * 0.3 + c.g * 0.55 + c.b * 0.15) / 255.0;
      double rust = FractalNoise(81, x * 0.15, y * 0.15, 2);
      Rgb burnt = Mix(Rgb{38, 34, 32}, Rgb{120, 110, 100}, lum * 1.2);
      if (rust > 0.6) burnt = Mix(burnt, Rgb{130, 66, 34}, (rust - 0.6) * 2.2);
      out.Set(x, y, burnt);
    }
  return out;
}

Raster CamoNet(Rgb key) {
  constexpr int kW = 84, kH = 64;
  Shader shader = [](double u, double v) {
    Surfel s;
    // A rounded rectangle whose edge is pushed in and out by up to 5 units of noise, giving a
    // ragged border.
    double edge = SdRoundBox(u, v, 38, 27, 10) + (FractalNoise(91, u * 0.1, v * 0.1, 2) - 0.5) * 10;
    if (edge > 0) return s;
    // mesh is the distance to diagonal strings 5 units apart. Points away from the strings, inside
    // low patch areas, are left uncovered as holes.
    double mesh = std::min(std::abs(std::remainder(u + v, 5.0)), std::abs(std::remainder(u - v, 5.0)));
    double patch = FractalNoise(92, u * 0.08, v * 0.08, 2);
    if (mesh > 0.7 && patch < 0.38) return s;  // holes in the net
    s.covered = true;
    s.albedo = patch < 0.5 ? Rgb{74, 86, 50} : patch < 0.62 ? Rgb{110, 96, 64} : Rgb{52, 64, 40};
    double sag = std::sin(u * 0.12) * std::sin(v * 0.15);
    // Normals follow the slope of sin(u * 0.12) * sin(v * 0.15), so the net appears to sag between
    // its supports.
    s.nu = std::cos(u * 0.12) * std::sin(v * 0.15) * 0.6;
    s.nv = std::sin(u * 0.12) * std::cos(v * 0.15) * 0.6 + sag * 0.1;
    return s;
  };
  Raster out(kW, kH, key);
  RenderFlat(out, 0, 0, kW, kH, shader);
  return out;
}

Raster Hedge(Rgb key) {
  constexpr int kW = 100, kH = 32;
  HeightField h = [](double u, double v) {
    // The height is 1 along the centre line and falls to 0 at |v| = 12. Beyond |u| = 40 it also
    // falls off over 8 units, rounding the hedge's ends.
    double body = 1 - std::abs(v) / 12.0 - std::max(0.0, std::abs(u) - 40) / 8.0;
    return body + (FractalNoise(95, u * 0.18, v * 0.18, 3) - 0.5) * 0.9;
  };
  Shader shader = [=](double u, double v) {
    double tone = ValueNoise(96, u * 0.35, v * 0.35);
    Surfel s = FromHeight(h, u, v, 8.0, tone > 0.55 ? Rgb{70, 130, 52} : Rgb{46, 96, 40});
    if (s.covered && ValueNoise(97, u * 0.8, v * 0.8) > 0.9) s.albedo = Rgb{210, 80, 120};  // blossoms
    return s;
  };
  Raster out(kW, kH, key);
  RenderFlat(out, 0, 0, kW, kH, shader);
  return out;
}

}  // namespace

// The seeds are fixed numbers, so every run paints the same scenery. C1 to C10 and busch use the
// white key and FL_1 to FL_6 fuchsia, matching their table entries.
void PaintSceneryImages(ImageBook& book) {
  const Greens oak{{36, 78, 34}, {56, 110, 44}, {92, 146, 60}};
  const Greens birch{{60, 100, 40}, {96, 140, 54}, {140, 176, 80}};
  const Greens autumn{{120, 60, 30}, {176, 104, 40}, {214, 160, 60}};
  book["C1"] = Canopy(84, 11, 31, oak, kWhite);
  book["C2"] = Pine(60, 12, kWhite);
  book["C3"] = Crate(30, kWhite);
  book["C4"] = CrateStack(kWhite);
  book["C5"] = Rock(40, 34, 15, 1, kWhite);
  book["C6"] = Rock(68, 54, 16, 3, kWhite);
  book["C7"] = Ruin(kWhite);
  book["C8"] = Barrels(kWhite);
  book["C9"] = Sandbags(kWhite);
  book["C10"] = Wreck(kWhite);
  book["busch"] = Canopy(40, 21, 14, birch, kWhite);
  book["FL_1"] = Canopy(104, 31, 39, oak, kFuchsia);
  book["FL_2"] = Canopy(52, 32, 19, autumn, kFuchsia);
  book["FL_3"] = Palm(76, 33, kFuchsia);
  book["FL_4"] = Pine(56, 34, kFuchsia);
  book["FL_5"] = CamoNet(kFuchsia);
  book["FL_6"] = Hedge(kFuchsia);
}

}  // namespace vantorix::content
