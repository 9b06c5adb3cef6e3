/*
 * Moves each kind of shot one step per engine move and acts on flags that other code sets: a hit
 * bullet or rocket spawns a separate explosion sprite and dies, while a grenade past its fuse or a
 * triggered mine turns itself into the big explosion animation and dies when that runs out. All
 * flight goes through MoveProjectile, which truncates both coordinates. Bullets and flames expire
 * by age, rockets once well outside the level, and rockets drop a trail puff every 25 ms.
 */
#include "combat/projectiles.h"

#include <cmath>

#include "combat/explode.h"
#include "platform/image_catalogue.h"
#include "shell/form.h"
#include "shell/trig_table.h"

namespace vantorix {
namespace {

// Gives 0 without an engine or for an index outside the catalogue.
int PatternCountOf(const SpriteEngine* engine, int image) {
  if (!engine || image < 0 || image >= engine->Images().Count()) return 0;
  return engine->Images().Item(image).PatternCount();
}

// Turns a grenade or mine into its own big explosion; killed once the
// animation has run out.
void AnimateBigExplosion(TImageSprite& sprite, int moveCount) {
  sprite.FrameCount = PatternCountOf(sprite.Engine(), kImgBigExplode);
  sprite.FrameLooped = false;
  // 0.03 patterns per ms: with 20 ms moves the frame rises 0.6 per move; a count of 0 kills the
  // sprite on its first step.
  sprite.FrameSpeed = 0.03 * moveCount;
  sprite.Frame += sprite.FrameSpeed;
  if (sprite.Frame > sprite.FrameCount) sprite.Kill();
}

void SizeToImage(TImageSprite& sprite, int image) {
  sprite.Image = image;
  if (!sprite.Engine()) return;
  const ImageItem& item = sprite.Engine()->Images().Item(image);
  sprite.Width = item.PatternWidth();
  sprite.Height = item.PatternHeight();
}

}  // namespace

void MoveProjectile(double& x, double& y, int direction, double distance) {
  // Truncation toward zero loses the fraction each move: a bullet at x = 10 moving +0.8 px stays
  // at 10, while moving -0.8 px it reaches 9, which is why GameFrame sets a minimum frame
  // interval.
  x = std::trunc(x + Sin256(-direction) * distance);
  y = std::trunc(y + Cos256(-direction) * distance);
}

void TShot::Advance(int moveCount) {
  // After Kill the rest of this Advance still runs, so the bullet ages and moves once more.
  if (Hit) {
    Form.CreateExplosion(kImgMgunExplode, X, Y);
    const int r = Form.Random.Below(300);
    // Picks one of three hit sounds by where r falls: above 200, above 100, or below.
    Form.PlaySampleNear(r > 200 ? "m1" : r > 100 ? "m2" : "m3", X, Y);
    Kill();
  }
  Age += moveCount;
  if (Age > kBulletLifeMs) Kill();
  // The bullet wobbles by one unit either way.
  Direction += Form.Random.Below(100) < 50 ? 1 : -1;
  MoveProjectile(X, Y, Direction, kBulletSpeed * moveCount);
}

void TFlame::Advance(int moveCount) {
  Age += moveCount;
  if (Age > kFlameLifeMs) Kill();
  // Speed is (SpeedBonus + 500) / 1000 px per ms; a bonus of 300 gives 0.8 px per ms, 16 px in a
  // 20 ms move.
  MoveProjectile(X, Y, Direction, (SpeedBonus + 500) / 1000.0 * moveCount);
}

void TFlame::Render() {
  SpriteEngine* engine = Engine();
  if (!engine) return;
  engine->DrawImage(kImgFlame, FlameFrame, TruncatePosition(engine->ViewX + X),
                    TruncatePosition(engine->ViewY + Y));
}

void TGrenade::Advance(int moveCount) {
  if (Exploding) {
    SizeToImage(*this, kImgBigExplode);
    if (!ExplosionStarted) {
      // Centred where the grenade was.
      X -= Width / 2;
      Y -= Height / 2;
      Form.PlaySampleNear("ex", X, Y);
      Frame = 0;
    }
    // Setting this after the first move keeps the recentring and the sound from repeating.
    ExplosionStarted = true;
    AnimateBigExplosion(*this, moveCount);
    return;
  }
  Age += moveCount;
  // Past the fuse the explosion starts on the next move; the grenade still arms and moves this
  // move.
  if (Age > kGrenadeFuseMs) Exploding = true;
  // A stopped grenade neither moves nor arms any further, but its fuse keeps running.
  if (Direction == kStoppedGrenade) return;
  ArmTimer += moveCount;
  if (ArmTimer > kGrenadeArmMs) Armed = true;
  MoveProjectile(X, Y, Direction, kGrenadeSpeed * moveCount);
}

void TGrenade::Render() {
  SpriteEngine* engine = Engine();
  if (!engine) return;
  const int left = TruncatePosition(engine->ViewX + X);
  const int top = TruncatePosition(engine->ViewY + Y);
  const int pattern = TruncatePosition(Frame);
  if (Exploding) {
    engine->DrawImage(kImgBigExplode, pattern, left, top);
    return;
  }
  // In flight the grenade is centred on its shot-sized box's corner.
  const ImageItem& shot = engine->Images().Item(kImgShot);
  engine->DrawImage(kImgGranate, pattern, left - shot.PatternWidth() / 2,
                    top - shot.PatternHeight() / 2);
}

void TMine::Advance(int moveCount) {
  if (Triggered) {
    if (!ExplosionStarted) {
      // Recentred by a fixed 50 px each way rather than by half the image size.
      X -= 50;
      Y -= 50;
      Frame = 0;
      Form.PlaySampleNear("ex", X, Y);
    }
    ExplosionStarted = true;
    SizeToImage(*this, kImgBigExplode);
    AnimateBigExplosion(*this, moveCount);
    return;
  }
  ArmTimer += moveCount;
  if (ArmTimer > kMineArmMs) Armed = true;
  // Blinks by frames, not by time.
  FrameCount = PatternCountOf(Engine(), kImgMine);
  FrameSpeed = 0.1;
  // Advances 0.1 pattern per move and wraps to 0 past the count.
  Frame += 0.1;
  if (Frame > FrameCount) Frame = 0;
}

void TRocket::Advance(int moveCount) {
  if (!SoundPlayed) {
    Form.PlaySampleNear("rock", X, Y);
    SoundPlayed = true;
  }
  // The hit is handled before moving, so the explosion appears where the rocket was hit.
  if (Hit) {
    Form.CreateExplosion(kImgExplode3, X, Y);
    Kill();
  }
  MoveProjectile(X, Y, Direction, kRocketSpeed * moveCount);
  // Walls do not stop rockets, so one that missed would fly on for the rest
  // of the match, leaving trail puffs: it ends once it is clear of the level.
  const int margin = kRocketLevelMargin;
  if (X < -margin || Y < -margin || X > Form.Level.Width() + margin || Y > Form.Level.Height() + margin) Kill();
  TrailTimer += moveCount;
  // A puff needs more than 25 ms: with 20 ms moves the timer reaches 40 on the second move, and
  // resetting to 0 drops the excess.
  if (TrailTimer > kRocketTrailMs) {
    // Puffs go on the trail layer, below tanks and projectiles.
    Form.CreateExplosion(kImgRocketFlame, X, Y)->SetZ(kTrailLayer);
    TrailTimer = 0;
  }
}

void TRocket::Render() {
  SpriteEngine* engine = Engine();
  if (!engine) return;
  engine->DrawImage(kImgRocket, TruncatePosition(Frame),
                    TruncatePosition(engine->ViewX + X) - Width / 2,
                    TruncatePosition(engine->ViewY + Y) - Height / 2);
}

}  // namespace vantorix
