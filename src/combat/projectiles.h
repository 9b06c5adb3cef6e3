#pragma once
// The five kinds of shot.  They never look for collisions themselves: the
// tanks and the level's collision map find them and set their flags (Hit,
// Armed, Triggered, Exploding), which the projectile acts on in its next
// move.  Every move truncates the position back to whole pixels.

#include <cstdint>

#include "platform/sprite_engine.h"

namespace vantorix {

class TForm1;

// Layer of tanks and projectiles; rocket trail puffs go one below.
inline constexpr int kTankLayer = 3;
inline constexpr int kTrailLayer = 2;

inline constexpr double kBulletSpeed = 0.8;  // px per ms
inline constexpr int kBulletLifeMs = 250;
inline constexpr int kFlameLifeMs = 250;
inline constexpr int kFlameSpeedBonus = 300;
inline constexpr double kGrenadeSpeed = 0.6;
inline constexpr int kGrenadeFuseMs = 1500;
inline constexpr int kGrenadeArmMs = 150;
inline constexpr int kMineArmMs = 500;
inline constexpr double kRocketSpeed = 0.9;
inline constexpr int kRocketTrailMs = 25;
// A rocket this far outside the level can meet nothing any more.
inline constexpr int kRocketLevelMargin = 200;
inline constexpr int kStoppedGrenade = -1;

// Moves (x, y) along direction by distance and truncates both coordinates
// toward zero, as every projectile does after each move.
void MoveProjectile(double& x, double& y, int direction, double distance);

class TProjectile : public TImageSprite {
 public:
  TProjectile(TForm1& form, uint32_t owner) : Form(form), Owner(owner) {}
  TForm1& Form;
  uint32_t Owner;
};

class TShot : public TProjectile {
 public:
  using TProjectile::TProjectile;
  int32_t Direction = 0;
  int32_t Age = 0;
  bool Hit = false;
  void Advance(int moveCount) override;
};

class TFlame : public TProjectile {
 public:
  using TProjectile::TProjectile;
  int32_t SpeedBonus = 0;
  int32_t Age = 0;
  int32_t FlameFrame = 0;
  int32_t Direction = 0;
  void Advance(int moveCount) override;
  void Render() override;
};

class TGrenade : public TProjectile {
 public:
  using TProjectile::TProjectile;
  int32_t Direction = 0;
  int32_t Age = 0;
  int32_t ArmTimer = 0;
  bool Armed = false;
  bool ExplosionStarted = false;
  bool Exploding = false;
  void Advance(int moveCount) override;
  void Render() override;
};

class TMine : public TProjectile {
 public:
  using TProjectile::TProjectile;
  int32_t ArmTimer = 0;
  bool Armed = false;
  bool ExplosionStarted = false;
  bool Triggered = false;
  void Advance(int moveCount) override;
};

class TRocket : public TProjectile {
 public:
  using TProjectile::TProjectile;
  int32_t TrailTimer = 0;
  int32_t Direction = 0;
  bool SoundPlayed = false;
  bool Hit = false;
  void Advance(int moveCount) override;
  void Render() override;
};

}  // namespace vantorix
