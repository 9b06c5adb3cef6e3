/*
 * Reactions of the level's sprites: the collision map stops shots, grenades and flames that touch
 * a wall. Decorations cycle through their image's patterns and draw at their position moved by the
 * view.
 */
#include "levels/scenery.h"

#include "combat/projectiles.h"

namespace vantorix {

void TBackColi::HandleCollision(TSprite& other, bool& done) {
  if (auto* shot = dynamic_cast<TShot*>(&other)) {
    shot->Hit = true;
  } else if (auto* grenade = dynamic_cast<TGrenade*>(&other)) {
    grenade->Direction = kStoppedGrenade;
  } else if (auto* flame = dynamic_cast<TFlame*>(&other)) {
    flame->Kill();
  }
  // Go on meeting every other sprite over a wall.
  done = false;
}

void TDecore::Advance(int moveCount) {
  const ImageItem* image = CurrentImage();
  FrameCount = image ? image->PatternCount() : 0;
  FrameLooped = false;
  // The frame advances by 0.03 per move unit (0.3 for moveCount 10) and wraps to 0 once past the
  // pattern count.
  FrameSpeed = 0.03 * moveCount;
  Frame += FrameSpeed;
  if (Frame > FrameCount) Frame = 0;
}

void TDecore::Render() {
  SpriteEngine* engine = Engine();
  if (!engine || !Visible) return;
  engine->DrawImage(Image, TruncatePosition(Frame), TruncatePosition(engine->ViewX + X),
                    TruncatePosition(engine->ViewY + Y));
}

}  // namespace vantorix
