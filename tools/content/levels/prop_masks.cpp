/*
 * Turns prop pictures into solid/empty masks by comparing each pixel's colour with the transparent
 * key after both are cut down to RGB565. ReadPropMask takes the first image of a GIF and keeps
 * only its top-left pattern. MaskOfPicture does the same for a picture already in memory. Shrunk
 * erodes a mask by a round brush. PropMaskLibrary::Get reads each named GIF the first time it is
 * asked for and then serves the stored mask.
 */
#include "prop_masks.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>

namespace vantorix::levels {

namespace {

uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
  // Low bits are dropped before comparing, so close colours match the key: (248,0,0) and (255,0,0)
  // both give 0xF800.
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
uint16_t Rgb565(const GifColorType& c) { return Rgb565(c.Red, c.Green, c.Blue); }

}  // namespace

// Set stores only 0 or 1, so the sum is the number of solid pixels.
int PropMask::Count() const {
  int n = 0;
  for (uint8_t s : solid_) n += s;
  return n;
}

PropMask ReadPropMask(const std::string& gif_path, int pattern_width, int pattern_height) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(gif_path.c_str(), &error);
  if (gif == nullptr) throw std::runtime_error("cannot open prop picture " + gif_path);
  // The closer runs DGifCloseFile on every exit below, both on the throws and on the normal
  // return.
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      int e = 0;
      DGifCloseFile(gif, &e);
    }
  } closer{gif};
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) throw std::runtime_error("cannot read " + gif_path);
  const SavedImage& image = gif->SavedImages[0];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  GraphicsControlBlock gcb;
  // A GIF whose first image has no transparent index, or an index outside its colour map, is
  // rejected rather than treated as fully solid.
  if (map == nullptr || DGifSavedExtensionToGCB(gif, 0, &gcb) != GIF_OK || gcb.TransparentColor < 0 ||
      gcb.TransparentColor >= map->ColorCount) {
    throw std::runtime_error(gif_path + " has no transparent colour");
  }
  const uint16_t key = Rgb565(map->Colors[gcb.TransparentColor]);
  const int w = image.ImageDesc.Width;
  const int h = image.ImageDesc.Height;
  // A pattern size of 0 or less takes the whole picture, and a size larger than the picture is
  // clamped to it; a 25-wide pattern on a 100-wide strip keeps columns 0..24.
  const int pw = pattern_width > 0 ? std::min(pattern_width, w) : w;
  const int ph = pattern_height > 0 ? std::min(pattern_height, h) : h;
  PropMask mask(pw, ph);
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      // Rows are addressed with the full image width w, not the pattern width, because the pattern
      // is cut out of the wider raster.
      const int index = image.RasterBits[y * w + x];
      mask.Set(x, y, index < map->ColorCount && Rgb565(map->Colors[index]) != key);
    }
  }
  return mask;
}

PropMask MaskOfPicture(const content::Raster& picture, content::Rgb key) {
  const uint16_t key565 = Rgb565(key.r, key.g, key.b);
  PropMask mask(picture.Width(), picture.Height());
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const content::Rgb c = picture.Get(x, y);
      mask.Set(x, y, Rgb565(c.r, c.g, c.b) != key565);
    }
  }
  return mask;
}

// A pixel survives only if every pixel within Euclidean distance `pixels` is solid. At() is false
// outside the mask, so pixels near the border go too. With pixels = 1 only the four direct
// neighbours are checked, so an isolated 3x3 solid square shrinks to its centre pixel.
PropMask Shrunk(const PropMask& mask, int pixels) {
  if (pixels <= 0) return mask;
  PropMask out(mask.Width(), mask.Height());
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      bool keep = mask.At(x, y);
      for (int dy = -pixels; dy <= pixels && keep; ++dy) {
        for (int dx = -pixels; dx <= pixels && keep; ++dx) {
          if (dx * dx + dy * dy <= pixels * pixels) keep = mask.At(x + dx, y + dy);
        }
      }
      out.Set(x, y, keep);
    }
  }
  return out;
}

const PropMask& PropMaskLibrary::Get(const std::string& name) {
  auto it = masks_.find(name);
  // std::map keeps references valid across later insertions, so earlier returned masks stay
  // usable. If ReadPropMask throws, nothing is stored for that name.
  if (it == masks_.end()) it = masks_.emplace(name, ReadPropMask(graphics_dir_ + "/" + name + ".GIF")).first;
  return it->second;
}

}  // namespace vantorix::levels
