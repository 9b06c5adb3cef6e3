#pragma once
// The generated content the checks and screenshots look at, read back from
// the build tree: the loose images of Graphics.DAT, the tank types and the
// level pictures with their collision maps.

#include "ground_colours.h"
#include "sprite_measures.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::content {

// What the game flies across the level (src/combat: TShot, TGrenade,
// TRocket, TMine, TFlame draw these items).
inline constexpr std::array<std::string_view, 5> kProjectileImages{"shot", "granate", "rocket", "mine", "flame"};
// Explosions, fires and smoke.
inline constexpr std::array<std::string_view, 7> kEffectImages{"explode3", "bigexplode", "explode", "rocketflame",
                                                               "mgunexplode", "flame", "flamme"};
// TTank::DrawTank draws both shadow sheets at this offset from the tank.
inline constexpr PointF kShadowDrawnAt{3, 5};

struct ShadowPair {
  std::string_view shadow;
  std::string_view object;  // the default hull or turret picture it belongs to
  std::string_view tank;    // the tank type whose sheets the object is
};
inline constexpr std::array<ShadowPair, 4> kShadows{{
    {"TShadow_Enforcer", "T", "Enforcer"},
    {"UShadow_Enforcer", "U", "Enforcer"},
    {"TShadow_Pirate", "T", "Pirate"},
    {"UShadow_Pirate", "U", "Pirate"},
}};

struct TankSheets {
  std::string name;
  SpriteSheet hull, turret;
};

struct LevelGround {
  std::string name;
  Raster picture, collision;
  std::vector<GroundColour> colours;
};

// One image of Graphics.DAT with the game's pattern size and key colour.
SpriteSheet LoadImage(const std::string& image_dir, std::string_view name);
// Every tank type folder under tank_dir, by name.
std::vector<TankSheets> LoadTanks(const std::string& tank_dir);
const TankSheets& FindTank(const std::vector<TankSheets>& tanks, std::string_view name);
// Each folder holds LEVEL.BMP and COLI.BMP; the level is named after it.
std::vector<LevelGround> LoadLevels(const std::vector<std::string>& level_dirs);

}  // namespace vantorix::content
