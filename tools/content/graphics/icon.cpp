#include "icon.h"

#include "key_colour.h"
#include "shading.h"
#include "tank_designs.h"

#include <algorithm>

namespace vantorix::content {
namespace {

constexpr Rgb kPlate{28, 36, 26};
constexpr Rgb kFrame{0, 170, 0};
constexpr Rgb kShadow{12, 15, 11};
// Up and to the right: a tank on the move rather than one parked.
constexpr double kDirection = 160;
// The tank's drawing runs from the tracks' rear (v = -22.5) to the muzzle
// (v = 28); centring on the middle of that keeps it in the plate.
constexpr double kMiddleV = 2.75;
// Tank pixels per icon pixel at size 64; the rest scales with the size.
constexpr double kScaleAt64 = 0.9;

void FillRoundSquare(Raster& r, int inset, double radius, Rgb c) {
  const int size = r.Width();
  const int far = size - inset;
  const int round = static_cast<int>(radius);
  r.FillRect(inset + round, inset, far - inset - 2 * round, far - inset, c);
  r.FillRect(inset, inset + round, far - inset, far - inset - 2 * round, c);
  for (const double cx : {inset + radius, far - radius})
    for (const double cy : {inset + radius, far - radius}) r.FillCircle(cx, cy, radius, c);
}

}  // namespace

Raster PaintIcon(int size) {
  Raster icon(size, size, kFuchsia);
  const int frame = std::max(1, size / 32);
  const double corner = size / 6.0;
  FillRoundSquare(icon, 0, corner, kFrame);
  FillRoundSquare(icon, frame, corner - frame, kPlate);

  const TankDesign& tank = FindTankDesign("Enforcer");
  const double scale = kScaleAt64 * size / 64.0;
  const Shader whole = [&](double u, double v) {
    const double tu = u / scale, tv = v / scale + kMiddleV;
    const Surfel turret = tank.turret(tu, tv);
    return turret.covered ? turret : tank.hull(tu, tv);
  };
  // The shadow falls to the bottom right, away from the game's light.
  const Shader shadow = [&](double u, double v) {
    Surfel s = whole(u, v);
    s.albedo = kShadow;
    s.glow = 1;
    return s;
  };
  const int offset = std::max(1, size / 24);
  Raster shade(size, size, kFuchsia);
  RenderTurned(shade, offset, offset, size, shadow, kDirection);
  // Only on the plate: the shadow must not spill into the clear corners.
  for (int y = frame; y < size - frame; ++y)
    for (int x = frame; x < size - frame; ++x)
      if (shade.Get(x, y) == kShadow && icon.Get(x, y) == kPlate) icon.Set(x, y, kShadow);
  RenderTurned(icon, 0, 0, size, whole, kDirection);
  return icon;
}

}  // namespace vantorix::content
