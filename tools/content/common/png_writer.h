#pragma once
// Writes a picture as a 24-bit RGB PNG (used for the contact sheet that
// people look at; the game itself never reads PNG).

#include "raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::content {

std::vector<uint8_t> EncodePng(const Raster& picture);
// Throws std::runtime_error on failure.
void WritePng(const std::string& path, const Raster& picture);

}  // namespace vantorix::content
