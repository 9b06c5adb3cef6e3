/*
 * Builds a preview picture of a level. It copies the level picture, draws pickups cropped to their
 * size, marks each start with a red tank-sized rectangle, and finally draws foreground objects,
 * which therefore cover what came before. Sprites come from a cache that lives for one call and is
 * filled first with the level's custom pictures, so those names are never read from disk. A
 * missing or unreadable GIF is cached as empty and silently skipped.
 */
#include "scene_preview.h"

#include <gif_lib.h>

#include <map>
#include <optional>

namespace vantorix::levels {

namespace {

struct Sprite {
  content::Raster picture;
  std::optional<content::Rgb> key;
};

// The first frame of a GIF and its transparent colour, if it has one.
std::optional<Sprite> ReadGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return std::nullopt;
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    return std::nullopt;
  }
  const SavedImage& image = gif->SavedImages[0];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  int transparent = -1;
  GraphicsControlBlock gcb;
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
  Sprite sprite;
  sprite.picture = content::Raster(image.ImageDesc.Width, image.ImageDesc.Height);
  for (int y = 0; y < image.ImageDesc.Height; ++y) {
    for (int x = 0; x < image.ImageDesc.Width; ++x) {
      const int index = image.RasterBits[y * image.ImageDesc.Width + x];
      // Pixels whose index is outside the colour map keep whatever the new raster starts with.
      if (map == nullptr || index >= map->ColorCount) continue;
      const GifColorType c = map->Colors[index];
      sprite.picture.Set(x, y, content::Rgb{c.Red, c.Green, c.Blue});
    }
  }
  if (transparent >= 0 && map != nullptr && transparent < map->ColorCount) {
    const GifColorType c = map->Colors[transparent];
    sprite.key = content::Rgb{c.Red, c.Green, c.Blue};
  }
  DGifCloseFile(gif, &error);
  return sprite;
}

// Only the first pattern of an animated picture is drawn.
void Draw(content::Raster& scene, const Sprite& sprite, int x, int y, int pattern_w, int pattern_h) {
  // The crop starts at the top-left corner, where the first pattern of a strip of patterns sits.
  const content::Raster first = sprite.picture.Crop(0, 0, pattern_w, pattern_h);
  scene.Blit(first, x, y, sprite.key ? &*sprite.key : nullptr);
}

}  // namespace

content::Raster ComposeScene(const LevelDesign& design, const content::Raster& level_picture,
                             const std::string& graphics_dir) {
  content::Raster scene = level_picture;
  std::map<std::string, std::optional<Sprite>> cache;
  for (const CustomPicture& c : design.custom_pictures) cache[c.item] = Sprite{c.picture, c.key};
  auto sprite = [&](const std::string& name) -> const std::optional<Sprite>& {
    auto it = cache.find(name);
    // std::map keeps the returned reference valid while later names are added. A failed read is
    // stored too, so it is not retried.
    if (it == cache.end()) it = cache.emplace(name, ReadGif(graphics_dir + "/" + name + ".GIF")).first;
    return it->second;
  };
  for (const Pickup& p : design.pickups) {
    if (const auto& s = sprite(p.image)) Draw(scene, *s, p.x, p.y, p.size, p.size);
  }
  for (const StartPosition& s : design.starts) {
    // A tank-sized marker where each tank starts.
    scene.DrawRect(s.x, s.y, kTankBox, kTankBox, content::Rgb{230, 40, 40});
  }
  for (const ForegroundObject& f : design.foreground) {
    if (const auto& s = sprite(f.image)) {
      // "flamme" is drawn as its first 25 × 25 pattern; every other object is drawn whole.
      const bool flame = f.image == "flamme";
      Draw(scene, *s, f.x, f.y, flame ? 25 : s->picture.Width(), flame ? 25 : s->picture.Height());
    }
  }
  return scene;
}

}  // namespace vantorix::levels
