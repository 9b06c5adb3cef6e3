#pragma once
// The level's own sprites: the invisible collision map that makes walls
// solid for shots, and the pickups and foreground pictures the level script
// places.

#include <cstdint>

#include "platform/sprite_engine.h"

namespace vantorix {

inline constexpr int kCollisionMapLayer = -50;
inline constexpr int kBackgroundLayer = -2;
inline constexpr int kPickupLayer = 5;
inline constexpr int kForegroundLayer = 100;

// The level's collision picture: white is free ground, every other colour
// wall.  Pixel-exact, never drawn.  Once a frame it meets every sprite over
// a wall: bullets burst, grenades stop, flames go out; rockets and mines
// pass.  Tanks handle walls in their own collision test.
class TBackColi : public TImageSprite {
 public:
  TBackColi() { PixelExact = true; }
  void HandleCollision(TSprite& other, bool& done) override;
  void Render() override {}
  void Advance(int) override { CheckCollisions(); }
};

// A pickup (collected by tanks, hidden until the pickups come back) or a
// foreground picture drawn over everything.  Several patterns cycle at 30
// per second.
class TDecore : public TImageSprite {
 public:
  bool IsPickup = false;
  // The image-list index of the pickup's picture: what it gives.
  int32_t PickupKind = 0;
  void Advance(int moveCount) override;
  // Drawn at its position, not centred in the box.
  void Render() override;
};

}  // namespace vantorix
