#pragma once
// What a tank that does its own damage (the local tank, computer tanks)
// does when its collision test meets a projectile: the damage table every
// such tank applies in the same way.

namespace vantorix {

class TSprite;
class TTank;

// Applies the projectile's damage and flags to `tank` when `other` is a
// projectile; false for anything else.
bool TakeProjectileHit(TTank& tank, TSprite& other);

}  // namespace vantorix
