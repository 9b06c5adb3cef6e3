#pragma once
// A computer tank.  It roams at a steady speed, turning a little at random
// and away from walls and tanks, or replays a recorded path; it looks for
// an enemy in a square around itself sized by its weapon, aims at the last
// target it saw and fires whenever it may.

#include <cstdint>
#include <string>
#include <vector>

#include "combat/tank.h"

namespace vantorix {

struct PathPoint {
  double X = 0;
  double Y = 0;
  double Direction = 0;
};

inline constexpr double kBotSpeed = 0.2;        // px per ms
inline constexpr double kBotTurnRate = 0.1;     // direction units per ms, roaming
inline constexpr double kBotAvoidRate = 0.3;    // per ms of the last frame, at walls and tanks
inline constexpr int kBotTurnStepMs = 50;
inline constexpr uint32_t kPathStepMs = 33;
// A target point of this x means "none": the turret follows the hull.
inline constexpr int kNoTarget = -50000;

class TForceBot : public TTank {
 public:
  using TTank::TTank;
  TankKind Kind() const override { return TankKind::Computer; }

  uint8_t BotWeapon = 0;
  bool TargetSeen = false;
  int32_t SearchRadius = 0;
  std::vector<PathPoint> PathPoints;
  bool PathBackwards = false;
  uint32_t LastStepTime = 0;
  // Lines of the path file as read; empty until the first load.
  std::vector<std::string> PathLines;
  bool PathLoaded = false;
  int32_t PathIndex = 0;
  // Empty for a bot that roams freely.
  std::string PathFile;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t TurnTimer = 0;
  int32_t LastMoveCount = 0;
  bool TurnLeft = false;

  // (Re)places the bot for a new life.
  void SpawnBot();

  void HandleCollision(TSprite& other, bool& done) override;
  void Render() override;
  void Advance(int moveCount) override;

  // Chooses the weapon and the half side of the search square.
  void ChooseWeapon();
  // Looks for a target in the square; the local tank wins over bots.
  void SearchTarget();
  // Turns the turret toward (TargetX, TargetY).
  void AimTurret();

 private:
  void LoadPath();
  bool InsideLevel() const;
  void DeathSequence();
  void StepAlongPath();
  void Roam(int moveCount);
  void Fire();
};

}  // namespace vantorix
