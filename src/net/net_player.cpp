/*
 * InitRemoteTank parks the tank with the kImgColi3 shape. Advance plays one death explosion for
 * each death and parks the tank again when it ends. Render hides the tank while it is dying.
 * HandleCollision stops other players' projectiles and sets off mines and pickups on this screen.
 */
#include "net/net_player.h"

#include "combat/explode.h"
#include "combat/player_tank.h"
#include "combat/projectiles.h"
#include "levels/scenery.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {

void TNetPlayer::InitRemoteTank() {
  Image = kImgColi3;
  const ImageItem& shape = Form.ImageList.Item(kImgColi3);
  Width = shape.PatternWidth();
  Height = shape.PatternHeight();
  Frame = 0;
  Dying = false;
  ExplosionStarted = false;
  X = Y = kParkedPosition;
  SetZ(kTankLayer);
}

void TNetPlayer::Advance(int) {
  if (Dying) {
    // The flag starts the explosion once for each death, not once per frame.
    if (!ExplosionStarted) {
      DeathExplosion = Form.CreateExplosion(kImgExplode3, X, Y);
      ExplosionStarted = true;
    }
    // Dying ends only when this death's explosion reports Finished, and both flags are reset so
    // the next death creates a new explosion.
    if (DeathExplosion && DeathExplosion->Finished) {
      // Out of sight until the owner, alive again, reports where it is.
      X = Y = kParkedPosition;
      Dying = false;
      ExplosionStarted = false;
    }
  }
  CheckCollisions();
}

void TNetPlayer::Render() {
  if (Dying) return;
  DrawTank();
}

void TNetPlayer::HandleCollision(TSprite& other, bool& done) {
  // Projectiles stop here as they would at the owner's tank; the damage is
  // the owner's machine's business.
  if (auto* shot = dynamic_cast<TShot*>(&other)) {
    // Projectiles whose Owner is this tank's PlayerId pass through it; all others stop as they
    // would at a local tank.
    if (shot->Owner != PlayerId) shot->Hit = true;
  } else if (auto* flame = dynamic_cast<TFlame*>(&other)) {
    if (flame->Owner != PlayerId) flame->Kill();
  } else if (auto* rocket = dynamic_cast<TRocket*>(&other)) {
    if (rocket->Owner != PlayerId) rocket->Hit = true;
  } else if (auto* grenade = dynamic_cast<TGrenade*>(&other)) {
    if (grenade->Owner != PlayerId) grenade->Exploding = true;
  } else if (auto* mine = dynamic_cast<TMine*>(&other)) {
    // An armed mine goes off under a remote tank whoever laid it, since no owner is checked.
    if (mine->Armed) mine->Triggered = true;
  } else if (auto* pickup = dynamic_cast<TDecore*>(&other)) {
    // Only the sound and the hiding happen here; the code credits nothing to this tank.
    if (pickup->Visible && pickup->IsPickup) {
      Form.PlaySampleNear("item", X, Y);
      pickup->Visible = false;
    }
  }
  done = false;
}

}  // namespace vantorix
