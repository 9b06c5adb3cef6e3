#pragma once
// Writes a picture as a 24-bit RGB PNG (the contact sheet people look at),
// or as 32-bit RGBA with one colour made fully transparent (the desktop
// icon).  The game itself never reads PNG.

#include "raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::content {

// With `transparent`, pixels of that colour get alpha 0 (and are stored as
// black), every other pixel alpha 255.
std::vector<uint8_t> EncodePng(const Raster& picture, const Rgb* transparent = nullptr);
// Throws std::runtime_error on failure.
void WritePng(const std::string& path, const Raster& picture, const Rgb* transparent = nullptr);

}  // namespace vantorix::content
