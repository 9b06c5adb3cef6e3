#pragma once
// Another player's tank in a network match.  It has no will of its own:
// it stands where its owner's last position record put it, carries the
// frags the owner last reported and explodes when the owner says it died.
// Here it only draws itself, runs its death explosion and takes part in
// collisions, so shots stop at it, mines go off under it and pickups it
// drives over vanish on this screen too.  It never loses health here: the
// owner's machine decides what hits its tank.

#include "combat/tank.h"

namespace vantorix {

class TNetPlayer : public TTank {
 public:
  using TTank::TTank;
  TankKind Kind() const override { return TankKind::Remote; }

  // The tank's look has been set from one of its owner's tank records; a
  // repeated record does not take another tank slot.
  bool LookSet = false;

  // Parks the new tank outside the level until its first position record.
  void InitRemoteTank();

  void Advance(int moveCount) override;
  void Render() override;
  void HandleCollision(TSprite& other, bool& done) override;
};

}  // namespace vantorix
