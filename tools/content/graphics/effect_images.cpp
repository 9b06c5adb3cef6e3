// Explosions, flames and sparks.  Every animation is a function of its
// progress t in [0, 1) and a fixed seed, drawn once per pattern.

#include "fire.h"
#include "image_book.h"
#include "key_colour.h"
#include "random.h"
#include "sheet.h"

#include <algorithm>
#include <cmath>

namespace vantorix::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct BlastStyle {
  uint64_t seed;
  double start_radius;  // fraction of half the pattern size
  double end_radius;
  int sparks;           // bright debris streaks in the first half
  bool shock_ring;
};

// One pattern of a fireball that swells, cools into a smoke ball, and
// the smoke then shrinks and darkens away.  The renderer has no alpha, so
// every shape is solid with a clean edge: no dithered ring, no speckles.
void PaintBlast(Raster& sheet, int left, int top, int size, double t, const BlastStyle& style) {
  double half = size / 2.0;
  double grow = 1 - std::pow(1 - std::min(1.0, t * 1.6), 3);
  double shrink = t > 0.5 ? 1 - 0.6 * std::pow((t - 0.5) * 2, 1.5) : 1.0;
  double radius = half * (style.start_radius + (style.end_radius - style.start_radius) * grow) * shrink;
  double darken = t > 0.5 ? 1 - 0.5 * (t - 0.5) * 2 : 1.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = x + 0.5 - half, dy = y + 0.5 - half;
      double d = std::sqrt(dx * dx + dy * dy);
      // Coarse noise for the outline keeps the edge in smooth lobes.
      double lobe = FractalNoise(style.seed, x * 0.05 + t * 1.5, y * 0.05 - t * 1.8, 2);
      double edge = std::min(radius * (0.78 + 0.4 * lobe), half - 2.0);
      if (d > edge) continue;
      double n = FractalNoise(style.seed + 9, x * 0.075 + t * 2.0, y * 0.075 - t * 2.5, 3);
      double inner = 1 - d / edge;
      double heat = inner * (1.4 - 1.7 * t) + (n - 0.5) * 0.6 + 0.12 - 0.25 * t;
      Rgb c = heat > 0.22 ? FireColour((heat - 0.22) / 0.95)
                          : Shade(SmokeColour(0.25 + n * 0.6 + inner * 0.2), darken);
      sheet.Set(left + x, top + y, c);
    }
  if (style.shock_ring && t < 0.5) {
    // A thin solid ring of pressure that runs out and fades to dust colour.
    double ring = half * (0.3 + 1.3 * t);
    Rgb c = Mix(Rgb{255, 236, 180}, Rgb{150, 120, 90}, t * 2);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        double dx = x + 0.5 - half, dy = y + 0.5 - half;
        double d = std::sqrt(dx * dx + dy * dy);
        if (std::abs(d - ring) < 1.3 && d < half - 2) sheet.Set(left + x, top + y, c);
      }
  }
  if (t < 0.55) {
    Rng rng(style.seed * 31 + 5);
    for (int i = 0; i < style.sparks; ++i) {
      double angle = rng.Range(0, 2 * kPi), speed = rng.Range(0.55, 1.0);
      double r1 = (half - 2.5) * speed * std::min(1.0, 0.25 + t * 1.8), r0 = r1 * 0.75;
      double ux = std::cos(angle), uy = std::sin(angle);
      sheet.DrawThickLine(left + half + ux * r0, top + half + uy * r0, left + half + ux * r1, top + half + uy * r1, 2.0,
                          FireColour(1.0 - t));
    }
  }
}

Raster Blast(int size, int count, int columns, const BlastStyle& style) {
  return MakeSheet(size, size, count, columns, kBlack, [&](Raster& sheet, int left, int top, int i) {
    PaintBlast(sheet, left, top, size, i / static_cast<double>(count), style);
  });
}

// A rocket's exhaust puff: a hot flash that swells into smoke, which then
// shrinks and darkens instead of thinning into speckles.
Raster RocketFlame() {
  constexpr int kSize = 52, kCount = 10;
  return MakeSheet(kSize, kSize, kCount, 5, kFuchsia, [&](Raster& sheet, int left, int top, int i) {
    double t = i / static_cast<double>(kCount);
    double radius = t < 0.5 ? 5 + 15 * std::sqrt(t * 2) * 0.75 : 16.25 * (1 - 0.65 * (t - 0.5) * 2);
    double darken = 1 - 0.45 * t;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0;
        double d = std::sqrt(dx * dx + dy * dy);
        double lobe = FractalNoise(900, x * 0.08 + t, y * 0.08, 2);
        if (d > radius * (0.8 + 0.4 * lobe)) continue;
        double n = FractalNoise(900 + static_cast<uint64_t>(i), x * 0.16, y * 0.16, 2);
        double inner = 1 - d / radius;
        double heat = inner * (1.2 - 1.8 * t) + (n - 0.5) * 0.3;
        Rgb c = heat > 0.2 ? FireColour(heat) : Shade(SmokeColour(0.35 + inner * 0.4 + n * 0.3), darken);
        sheet.Set(left + x, top + y, c);
      }
  });
}

