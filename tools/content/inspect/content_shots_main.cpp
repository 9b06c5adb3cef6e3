// Screenshots of the tanks, shots and explosions on every level's ground,
// for people to look at; the game never reads them:
//   vx_content_shots IMAGE_DIR TANK_DIR OUT_DIR LEVEL_DIR...
// OUT_DIR gets <LEVEL>_ground<N>_1x.png and _3x.png for each dominant
// ground colour, <LEVEL>_<effect>.png strips, and index.txt naming them.

#include "content_set.h"
#include "png_writer.h"
#include "scene_shots.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace vantorix::content;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: vx_content_shots IMAGE_DIR TANK_DIR OUT_DIR LEVEL_DIR...\n";
    return 2;
  }
  try {
    const std::string image_dir = argv[1];
    const std::vector<TankSheets> tanks = LoadTanks(argv[2]);
    const fs::path out_dir = argv[3];
    const std::vector<LevelGround> levels = LoadLevels(std::vector<std::string>(argv + 4, argv + argc));
    fs::create_directories(out_dir);

    std::vector<SpriteSheet> shadows;
    for (const ShadowPair& s : kShadows) shadows.push_back(LoadImage(image_dir, s.shadow));
    std::vector<SpriteSheet> projectiles;
    for (std::string_view name : kProjectileImages) projectiles.push_back(LoadImage(image_dir, name));
    SceneParts parts;
    for (const TankSheets& tank : tanks) {
      parts.tanks.push_back(&tank);
      // Only the Pirate has shadows of its own; the others use the Enforcer's.
      const int first = tank.name == "Pirate" ? 2 : 0;
      parts.tank_shadows.push_back(&shadows[first]);
      parts.tank_shadows.push_back(&shadows[first + 1]);
    }
    for (const SpriteSheet& p : projectiles) parts.projectiles.push_back(&p);

    std::ofstream index(out_dir / "index.txt", std::ios::binary | std::ios::trunc);
    auto write = [&](const std::string& name, const Raster& picture) {
      WritePng((out_dir / name).string(), picture);
      index << name << "\n";
    };
    for (const LevelGround& level : levels) {
      const size_t grounds = std::min<size_t>(level.colours.size(), 3);
      for (size_t g = 0; g < grounds; ++g) {
        Raster scene = TanksAndShots(GroundWindow(level, level.colours[g].colour, kSceneWidth, kSceneHeight), parts);
        std::string stem = level.name + "_ground" + std::to_string(g + 1);
        write(stem + "_1x.png", scene);
        write(stem + "_3x.png", Enlarge(scene, 3));
      }
      const Raster ground = GroundWindow(level, level.colours[0].colour, 140, 140);
      for (std::string_view effect : kEffectImages)
        write(level.name + "_" + std::string(effect) + ".png", EffectStrip(LoadImage(image_dir, effect), ground));
    }
    if (!index) throw std::runtime_error("cannot write the screenshot index");
  } catch (const std::exception& e) {
    std::cerr << "vx_content_shots: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
