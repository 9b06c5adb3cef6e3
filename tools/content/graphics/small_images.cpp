// Projectiles, collision shapes and the placeholders the levels replace.

#include "image_book.h"
#include "key_colour.h"
#include "random.h"
#include "shading.h"
#include "sheet.h"

#include <cmath>
#include <utility>

namespace vantorix::content {

namespace {

Surfel Sphere(double u, double v, double radius, Rgb albedo) {
  Surfel s;
  double d2 = u * u + v * v;
  if (d2 > radius * radius) return s;
  s.covered = true;
  s.albedo = albedo;
  s.nu = u / radius;
  s.nv = v / radius;
  s.nz = std::sqrt(std::max(0.05, 1 - d2 / (radius * radius)));
  s.shine = 0.8;
  return s;
}

Raster Single(int w, int h, Rgb key, const Shader& shader) {
  Raster r(w, h, key);
  RenderFlat(r, 0, 0, w, h, shader);
  return r;
}

Surfel RocketShape(double u, double v) {
  Surfel s;
  // Fins at the tail.
  if (v < -4 && v > -9 && std::abs(u) < 4.5 - (v + 9) * 0.5) {
    s.covered = true;
    s.albedo = Rgb{226, 238, 255};
    s.glow = 0.6;
    s.nu = u > 0 ? 0.3 : -0.3;
    return s;
  }
  if (std::abs(u) > 1.9 || v < -9 || v > 9) {
    if (v >= 9 && v < 12 && std::abs(u) < 1.9 * (12 - v) / 3) {  // warhead
      s.covered = true;
      s.albedo = Rgb{214, 44, 34};
      s.nu = u / 1.9;
      s.nv = 0.6;
      s.shine = 0.6;
    }
    return s;
  }
  s.covered = true;
  // A cool white, unlike the warm pale stone of the levels.
  s.albedo = std::abs(v - 3) < 0.8 ? Rgb{255, 200, 40} : Rgb{226, 238, 255};
  s.nu = u / 1.9 * 0.5;
  s.glow = 0.6;  // stays white whichever way the rocket turns
  s.shine = 0.6;
  if (v < -8) s.albedo = Rgb{60, 60, 64};  // nozzle
  return s;
}

// The white body and red nose with a dark line around the whole rocket,
// so it shows on light ground as well as dark.
Surfel OutlinedRocket(double u, double v) {
  Surfel s = RocketShape(u, v);
  if (!s.covered) return s;
  for (auto [du, dv] : {std::pair{0.9, 0.0}, std::pair{-0.9, 0.0}, std::pair{0.0, 0.9}, std::pair{0.0, -0.9}}) {
    if (!RocketShape(u + du, v + dv).covered) {
      s.albedo = Rgb{26, 26, 32};
      s.glow = 1;
      break;
    }
  }
  return s;
}

Raster Rockets() {
  return MakeSheet(32, 32, 32, 8, kFuchsia, [](Raster& r, int left, int top, int p) {
    RenderTurned(r, left, top, 32, OutlinedRocket, p * 8.0);
  });
}

Raster Collision(bool round) {
  Raster r(32, 32, kFuchsia);
  Shader shape = [round](double u, double v) {
    Surfel s;
    s.covered = round ? SdCircle(u, v, 14) <= 0 : SdRoundBox(u, v, 14, 14, 5) <= 0;
    s.albedo = Rgb{72, 76, 80};
    s.glow = 1;
    return s;
  };
  RenderFlat(r, 0, 0, 32, 32, shape);
  return r;
}

Raster GroundPlaceholder() {
  Raster r(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double n = FractalNoise(7, x * 0.12, y * 0.12, 3);
      r.Set(x, y, Mix(Rgb{70, 96, 44}, Rgb{120, 132, 70}, n));
    }
  return r;
}

}  // namespace

void PaintSmallImages(ImageBook& book) {
  // Shots must be seen on every ground: a bright core shows on dark
  // ground, the dark rim on light ground.
  book["shot"] = Single(4, 4, kBlack, [](double u, double v) {
    Surfel s = Sphere(u, v, 2.0, std::hypot(u, v) < 1.2 ? Rgb{255, 255, 232} : Rgb{36, 16, 4});
    s.glow = 1;
    return s;
  });
  // A warm, dark ember-red shell with a bright ring: unlike any ground.
  book["granate"] = Single(8, 8, kBlack, [](double u, double v) {
    Surfel s = Sphere(u, v, 3.8, Rgb{76, 14, 6});
    s.shine = 0.2;
    if (std::hypot(u, v) > 2.9) {
      s.albedo = Rgb{255, 248, 222};
      s.glow = 1;
    }
    return s;
  });
  book["Ball"] = Single(16, 16, kFuchsia, [](double u, double v) { return Sphere(u, v, 7.6, Rgb{150, 156, 166}); });
  book["rocket"] = Rockets();
  book["coli3"] = Collision(false);
  book["coli2"] = Collision(true);
  book["bg"] = GroundPlaceholder();
  book["bgcoli"] = Raster(64, 64, kWhite);
}

}  // namespace vantorix::content
