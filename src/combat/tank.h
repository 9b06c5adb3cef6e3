#pragma once
// What every tank in a match has in common: the local player's tank, the
// computer tanks and the tanks of remote players keep the same fields under
// the same names, so frags, kill credit, the player list and collisions can
// treat them alike.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sprite_engine.h"
#include "resources/tank_descriptor.h"

namespace vantorix {

class TForm1;
class TExplode;

// Upper limits of a tank's supplies; larger values are cut down at the
// start of the tank's next move.
inline constexpr int kMaxHealth = 300;
inline constexpr int kMaxGrenadeAmmo = 20;
inline constexpr int kMaxRocketAmmo = 15;
inline constexpr int kMaxMineAmmo = 10;
inline constexpr int kMaxFlameAmmo = 400;
// The collision box of every tank; its images are 64 x 64 centred on it.
inline constexpr int kTankBoxSize = 32;

enum class TankKind { Local, Computer, Remote };

class TTank : public TImageSprite {
 public:
  explicit TTank(TForm1& form) : Form(form) {}
  virtual TankKind Kind() const = 0;

  TForm1& Form;

  int32_t SpreeCount = 0;
  // Thousandths of a pixel per millisecond.
  uint32_t Speed = 0;
  uint32_t PlayerId = 0;
  uint16_t FlameAmmo = 0;
  uint16_t MineAmmo = 0;
  uint16_t GrenadeAmmo = 0;
  uint16_t RocketAmmo = 0;
  int32_t RocketTimer = 0;
  int32_t GunTimer = 0;
  int32_t GrenadeTimer = 0;
  int32_t MineTimer = 0;
  uint16_t TankImage = 0;
  uint8_t TankType = 0;
  uint8_t ListColor = 0;
  // Shared with the engine, so Finished stays readable after the purge.
  std::shared_ptr<TExplode> DeathExplosion;
  bool StatusChanged = false;
  bool ExplosionStarted = false;
  bool Dying = false;
  double PrevX = 0;
  double PrevY = 0;
  double TurretAngle = 0;
  double HullAngle = 0;
  int32_t Frags = 0;
  int32_t Health = 0;
  std::string KillerName;
  std::string PlayerName;
  uint32_t LastHitBy = 0;

  uint32_t TankDescriptor() const { return PackTankDescriptor(TankImage, TankType, ListColor); }
  void SetTankDescriptor(uint32_t descriptor);

  // Puts the tank at the level's next start position, hull and turret
  // pointing its way.  A broken start position line must not stop a tank
  // from living again: it is logged, the tank stays where it is, and the
  // next spawn takes the next line.
  void PlaceAtNextStart();
  // Adds what a pickup of this kind gives; values above the limits stand
  // until the tank's next move cuts them.  Returns the pickup's own sample
  // name, or an empty text.
  std::string AddPickupGain(int kind);

  // Cuts health and ammunition down to their limits.
  void ApplyLimits();
  // Shadow, hull and turret, the 64 x 64 images centred on the box.
  void DrawTank() const;
};

}  // namespace vantorix
