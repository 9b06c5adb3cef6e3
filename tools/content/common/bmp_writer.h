#pragma once
// Uncompressed Windows BMP files (BITMAPINFOHEADER, bottom-up rows padded
// to four bytes), the form level pictures are stored in.

#include "raster.h"

#include <string>
#include <vector>

namespace vantorix::content {

// 24 bits per pixel.  Throws std::runtime_error on failure.
void WriteBmp24(const std::string& path, const Raster& picture);

// 8 bits per pixel with a palette of the picture's own colours, sorted by
// 0xRRGGBB.  Throws std::runtime_error when it has more than 256 colours.
void WriteBmp8(const std::string& path, const Raster& picture);

// Serialised forms, for callers that pack the bytes themselves.
std::vector<uint8_t> EncodeBmp24(const Raster& picture);
std::vector<uint8_t> EncodeBmp8(const Raster& picture);

}  // namespace vantorix::content
