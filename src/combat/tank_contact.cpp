/*
 * Applies one projectile's damage to a tank by testing the other sprite against each projectile
 * class in turn. It also marks the projectile so the same contact is not counted again. Shots,
 * flames and rockets spare their owner; grenades and mines do not.
 */
#include "combat/tank_contact.h"

#include "combat/projectiles.h"
#include "combat/tank.h"

namespace vantorix {

bool TakeProjectileHit(TTank& tank, TSprite& other) {
  if (auto* shot = dynamic_cast<TShot*>(&other)) {
    if (shot->Owner != tank.PlayerId) {
      tank.LastHitBy = shot->Owner;
      // A burst bullet touching again does no more harm.
      if (!shot->Hit) {
        tank.Health -= 10;
        shot->Hit = true;
      }
    }
  } else if (auto* flame = dynamic_cast<TFlame*>(&other)) {
    if (flame->Owner != tank.PlayerId) {
      tank.LastHitBy = flame->Owner;
      tank.Health -= 15;
      flame->Kill();
    }
  } else if (auto* grenade = dynamic_cast<TGrenade*>(&other)) {
    // Armed grenades and mines hurt whoever laid them too.
    if (grenade->Armed) {
      tank.LastHitBy = grenade->Owner;
      grenade->Armed = false;
      tank.Health -= 50;
      grenade->Exploding = true;
    }
  } else if (auto* rocket = dynamic_cast<TRocket*>(&other)) {
    if (rocket->Owner != tank.PlayerId) {
      tank.LastHitBy = rocket->Owner;
      rocket->Hit = true;
      tank.Health -= 150;
    }
  } else if (auto* mine = dynamic_cast<TMine*>(&other)) {
    if (mine->Armed) {
      tank.LastHitBy = mine->Owner;
      // Only the first armed contact costs 100; a triggered mine hurts no one again.
      if (!mine->Triggered) tank.Health -= 100;
      mine->Triggered = true;
    }
  } else {
    // Anything that is not a projectile is left to the caller.
    return false;
  }
  return true;
}

}  // namespace vantorix
