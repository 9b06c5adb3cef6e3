/*
 * Loads the pictures that the content checks read. It reads sprite sheets from an image directory
 * using the image table's formats, a hull and a turret sheet for each tank folder, and each
 * level's picture, collision map and dominant ground colours. Loads and lookups throw
 * runtime_error when a name is unknown or nothing usable is found.
 */
#include "content_set.h"

#include "image_table.h"
#include "picture_files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace vantorix::content {

namespace fs = std::filesystem;

namespace {

SpriteSheet TankSheet(const fs::path& file, std::string_view like) {
  // Tank GIFs are read with the key and pattern size of the table entry named by `like`.
  const ImageFormat& format = FindImage(like);
  return SpriteSheet{ReadGif(file.string()).picture, format.key, format.pattern_width, format.pattern_height};
}

}  // namespace

SpriteSheet LoadImage(const std::string& image_dir, std::string_view name) {
  const ImageFormat& format = FindImage(name);
  fs::path file = fs::path(image_dir) / (std::string(name) + ".GIF");
  return SpriteSheet{ReadGif(file.string()).picture, format.key, format.pattern_width, format.pattern_height};
}

std::vector<TankSheets> LoadTanks(const std::string& tank_dir) {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(tank_dir))
    if (e.is_directory()) folders.push_back(e.path());
  // directory_iterator gives no set order, so sorting keeps the tank list the same on every run.
  std::sort(folders.begin(), folders.end());
  std::vector<TankSheets> tanks;
  for (const fs::path& folder : folders) {
    std::string name = folder.filename().string();
    // A folder named X must hold TX.GIF for the hull and UX.GIF for the turret.
    tanks.push_back({name, TankSheet(folder / ("T" + name + ".GIF"), "TP1"),
                     TankSheet(folder / ("U" + name + ".GIF"), "UP1")});
  }
  // The error comes only when the directory has no subfolders at all.
  if (tanks.empty()) throw std::runtime_error("no tank types under " + tank_dir);
  return tanks;
}

const TankSheets& FindTank(const std::vector<TankSheets>& tanks, std::string_view name) {
  for (const TankSheets& t : tanks)
    if (t.name == name) return t;
  throw std::runtime_error("no tank type " + std::string(name));
}

std::vector<LevelGround> LoadLevels(const std::vector<std::string>& level_dirs) {
  std::vector<LevelGround> levels;
  for (const std::string& dir : level_dirs) {
    LevelGround level;
    level.name = fs::path(dir).filename().string();
    level.picture = ReadBmp((fs::path(dir) / "LEVEL.BMP").string());
    level.collision = ReadBmp((fs::path(dir) / "COLI.BMP").string());
    level.colours = DominantGroundColours(level.picture, level.collision);
    // A level with no drivable ground stops the whole load.
    if (level.colours.empty()) throw std::runtime_error("no drivable ground in " + dir);
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace vantorix::content
