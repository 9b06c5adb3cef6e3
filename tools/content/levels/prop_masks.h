#pragma once
// The solid shape of a prop: every pixel of its picture the game draws.
// The masks come from the graphics generator's own GIFs, the files the
// game loads, so a footprint can never drift from the picture when the
// picture is repainted.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "raster.h"

namespace vantorix::levels {

class PropMask {
 public:
  PropMask() = default;
  PropMask(int width, int height) : width_(width), height_(height), solid_(static_cast<std::size_t>(width) * height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && solid_[static_cast<std::size_t>(y) * width_ + x] != 0;
  }
  void Set(int x, int y, bool solid) { solid_[static_cast<std::size_t>(y) * width_ + x] = solid ? 1 : 0; }
  int Count() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> solid_;
};

// The first pattern of a GIF as the game keys it out: a pixel is empty
// when its colour equals the transparent colour in 16 bits (RGB565).
// pattern_width/height 0 take the whole picture.  Throws when the file is
// missing, unreadable or has no transparent colour.
PropMask ReadPropMask(const std::string& gif_path, int pattern_width = 0, int pattern_height = 0);

// A picture the level brings itself, keyed the same way.
PropMask MaskOfPicture(const content::Raster& picture, content::Rgb key);

// The mask without a rim of `pixels` around its edge (a pixel stays when
// every pixel within that distance is solid): for pictures whose edges
// are soft, leaves or fur, that a tank should brush rather than stop at.
PropMask Shrunk(const PropMask& mask, int pixels);

// Masks by image name, read once from <graphics_dir>/<name>.GIF.
class PropMaskLibrary {
 public:
  explicit PropMaskLibrary(std::string graphics_dir) : graphics_dir_(std::move(graphics_dir)) {}
  // For tests and custom pictures: a mask given rather than read.
  void Add(const std::string& name, PropMask mask) { masks_[name] = std::move(mask); }
  const PropMask& Get(const std::string& name);

 private:
  std::string graphics_dir_;
  std::map<std::string, PropMask> masks_;
};

}  // namespace vantorix::levels
