/*
 * Runs the local tank each move: in demo mode Advance parks it and moves the view to the camera
 * target; otherwise it clamps the position, runs the death sequence, or while alive turns, fires,
 * saves the previous position, drives, checks collisions, reports and centres the camera.
 * HandleCollision undoes a move against walls and other tanks by restoring PrevX and PrevY, so
 * they must be saved just before Drive. Death spans several moves: an explosion sprite is created,
 * the tank waits for it to report Finished, then credits the killer, marks the player eliminated
 * and respawns.
 */
#include "combat/player_tank.h"

#include <cmath>

#include "combat/explode.h"
#include "combat/projectiles.h"
#include "combat/tank_contact.h"
#include "levels/scenery.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/trig_table.h"

namespace vantorix {

void TPlayerSprite::SpawnTank() {
  // In a network game the id comes from the session at every spawn; offline one is drawn once and
  // kept across lives.
  if (Form.Match.NetGame) {
    PlayerId = Form.Net->OwnPlayerId();
  } else if (PlayerId == 0) {
    PlayerId = Form.RandomPlayerId();
  }
  StatusChanged = true;
  PlaceAtNextStart();
  Health = kMaxHealth;
  Dying = false;
  ExplosionStarted = false;
  Width = Height = kTankBoxSize;
  SetZ(kTankLayer);
  GrenadeAmmo = RocketAmmo = MineAmmo = FlameAmmo = 0;
  SpreeCount = 0;
}

void TPlayerSprite::Advance(int moveCount) {
  SpriteEngine& engine = *Engine();
  if (Form.DemoMode) {
    // Parked far outside so it is neither seen nor met; the view follows the demo's computer tank
    // only while the weak pointer still locks.
    X = Y = kParkedPosition;
    if (auto target = Form.Match.CameraTarget.lock()) {
      engine.ViewX = -target->X + engine.SurfaceRect().Width() / 2 - Width / 2;
      engine.ViewY = -target->Y + engine.SurfaceRect().Height() / 2 - Height / 2;
    }
    return;
  }
  ApplyLimits();
  if (Dying) {
    DeathSequence();
    return;
  }
  // Dying starts now; the explosion follows in the next move.
  if (Health < 1 && !Form.Match.RecordingBot) Dying = true;
  // An eliminated player stays still and hidden until ReEnter; nothing below runs.
  if (Form.Eliminated) return;

  KeepInsideLevel();
  const InputStates input = Form.HeldInput;
  Turn(input.Left, input.Right, moveCount);
  if (Form.FireHeld || input.Button1) FireSelectedWeapon();
  // Saved after turning and firing but before driving, so a collision rolls back only the drive
  // step.
  PrevX = X;
  PrevY = Y;
  Drive(input.Up, input.Down, moveCount);
  CheckCollisions();
  ReportPosition();
  CentreCamera();
}

void TPlayerSprite::KeepInsideLevel() {
  const int levelWidth = Form.Level.Width();
  const int levelHeight = Form.Level.Height();
  // Lower limits first: when the level is too small for both, the upper
  // limit wins.
  double minX = Width / 2, minY = Height / 2;
  double maxX = levelWidth - Width, maxY = levelHeight - Height;
  if (Form.Level.BorderMode) {
    minX = 260;
    minY = 250;
    maxX = levelWidth - Width - 260;
    maxY = levelHeight - Height - 280;
  }
  if (X < minX) X = minX;
  if (Y < minY) Y = minY;
  if (X > maxX) X = maxX;
  if (Y > maxY) Y = maxY;
}

void TPlayerSprite::Turn(bool left, bool right, int moveCount) {
  // Holding both keys cancels the turn but still marks the status changed.
  if (left) {
    HullAngle -= kTurnRate * moveCount;
    StatusChanged = true;
  }
  if (right) {
    HullAngle += kTurnRate * moveCount;
    StatusChanged = true;
  }
  // Wraps to the end stops, not by the overshoot.
  if (HullAngle > 255) HullAngle = 0;
  if (HullAngle < 0) HullAngle = 255;
}

void TPlayerSprite::FireSelectedWeapon() {
  const uint8_t weapon = Form.Match.SelectedWeapon;
  const int d = static_cast<int>(TurretAngle);
  const double cx = std::trunc(X) + Width / 2;
  const double cy = std::trunc(Y) + Height / 2;
  // Each weapon waits on its own timer, which GameFrame raises by moveCount; gun and flame share
  // GunTimer, so switching between them does not skip the reload.
  if (RocketTimer >= kRocketReloadMs && weapon == wpRocket && RocketAmmo >= 1) {
    --RocketAmmo;
    // Unlike the other weapons, the rocket starts from an offset of the top-left corner rather
    // than from the tank's centre.
    Form.FireRocket(d, PlayerId, std::trunc(X) - Width / 4 + 8, std::trunc(Y) - Height / 4 + 8, true);
    RocketTimer = 0;
  }
  if (GunTimer >= kGunReloadMs && weapon == wpGun) {
    Form.FireGun(d, PlayerId, cx, cy, true);
    GunTimer = 0;
  }
  if (GunTimer >= kGunReloadMs && weapon == wpFlame && FlameAmmo >= 1) {
    --FlameAmmo;
    Form.FireFlame(d, PlayerId, cx, cy, true);
    GunTimer = 0;
  }
  if (GrenadeTimer >= kGrenadeReloadMs && weapon == wpGrenade && GrenadeAmmo >= 1) {
    --GrenadeAmmo;
    Form.FireGrenade(d, PlayerId, cx, cy, true);
    GrenadeTimer = 0;
  }
  if (MineTimer >= kMineReloadMs && weapon == wpMine && MineAmmo >= 1) {
    --MineAmmo;
    Form.FireMine(d, PlayerId, cx, cy, true);
    MineTimer = 0;
  }
}

void TPlayerSprite::Drive(bool forward, bool backward, int moveCount) {
  const int d = static_cast<int>(HullAngle);
  const double stepX = Sin256(-d);
  const double stepY = Cos256(-d);
  if (forward) {
    StatusChanged = true;
    // The step uses the new speed before it is capped, so the frame that
    // crosses the cap may go a little faster.
    Speed += moveCount / 3;
    // moveCount / 3 above is integer division, so moves under 3 ms add no speed; with 20 ms moves
    // speed grows by 6 a move, from 0 it reaches the cap of 200 on the 34th, where a step is 0.2 ×
    // 20 = 4 px.
    X += stepX * (Speed / 1000.0) * moveCount;
    Y += stepY * (Speed / 1000.0) * moveCount;
    if (Speed >= kMaxForwardSpeed) Speed = kMaxForwardSpeed;
  } else if (backward) {
    StatusChanged = true;
    // Reversing has no acceleration: a fixed 0.1 px per ms.
    X -= stepX * kBackwardSpeed * moveCount;
    Y -= stepY * kBackwardSpeed * moveCount;
  }
}

void TPlayerSprite::ReportPosition() {
  const uint32_t now = Form.P.clock->Milliseconds();
  // Sends only when something changed and at least 33 ms have passed; StatusChanged stays set
  // until a send, so a change is delayed, never dropped. The unsigned subtraction stays correct
  // when the millisecond counter wraps.
  if (!StatusChanged || now - Form.Match.LastPositionSend < kPositionSendMs) return;
  Form.Match.LastPositionSend = now;
  Form.Net->SendPosition(static_cast<int>(HullAngle), static_cast<int>(TurretAngle),
                         static_cast<int>(X), static_cast<int>(Y));
  StatusChanged = false;
  // Recorded points ride on the position sends, so they come at most every 33 ms as
  // "x,y,direction" lines, the same interval as kPathStepMs.
  if (Form.Match.RecordingBot) {
    Form.Match.RecordedPath.push_back(std::to_string(static_cast<int>(X)) + "," +
                                      std::to_string(static_cast<int>(Y)) + "," +
                                      std::to_string(static_cast<int>(HullAngle)));
  }
}

void TPlayerSprite::CentreCamera() {
  SpriteEngine& engine = *Engine();
  engine.ViewX = -X + engine.SurfaceRect().Width() / 2 - Width / 2;
  engine.ViewY = -Y + engine.SurfaceRect().Height() / 2 - Height / 2;
}

void TPlayerSprite::HandleCollision(TSprite& other, bool& done) {
  // In demo mode or while eliminated the tank ignores every contact.
  if (Form.DemoMode || Form.Eliminated) return;
  // Pickups and obstacles are checked only when TakeProjectileHit does not take the contact.
  if (!TakeProjectileHit(*this, other)) {
    if (auto* pickup = dynamic_cast<TDecore*>(&other)) {
      if (pickup->Visible && pickup->IsPickup && pickup->PickupKind != kImgFlamme) Form.TakePickup(*this, *pickup);
    } else if (dynamic_cast<TBackColi*>(&other) != nullptr ||
               (dynamic_cast<TTank*>(&other) != nullptr &&
                static_cast<TTank&>(other).Kind() != TankKind::Local)) {
      // Walls and non-local tanks undo this move's drive step.
      X = PrevX;
      Y = PrevY;
    }
  }
  done = false;
}

void TPlayerSprite::Render() {
  if (Form.DemoMode || Dying || Form.Eliminated) return;
  DrawTank();
}

void TPlayerSprite::AimTurret(int px, int py, int screenWidth, int screenHeight) {
  const int cx = screenWidth / 2;
  const int cy = screenHeight / 2;
  const double dx = px - cx;
  const double dy = py - cy;
  const double r = std::sqrt(dx * dx + dy * dy);
  constexpr double kUnitsPerDegree = 256.0 / 360.0;
  const auto asinDegrees = [](double v) { return std::asin(v) * 180.0 / M_PI; };
  double v;
  // Directions use 256 units per turn; pointer up-left at 45° gives asin = -45°, so 128 - 32 = 96,
  // and right and 45° up gives 192 - 32 = 160. A pointer straight left, above or below the centre
  // returns without a change.
  if (py < cy && px < cx) {
    v = 128 + asinDegrees(dx / r) * kUnitsPerDegree;
  } else if (py > cy && px < cx) {
    v = -asinDegrees(dx / r) * kUnitsPerDegree;
  } else if (px > cx && py != cy) {
    v = 192 + asinDegrees(dy / r) * kUnitsPerDegree;
  } else {
    return;  // on an axis through the centre
  }
  // Values above 255, reached when the pointer is almost straight below to the right, leave the
  // turret as it is.
  if (v <= 255) TurretAngle = std::trunc(v);
}

void TPlayerSprite::DeathSequence() {
  // Runs on every move while Dying: the first move starts the explosion and sends the notice,
  // later moves wait for it to finish.
  if (!ExplosionStarted) {
    Form.PlaySample("ex");
    DeathExplosion = Form.CreateExplosion(kImgExplode3, X, Y);
    Form.Net->SendExplode();
    ExplosionStarted = true;
  }
  if (!DeathExplosion || !DeathExplosion->Finished) return;
  Form.PlaySample("eliminated");
  // A self kill costs one frag.
  if (LastHitBy == PlayerId) {
    --Frags;
    KillerName = "YOURSELF";
  }
  Form.CreditKillOfLocalTank(LastHitBy);
  Form.Eliminated = true;
  // Respawning clears Dying at once; the tank still stays hidden and still because Eliminated
  // remains set until ReEnter.
  SpawnTank();
}

}  // namespace vantorix
