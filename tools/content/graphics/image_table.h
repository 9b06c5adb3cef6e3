#pragma once
// The game's 92 images in their fixed index order, with the pattern size
// and key colour each is cut and drawn with.  The generator paints every
// one of them; the order is the order the game's image list declares.

#include "raster.h"

#include <array>
#include <string_view>

namespace vantorix::content {

struct ImageFormat {
  std::string_view name;
  int pattern_width;   // 0: the whole picture is one pattern
  int pattern_height;
  bool transparent;    // drawn with its key colour left out
  Rgb key;             // kept even for opaque items (the pixel test uses it)
};

inline constexpr int kImageCount = 92;
const std::array<ImageFormat, kImageCount>& ImageTable();
const ImageFormat& FindImage(std::string_view name);

}  // namespace vantorix::content
