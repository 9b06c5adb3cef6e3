/*
 * Plays a one-shot animation: StartExplosion reads the size and pattern count from the chosen
 * image, Advance moves the pattern position until it passes that count and then hides and kills
 * the sprite, and Render draws the current pattern centred on X, Y.
 */
#include "combat/explode.h"

namespace vantorix {

void TExplode::StartExplosion() {
  Finished = false;
  Visible = true;
  SetZ(kExplosionLayer);
  FramePos = 0;
  Width = Height = 0;
  FrameCount = 0;
  // Without an engine or a valid image the count stays 0, so the first Advance with a positive
  // move already finishes the animation.
  if (!Engine() || ImageIndex < 0 || ImageIndex >= Engine()->Images().Count()) return;
  const ImageItem& image = Engine()->Images().Item(ImageIndex);
  Width = image.PatternWidth();
  Height = image.PatternHeight();
  FrameCount = static_cast<float>(image.PatternCount());
}

void TExplode::Advance(int moveCount) {
  // Single precision on purpose: the animation's length follows from it.
  FramePos = FramePos + 0.05f * static_cast<float>(moveCount);
  if (FramePos > FrameCount) {
    Visible = false;
    Finished = true;
    Kill();
  }
}

void TExplode::Render() {
  SpriteEngine* engine = Engine();
  if (!engine) return;
  engine->DrawImage(ImageIndex, static_cast<int>(FramePos),
                    TruncatePosition(engine->ViewX + X) - Width / 2,
                    TruncatePosition(engine->ViewY + Y) - Height / 2);
}

}  // namespace vantorix
