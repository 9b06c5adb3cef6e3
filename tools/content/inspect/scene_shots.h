#pragma once
// Pictures for people: tanks, shots and explosions laid on a piece of a
// level's real ground, drawn the way the game draws them (key colour left
// out, shadows at the game's offset).

#include "content_set.h"

#include <vector>

namespace vantorix::content {

// The w x h window of drivable ground whose mean colour is nearest to
// `like`, searched on a 16-pixel grid.  Throws when no window fits.
Raster GroundWindow(const LevelGround& level, Rgb like, int w, int h);

// Draws pattern p of the sheet with its top-left corner at (x, y).
void DrawPattern(Raster& target, const SpriteSheet& sheet, int p, int x, int y);

// Every pixel becomes a factor x factor block.
Raster Enlarge(const Raster& picture, int factor);

struct SceneParts {
  std::vector<const TankSheets*> tanks;
  std::vector<const SpriteSheet*> tank_shadows;  // hull, turret shadow for each tank, in turn
  std::vector<const SpriteSheet*> projectiles;
};

// Two rows of tanks (facing down, and turned a quarter and more) with their
// shadows, then the projectiles in a row below, on `ground`.
Raster TanksAndShots(const Raster& ground, const SceneParts& parts);
inline constexpr int kSceneWidth = 264, kSceneHeight = 176;

// Every pattern of an effect side by side, each on the same ground.
Raster EffectStrip(const SpriteSheet& effect, const Raster& ground);

}  // namespace vantorix::content
