#include "tank_images.h"

#include "image_book.h"
#include "key_colour.h"
#include "sheet.h"
#include "tank_designs.h"

#include <string>

namespace vantorix::content {

Raster TankSheet(const Shader& shader) {
  return MakeSheet(kTankCell, kTankCell, kTankPatterns, 8, kFuchsia, [&](Raster& sheet, int left, int top, int p) {
    RenderTurned(sheet, left, top, kTankCell, shader, p * 4.0);
  });
}

namespace {

// TTank::DrawTank draws both shadow sheets 3 pixels right and 5 down of the
// tank.  Walls cast their shadows straight down-right (level_painter.cpp),
// so each sheet carries the rest of the way to the diagonal; the turret
// stands higher and throws its shadow a little further.
constexpr PointF kHullShadowShift{3, 1};
constexpr PointF kTurretShadowShift{4, 2};

}  // namespace

// The engine draws without alpha: a shadow is one solid dark tone with a
// clean edge.
Raster ShadowSheet(const Shader& shader, PointF shift) {
  return MakeSheet(kTankCell, kTankCell, kTankPatterns, 8, kBlack, [&](Raster& sheet, int left, int top, int p) {
    for (int y = 0; y < kTankCell; ++y)
      for (int x = 0; x < kTankCell; ++x) {
        double dx = x + 0.5 - kTankCell / 2.0 - shift.x, dy = y + 0.5 - kTankCell / 2.0 - shift.y;
        if (Coverage(shader, p * 4.0, dx, dy) >= 0.5) sheet.Set(left + x, top + y, Rgb{34, 36, 34});
      }
  });
}

void PaintTankImages(ImageBook& book) {
  const TankDesign& enforcer = FindTankDesign("Enforcer");
  const TankDesign& pirate = FindTankDesign("Pirate");
  // The default look until a tank archive is loaded into a slot.
  Raster hull = TankSheet(enforcer.hull);
  Raster turret = TankSheet(enforcer.turret);
  for (int i = 1; i <= 12; ++i) {
    book["TP" + std::to_string(i)] = hull;
    book["UP" + std::to_string(i)] = turret;
  }
  book["TShadow_Enforcer"] = ShadowSheet(enforcer.hull, kHullShadowShift);
  book["UShadow_Enforcer"] = ShadowSheet(enforcer.turret, kTurretShadowShift);
  book["TShadow_Pirate"] = ShadowSheet(pirate.hull, kHullShadowShift);
  book["UShadow_Pirate"] = ShadowSheet(pirate.turret, kTurretShadowShift);
}

}  // namespace vantorix::content
