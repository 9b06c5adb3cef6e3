#pragma once
// The local player's tank.  It lives for the whole run (every match places
// it anew), reads the held inputs, turns, drives, fires the selected weapon,
// keeps inside the level, backs out of walls and other tanks, reports its
// position and moves the camera.  The turret follows the mouse.

#include "combat/tank.h"

namespace vantorix {

// Thousandths of a pixel per millisecond.
inline constexpr uint32_t kMaxForwardSpeed = 200;
inline constexpr uint32_t kSpeedAfterUpRelease = 50;
inline constexpr double kBackwardSpeed = 0.1;  // px per ms
inline constexpr double kTurnRate = 0.2;       // direction units per ms
// Reload times of the weapons, in milliseconds.
inline constexpr int kGunReloadMs = 50;
inline constexpr int kGrenadeReloadMs = 400;
inline constexpr int kRocketReloadMs = 400;
inline constexpr int kMineReloadMs = 200;
// Position reports go out at most this often.
inline constexpr uint32_t kPositionSendMs = 33;
// Where sprites wait that must be neither seen nor met.
inline constexpr double kParkedPosition = -50000;

class TPlayerSprite : public TTank {
 public:
  using TTank::TTank;
  TankKind Kind() const override { return TankKind::Local; }

  // Places the tank for a new life at the level's next start position.
  void SpawnTank();

  void HandleCollision(TSprite& other, bool& done) override;
  void Render() override;
  void Advance(int moveCount) override;

  // The direction from the screen centre to the pointer; keeps the turret
  // as it is on the axes through the centre.
  void AimTurret(int px, int py, int screenWidth, int screenHeight);

 private:
  void KeepInsideLevel();
  void Turn(bool left, bool right, int moveCount);
  void FireSelectedWeapon();
  void Drive(bool forward, bool backward, int moveCount);
  void ReportPosition();
  void CentreCamera();
  // Explosion, elimination notice and credit to the killer.
  void DeathSequence();
};

}  // namespace vantorix
