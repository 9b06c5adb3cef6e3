#include "tank_images.h"

#include "image_book.h"
#include "key_colour.h"
#include "sheet.h"
#include "tank_designs.h"

#include <string>
#include <vector>

namespace vantorix::content {

Raster TankSheet(const Shader& shader) {
  return MakeSheet(kTankCell, kTankCell, kTankPatterns, 8, kFuchsia, [&](Raster& sheet, int left, int top, int p) {
    RenderTurned(sheet, left, top, kTankCell, shader, p * 4.0);
  });
}

Raster ShadowSheet(const Shader& shader) {
  // The engine draws without alpha, so softness comes from a dithered rim
  // around a solid core.
  return MakeSheet(kTankCell, kTankCell, kTankPatterns, 8, kBlack, [&](Raster& sheet, int left, int top, int p) {
    std::vector<double> cover(static_cast<size_t>(kTankCell) * kTankCell);
    for (int y = 0; y < kTankCell; ++y)
      for (int x = 0; x < kTankCell; ++x)
        cover[static_cast<size_t>(y) * kTankCell + x] =
            Coverage(shader, p * 4.0, x + 0.5 - kTankCell / 2.0, y + 0.5 - kTankCell / 2.0);
    auto at = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= kTankCell || y >= kTankCell) return 0.0;
      return cover[static_cast<size_t>(y) * kTankCell + x];
    };
    for (int y = 0; y < kTankCell; ++y)
      for (int x = 0; x < kTankCell; ++x) {
        double around = at(x - 2, y) + at(x + 2, y) + at(x, y - 2) + at(x, y + 2);
        double soft = (at(x, y) * 2 + around) / 6.0;
        if (soft > 0.7) {
          sheet.Set(left + x, top + y, Rgb{30, 32, 30});
        } else if (soft > 0.15 && (x + y) % 2 == 0) {
          sheet.Set(left + x, top + y, Rgb{44, 46, 44});
        }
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
  book["TShadow_Enforcer"] = ShadowSheet(enforcer.hull);
  book["UShadow_Enforcer"] = ShadowSheet(enforcer.turret);
  book["TShadow_Pirate"] = ShadowSheet(pirate.hull);
  book["UShadow_Pirate"] = ShadowSheet(pirate.turret);
}

}  // namespace vantorix::content
