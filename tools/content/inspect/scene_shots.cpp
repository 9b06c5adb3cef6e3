/*
 * Builds the screenshots from a level's ground and sprite sheets. GroundWindow picks a patch of
 * open ground near a given colour. TanksAndShots and EffectStrip then draw onto such a patch
 * through DrawPattern, which leaves key-coloured pixels out. Enlarge scales a finished picture by
 * repeating pixels.
 */
#include "scene_shots.h"

#include <limits>
#include <stdexcept>

namespace vantorix::content {

Raster GroundWindow(const LevelGround& level, Rgb like, int w, int h) {
  const Raster& pic = level.picture;
  const Raster& coli = level.collision;
  double best = std::numeric_limits<double>::max();
  int best_x = -1, best_y = -1;
  // Window corners step by 16, and a window must fit inside the picture whole.
  for (int top = 0; top + h <= pic.Height(); top += 16)
    for (int left = 0; left + w <= pic.Width(); left += 16) {
      double r = 0, g = 0, b = 0;
      bool drivable = true;
      // Every second pixel is tested. One non-white collision pixel rejects the window: break
      // leaves the inner loop and the outer condition stops the rest.
      for (int y = top; y < top + h && drivable; y += 2)
        for (int x = left; x < left + w; x += 2) {
          if (!(coli.Get(x, y) == Rgb{255, 255, 255})) {
            drivable = false;
            break;
          }
          Rgb c = pic.Get(x, y);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      if (!drivable) continue;
      // This is the number of samples taken. For example, 264 x 176 gives 132 * 88 = 11616.
      double n = ((w + 1) / 2) * ((h + 1) / 2);
      double dr = r / n - like.r, dg = g / n - like.g, db = b / n - like.b;
      // Squared RGB distance. With the strict <, ties keep the first window found, the topmost and
      // then leftmost.
      double d = dr * dr + dg * dg + db * db;
      if (d < best) {
        best = d;
        best_x = left;
        best_y = top;
      }
    }
  // best_x stays -1 when every window touches non-drivable ground.
  if (best_x < 0) throw std::runtime_error("no open ground window in " + level.name);
  return pic.Crop(best_x, best_y, w, h);
}

void DrawPattern(Raster& target, const SpriteSheet& sheet, int p, int x, int y) {
  for (int py = 0; py < sheet.PatternHeight(); ++py)
    for (int px = 0; px < sheet.PatternWidth(); ++px)
      if (sheet.Painted(p, px, py)) target.Set(x + px, y + py, sheet.At(p, px, py));
}

Raster Enlarge(const Raster& picture, int factor) {
  Raster out(picture.Width() * factor, picture.Height() * factor);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.Set(x, y, picture.Get(x / factor, y / factor));
  return out;
}

Raster TanksAndShots(const Raster& ground, const SceneParts& parts) {
  Raster scene = ground;
  // The tank sheet's 64 x 64 cell is centred on the tank like TTank::DrawTank.
  for (size_t i = 0; i < parts.tanks.size(); ++i)
    for (int row = 0; row < 2; ++row) {
      // The top row uses pattern 0 and the bottom row uses pattern 13.
      const int pattern = row == 0 ? 0 : 13;
      // Tank i sits at x = 8 + 84i. The rows are 64 apart.
      const int left = 8 + static_cast<int>(i) * 84, top = 4 + row * 64;
      // Shadows are drawn first so that the hull covers them, and the turret goes over the hull.
      DrawPattern(scene, *parts.tank_shadows[2 * i], pattern, left + static_cast<int>(kShadowDrawnAt.x),
                  top + static_cast<int>(kShadowDrawnAt.y));
      DrawPattern(scene, *parts.tank_shadows[2 * i + 1], pattern, left + static_cast<int>(kShadowDrawnAt.x),
                  top + static_cast<int>(kShadowDrawnAt.y));
      DrawPattern(scene, parts.tanks[i]->hull, pattern, left, top);
      DrawPattern(scene, parts.tanks[i]->turret, pattern, left, top);
    }
  int x = 16;
  for (const SpriteSheet* shot : parts.projectiles) {
    // A sheet of 16 patterns shows pattern 4, 3 patterns show pattern 2, and 1 shows pattern 0.
    // The max below turns -1 from an empty sheet into 0.
    const int p = shot->PatternCount() > 4 ? shot->PatternCount() / 4 : shot->PatternCount() - 1;
    // Each projectile is centred vertically on y = 148.
    DrawPattern(scene, *shot, std::max(0, p), x, 148 - shot->PatternHeight() / 2);
    x += shot->PatternWidth() + 24;
  }
  return scene;
}

Raster EffectStrip(const SpriteSheet& effect, const Raster& ground) {
  const int w = effect.PatternWidth(), h = effect.PatternHeight();
  Raster strip(w * effect.PatternCount(), h);
  for (int p = 0; p < effect.PatternCount(); ++p) {
    // Every cell gets the same top-left w x h of ground, so cells differ only by pattern.
    strip.BlitPart(ground, 0, 0, w, h, p * w, 0);
    DrawPattern(strip, effect, p, p * w, 0);
  }
  return strip;
}

}  // namespace vantorix::content
