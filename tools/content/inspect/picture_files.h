#pragma once
// Reads back the pictures the generators wrote, exactly as stored: the
// GIFs of the graphics (with the colour of their transparent index) and
// the 8- and 24-bit BMPs of the levels.

#include "raster.h"

#include <optional>
#include <string>

namespace vantorix::content {

struct GifPicture {
  Raster picture;
  std::optional<Rgb> key;  // the colour of the GIF89 transparent index, if any
};

// Throws std::runtime_error when the file is missing or not a GIF.
GifPicture ReadGif(const std::string& path);
// Uncompressed 8-bit (palette) and 24-bit BMPs, bottom-up or top-down.
Raster ReadBmp(const std::string& path);

}  // namespace vantorix::content