// A bullet's burst: a small star of sparks.
Raster GunSparks() {
  constexpr int kSize = 13, kCount = 6;
  return MakeSheet(kSize, kSize, kCount, kCount, kFuchsia, [&](Raster& sheet, int left, int top, int i) {
    double t = i / static_cast<double>(kCount);
    double c = kSize / 2.0;
    Rng rng(300 + static_cast<uint64_t>(i));
    double reach = 2.5 + 4.0 * std::sin(kPi * std::min(1.0, t * 1.3 + 0.15));
    for (int ray = 0; ray < 6; ++ray) {
      double a = ray * kPi / 3 + rng.Range(-0.3, 0.3);
      double r = reach * rng.Range(0.7, 1.0);
      r = std::min(r, c - 1.2);  // the thick ray stays inside its pattern
      sheet.DrawThickLine(left + c, top + c, left + c + std::cos(a) * r, top + c + std::sin(a) * r, 1.8,
                          FireColour(0.9 - t * 0.6));
    }
    if (t < 0.6) sheet.FillCircle(left + c, top + c, 2.2 - t * 2, FireColour(1.0));
  });
}

// Flamethrower blobs: every pattern a different tongue of fire.
Raster FlameBlobs() {
  constexpr int kSize = 24, kCount = 17;
  return MakeSheet(kSize, kSize, kCount, kCount, kBlack, [&](Raster& sheet, int left, int top, int i) {
    uint64_t seed = 500 + static_cast<uint64_t>(i) * 13;
    Rng rng(seed);
    double ox = rng.Range(-1.5, 1.5), oy = rng.Range(-1.5, 1.5), radius = rng.Range(8.0, 10.5);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        double dx = x + 0.5 - kSize / 2.0 - ox, dy = y + 0.5 - kSize / 2.0 - oy;
        double d = std::sqrt(dx * dx + dy * dy);
        double n = FractalNoise(seed, x * 0.2, y * 0.2, 3);
        double edge = radius * (0.7 + 0.45 * FractalNoise(seed, x * 0.1, y * 0.1, 2));
        if (d > edge) continue;
        // A dark ember skin round a white-hot core: the blob shows on
        // light ground by its rim and on dark ground by its middle.
        Rgb c = edge - d < 1.4 ? Rgb{104, 24, 10} : FireColour(0.56 + (1 - d / edge) * 0.9 + (n - 0.5) * 0.25);
        sheet.Set(left + x, top + y, c);
      }
  });
}

// A fire burning on the ground; the loop joins up seamlessly.
Raster GroundFire() {
  constexpr int kSize = 25, kCount = 12;
  return MakeSheet(kSize, kSize, kCount, kCount, kBlack, [&](Raster& sheet, int left, int top, int i) {
    double t = i / static_cast<double>(kCount);
    constexpr double kLoop = 6.0;  // noise units scrolled per loop
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        double fx = x * 0.22, fy = y * 0.22;
        double a = FractalNoise(700, fx, fy + t * kLoop, 3);
        double b = FractalNoise(700, fx, fy + (t - 1) * kLoop, 3);
        double n = a * (1 - t) + b * t;
        double up = (kSize - 1 - y) / static_cast<double>(kSize);  // 0 at the bottom
        double across = std::abs(x + 0.5 - kSize / 2.0) / (kSize / 2.0);
        double heat = n * 1.5 - up * 1.05 - across * across * 1.5 + 0.25 - std::max(0, y - (kSize - 4)) * 0.25;
        if (heat < 0.18) continue;
        sheet.Set(left + x, top + y, FireColour(heat));
      }
  });
}

}  // namespace

void PaintEffectImages(ImageBook& book) {
  book["explode3"] = Blast(140, 25, 5, BlastStyle{31, 0.16, 0.8, 18, false});
  book["bigexplode"] = Blast(100, 15, 5, BlastStyle{47, 0.25, 0.95, 10, true});
  book["explode"] = Blast(100, 12, 4, BlastStyle{59, 0.2, 0.9, 12, false});
  book["rocketflame"] = RocketFlame();
  book["mgunexplode"] = GunSparks();
  book["flame"] = FlameBlobs();
  book["flamme"] = GroundFire();
}

}  // namespace vantorix::content
