#pragma once
// Writes a picture as a single-image GIF with an exact palette built from
// the picture's own colours.  Pictures with more than 256 colours are
// refused (reduce them with LimitColours first), so what the game shows
// is exactly what was painted.

#include "raster.h"

#include <optional>
#include <string>

namespace vantorix::content {

// transparent: when given, the file is GIF89 with that colour's palette
// entry as the transparent index (the colour is added to the palette even
// if no pixel uses it).  Throws std::runtime_error on failure.
void WriteGif(const std::string& path, const Raster& picture, std::optional<Rgb> transparent = std::nullopt);

}  // namespace vantorix::content
