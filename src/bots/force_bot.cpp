/*
 * Drives one computer tank per frame. Advance keeps it in the level, runs the death explosion and
 * respawn, then picks a weapon and search radius, looks for a target within a square, aims the
 * turret, moves and fires. A bot with path points starts parked outside the level and jumps from
 * point to point on a timer, bouncing at the ends; one without points roams and turns on its own
 * timer. HandleCollision undoes moves into walls or tanks and takes pickups.
 */
#include "bots/force_bot.h"

#include <cmath>

#include "bots/bot_paths.h"
#include "combat/explode.h"
#include "combat/player_tank.h"
#include "combat/projectiles.h"
#include "combat/tank_contact.h"
#include "levels/scenery.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/trig_table.h"

namespace vantorix {

void TForceBot::SpawnBot() {
  if (PlayerId == 0) PlayerId = Form.RandomPlayerId();
  Width = Height = kTankBoxSize;
  // PathLoaded makes the file be read once per bot, not at each respawn; LoadPath may clear
  // PathFile, which is why the next test comes after it.
  if (!PathFile.empty() && !PathLoaded) LoadPath();
  if (PathFile.empty()) {
    PlaceAtNextStart();
  } else {
    // Out of the level until the first step along the path.
    X = Y = kParkedPosition;
  }
  Health = kMaxHealth;
  SetZ(kTankLayer);
  Dying = false;
  ExplosionStarted = false;
  GrenadeAmmo = RocketAmmo = MineAmmo = FlameAmmo = 0;
  PathBackwards = false;
  // The first step adds one before reading, so a fresh bot goes first to point 1, or to point 0
  // when the path has a single point.
  PathIndex = 0;
}

void TForceBot::LoadPath() {
  PathLoaded = true;
  PathFileContents contents = ReadPathFile(PathFile);
  if (contents.FirstBadLine)
    Form.WriteLog("ERROR -> Bot path " + PathFile + ": line " + std::to_string(*contents.FirstBadLine) +
                  " is not x,y,direction (" + std::to_string(contents.BadLines) + " such lines skipped)");
  if (contents.Truncated)
    Form.WriteLog("ERROR -> Bot path " + PathFile + ": only the first " +
                  std::to_string(contents.Points.size()) + " points are used");
  PathLines = std::move(contents.Lines);
  PathPoints = std::move(contents.Points);
  // Clearing PathFile makes SpawnBot place the bot at a start position and Advance call Roam
  // instead of StepAlongPath.
  if (PathPoints.empty()) {
    // Nothing to walk: the bot roams freely instead.
    Form.WriteLog("ERROR -> Bot path " + PathFile + (contents.Readable ? " has no points" : " cannot be read") +
                  ", the bot roams freely");
    PathFile.clear();
  }
}

bool TForceBot::InsideLevel() const {
  const int w = Form.Level.Width();
  const int h = Form.Level.Height();
  // Example on a 1600 by 1200 level in border mode: X must lie in 260..1340 - Width and Y in
  // 250..920 - Height.
  if (Form.Level.BorderMode)
    return 260 <= X && X <= w - Width - 260 && 250 <= Y && Y <= h - Height - 280;
  return Width / 2 <= X && X <= w - Width && Height / 2 <= Y && Y <= h - Height;
}

void TForceBot::Advance(int moveCount) {
  LastMoveCount = moveCount;
  ApplyLimits();
  // A parked path bot waits outside the level for its first step.
  if (!InsideLevel() && !(X == kParkedPosition && !PathFile.empty())) {
    // Off the level the bot goes back to its previous position and turns by kTurnRate per move
    // unit; the parked path bot is exempt.
    TurnTimer = 0;
    HullAngle += (TurnLeft ? -kTurnRate : kTurnRate) * moveCount;
    X = PrevX;
    Y = PrevY;
  }
  if (Health < 1) Dying = true;
  if (Dying) {
    DeathSequence();
    return;
  }
  // Order matters: ChooseWeapon sets the SearchRadius that SearchTarget uses, and AimTurret points
  // at what SearchTarget stored.
  ChooseWeapon();
  SearchTarget();
  AimTurret();
  if (!PathFile.empty()) {
    StepAlongPath();
  } else {
    Roam(moveCount);
  }
  // This wraps to the far end rather than taking a remainder: 260 becomes 0 and -3 becomes 255.
  if (HullAngle > 255) HullAngle = 0;
  if (HullAngle < 0) HullAngle = 255;
  MineTimer += moveCount;
  RocketTimer += moveCount;
  GunTimer += moveCount;
  GrenadeTimer += moveCount;
  if (TargetSeen) Fire();
  if (Form.Match.FragLimit != 0 && Frags >= Form.Match.FragLimit) {
    Form.WinText = "Player " + PlayerName + " has won the match with " + std::to_string(Frags) + " frags";
    Form.Fragend();
  }
  CheckCollisions();
}

void TForceBot::DeathSequence() {
  // The explosion is made on the first dying frame only; later frames wait until it reports
  // Finished.
  if (!ExplosionStarted) {
    DeathExplosion = Form.CreateExplosion(kImgExplode3, X, Y);
    ExplosionStarted = true;
  }
  if (!DeathExplosion || !DeathExplosion->Finished) return;
  // A bot killed by its own grenade or mine credits itself.
  const auto& sprites = Form.DXSpriteEngine.Sprites();
  // LastHitBy may be this bot's own id, so the loop does not skip itself.
  for (size_t i = sprites.size(); i-- > 0;) {
    auto* bot = dynamic_cast<TForceBot*>(sprites[i].get());
    if (bot && bot->PlayerId == LastHitBy) ++bot->Frags;
  }
  if (Form.PlayerSprite->PlayerId == LastHitBy) Form.CreditKillToLocalPlayer(PlayerName);
  SpawnBot();
}

void TForceBot::ChooseWeapon() {
  // Later tests win: rockets over grenades over flames over mines.
  SearchRadius = 200;
  BotWeapon = wpGun;
  // Example: two mines and one grenade give wpGrenade with radius 400.
  if (MineAmmo >= 1) SearchRadius = 50, BotWeapon = wpMine;
  if (FlameAmmo >= 1) SearchRadius = 200, BotWeapon = wpFlame;
  if (GrenadeAmmo >= 1) SearchRadius = 400, BotWeapon = wpGrenade;
  if (RocketAmmo >= 1) SearchRadius = 400, BotWeapon = wpRocket;
}

void TForceBot::SearchTarget() {
  // A square, not a circle: a bot 150 away on both axes is inside a radius of 200 though about 212
  // away.
  const auto inSquare = [this](const TSprite& other) {
    return std::abs(other.X - X) < SearchRadius && std::abs(other.Y - Y) < SearchRadius;
  };
  TargetSeen = false;
  // Among bots the last one found in sprite order wins; the local player, when inside the square,
  // not eliminated and not in demo mode, overrides it.
  Form.DXSpriteEngine.ForEach([&](TSprite& sprite) {
    auto* bot = dynamic_cast<TForceBot*>(&sprite);
    if (bot && bot != this && inSquare(*bot)) {
      TargetX = static_cast<int32_t>(bot->X);
      TargetY = static_cast<int32_t>(bot->Y);
      TargetSeen = true;
    }
  });
  const TPlayerSprite& local = *Form.PlayerSprite;
  if (inSquare(local) && !Form.Eliminated && !Form.DemoMode) {
    TargetX = static_cast<int32_t>(local.X);
    TargetY = static_cast<int32_t>(local.Y);
    TargetSeen = true;
  }
}

void TForceBot::AimTurret() {
  const double dx = TargetX - X;
  const double dy = TargetY - Y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Angles are 256 units per full turn: 0 is down, 64 left, 128 up and 192 right.
  constexpr double kToUnits = 180.0 / M_PI / 360.0 * 256.0;
  double v = -1;
  // Example: a target 10 left and 10 up gives asin(-0.707) * 40.7 + 128 = 96, halfway between left
  // and up.
  if (dy < 0 && dx < 0) {
    v = std::asin(dx / d) * kToUnits + 128;
  } else if (dy > 0 && dx > 0) {
    v = std::asin(dy / d) * kToUnits + 192;
  } else if (dy > 0 && dx < 0) {
    v = -std::asin(dx / d) * kToUnits;
  } else if (dy < 0 && dx > 0) {
    v = std::asin(dy / d) * kToUnits + 192;
  } else if (dx == 0 && dy > 0) {
    v = 0;  // straight down
  } else if (dy == 0 && dx < 0) {
    v = 64;
  } else if (dx == 0 && dy < 0) {
    v = 128;
  } else if (dy == 0 && dx > 0) {
    v = 192;
  }
  // On its own position (v stays -1) the turret keeps its direction.
  if (v >= 0 && v <= 255) TurretAngle = std::trunc(v);
  // While TargetX holds kNoTarget the turret follows the hull, whatever was computed above.
  if (TargetX == kNoTarget) TurretAngle = HullAngle;
}

void TForceBot::StepAlongPath() {
  const uint32_t now = Form.P.clock->Milliseconds();
  uint32_t passed = now - LastStepTime;
  if (passed <= 1) passed = 1;
  // Time is counted from the last step and not carried over, so a long frame still moves just one
  // point.
  if (passed < kPathStepMs) return;
  LastStepTime = now;
  // Example with three points from index 0: steps visit 1, 2, 2, 1, 0, 0, 1, as each end is
  // clamped and repeated once when the direction turns.
  PathIndex += PathBackwards ? -1 : 1;
  const int32_t last = static_cast<int32_t>(PathPoints.size()) - 1;
  if (PathIndex > last) {
    PathIndex = last;
    PathBackwards = !PathBackwards;
  }
  if (PathIndex < 0) {
    PathIndex = 0;
    PathBackwards = !PathBackwards;
  }
  PrevX = X;
  PrevY = Y;
  // PathPoints is not empty here: LoadPath clears PathFile when it found no points, and Advance
  // only steps when PathFile is set.
  const PathPoint& point = PathPoints[PathIndex];
  X = point.X;
  Y = point.Y;
  HullAngle = point.Direction;
}

void TForceBot::Roam(int moveCount) {
  TurnTimer += moveCount;
  // Only the frame that passes kBotTurnStepMs turns, by that frame's moveCount times kBotTurnRate;
  // TurnBotsAtRandom sets TurnLeft.
  if (TurnTimer > kBotTurnStepMs) {
    HullAngle += (TurnLeft ? -kBotTurnRate : kBotTurnRate) * moveCount;
    TurnTimer = 0;
  }
  PrevX = X;
  PrevY = Y;
  const int d = static_cast<int>(HullAngle);
  X += Sin256(-d) * kBotSpeed * moveCount;
  Y += Cos256(-d) * kBotSpeed * moveCount;
}

void TForceBot::Fire() {
  const int d = static_cast<int>(TurretAngle);
  // Most shots start at the tank box's centre; rockets start at X - Width/4 + 8 and Y - Height/4 +
  // 8 instead.
  const double cx = std::trunc(X) + Width / 2;
  const double cy = std::trunc(Y) + Height / 2;
  switch (BotWeapon) {
    case wpRocket:
      if (RocketTimer >= kRocketReloadMs) {
        --RocketAmmo;
        Form.FireRocket(d, PlayerId, std::trunc(X) - Width / 4 + 8, std::trunc(Y) - Height / 4 + 8, false);
        RocketTimer = 0;
      }
      break;
    case wpGrenade:
      if (GrenadeTimer >= kGrenadeReloadMs) {
        --GrenadeAmmo;
        Form.FireGrenade(d, PlayerId, cx, cy, false);
        GrenadeTimer = 0;
      }
      break;
    case wpMine:
      if (MineTimer >= kMineReloadMs) {
        --MineAmmo;
        Form.FireMine(d, PlayerId, cx, cy, false);
        MineTimer = 0;
      }
      break;
    case wpFlame:
      if (GunTimer >= kGunReloadMs) {
        --FlameAmmo;
        Form.FireFlame(d, PlayerId, cx, cy, false);
        GunTimer = 0;
      }
      break;
    default:
      if (GunTimer >= kGunReloadMs) {
        Form.FireGun(d, PlayerId, cx, cy, false);
        GunTimer = 0;
      }
      break;
  }
}

void TForceBot::HandleCollision(TSprite& other, bool& done) {
  const bool isWall = dynamic_cast<TBackColi*>(&other) != nullptr;
  const auto* tank = dynamic_cast<TTank*>(&other);
  const bool isSolidTank = tank && tank->Kind() != TankKind::Remote;
  if (isWall || isSolidTank) {
    // A roaming bot steps back and turns by kBotAvoidRate times the moveCount saved in Advance;
    // remote tanks never block.
    if (PathFile.empty()) {
      HullAngle += (TurnLeft ? -kBotAvoidRate : kBotAvoidRate) * LastMoveCount;
      X = PrevX;
      Y = PrevY;
      TurnTimer = 0;
    } else if (!isWall) {
      // A path bot goes through walls but backs away from tanks.
      X = PrevX;
      Y = PrevY;
      PathBackwards = !PathBackwards;
    }
  }
  // Pickups are only taken from a sprite that did not hit as a projectile, and bots never take
  // flame pickups.
  if (!TakeProjectileHit(*this, other)) {
    auto* pickup = dynamic_cast<TDecore*>(&other);
    if (pickup && pickup->Visible && pickup->IsPickup && pickup->PickupKind != kImgFlamme) {
      // Bots make no announcement of what they took.
      AddPickupGain(pickup->PickupKind);
      Form.PlaySampleNear("item", X, Y);
      pickup->Visible = false;
    }
  }
  done = false;
}

void TForceBot::Render() {
  if (Dying) return;
  DrawTank();
}

}  // namespace vantorix
