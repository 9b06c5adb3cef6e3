/*
 * Gives a tank its look from a packed descriptor, puts it at the level's next start, adds pickup
 * gains, cuts supplies back to their limits and draws it. AddPickupGain may leave values above the
 * limits, and ApplyLimits is what cuts them back. DrawTank uses the image and type that
 * SetTankDescriptor unpacked.
 */
#include "combat/tank.h"

#include <algorithm>

#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {

void TTank::SetTankDescriptor(uint32_t descriptor) {
  TankImage = TankImageOf(descriptor);
  TankType = TankTypeOf(descriptor);
  ListColor = ListColorOf(descriptor);
}

void TTank::PlaceAtNextStart() {
  // Starts from the current place, so a failed lookup leaves the tank where it is.
  double x = X, y = Y, angle = HullAngle;
  try {
    Form.NextStartPosition(x, y, angle);
  } catch (const std::exception& error) {
    Form.WriteLog(std::string("ERROR -> Start position: ") + error.what());
  }
  X = x;
  Y = y;
  HullAngle = TurretAngle = angle;
}

std::string TTank::AddPickupGain(int kind) {
  switch (kind) {
    case kImgRepair: Health += 42; return "health";
    case kImgGGranate: GrenadeAmmo += 5; return "grenades";
    case kImgGRocket: RocketAmmo += 2; return "rocket";
    case kImgGMine: MineAmmo += 3; return "mines";
    case kImgGFlame: FlameAmmo += 50; return "flamethrower";
    case kImgGMegaHealth: Health += 200; return "";
    default: return "";
  }
}

void TTank::ApplyLimits() {
  GrenadeAmmo = std::min<uint16_t>(GrenadeAmmo, kMaxGrenadeAmmo);
  RocketAmmo = std::min<uint16_t>(RocketAmmo, kMaxRocketAmmo);
  MineAmmo = std::min<uint16_t>(MineAmmo, kMaxMineAmmo);
  FlameAmmo = std::min<uint16_t>(FlameAmmo, kMaxFlameAmmo);
  Health = std::min(Health, kMaxHealth);
}

void TTank::DrawTank() const {
  SpriteEngine* engine = Engine();
  if (!engine) return;
  // The view offset plus the world position, less half the size, gives the top-left corner: X 100,
  // ViewX -40 and Width 64 give 28.
  const int left = TruncatePosition(engine->ViewX + X) - Width / 2;
  const int top = TruncatePosition(engine->ViewY + Y) - Height / 2;
  // Each pattern covers four angle units, so an angle of 37.5 picks pattern 9.
  const int hullPattern = static_cast<int>(HullAngle / 4);
  const int turretPattern = static_cast<int>(TurretAngle / 4);
  // Only these two types get a shadow, drawn first so the hull covers it.
  if (TankType == ttEnforcer) {
    engine->DrawImage(kImgTShadowEnforcer, hullPattern, left + 3, top + 5);
    engine->DrawImage(kImgUShadowEnforcer, turretPattern, left + 3, top + 5);
  } else if (TankType == ttPirate) {
    engine->DrawImage(kImgTShadowPirate, hullPattern, left + 3, top + 5);
    engine->DrawImage(kImgUShadowPirate, turretPattern, left + 3, top + 5);
  }
  engine->DrawImage(TankImage, hullPattern, left, top);
  engine->DrawImage(TankImage + kTurretImageOffset, turretPattern, left, top);
}

}  // namespace vantorix
