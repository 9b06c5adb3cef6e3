#pragma once
// A one-shot animation centred on a point: a bullet's burst, a rocket's hit
// or trail puff, a destroyed tank.  It plays every pattern of one image at
// 50 patterns per second and removes itself.

#include "platform/sprite_engine.h"

namespace vantorix {

class TExplode : public TSprite {
 public:
  // Set in the Advance that kills the sprite; death sequences wait for it.
  bool Finished = false;
  int ImageIndex = -1;
  float FrameCount = 0;
  float FramePos = 0;

  // Call after setting ImageIndex, X and Y; takes the size and pattern count
  // from the image and puts the explosion on layer 10.
  void StartExplosion();

  void Advance(int moveCount) override;
  void Render() override;
};

inline constexpr int kExplosionLayer = 10;

}  // namespace vantorix
