#pragma once
// RGB565 back-surface pixels widened to the 32-bit XRGB8888 the renderer's
// streaming texture holds.  Each channel's top bits are repeated into the
// new low bits, so full intensity stays full (31 -> 255, 63 -> 255) and
// black stays black.

#include <cstdint>

namespace vantorix {

constexpr uint32_t Rgb565ToXrgb8888(uint16_t pixel) {
  const uint32_t r5 = (pixel >> 11) & 0x1F;
  const uint32_t g6 = (pixel >> 5) & 0x3F;
  const uint32_t b5 = pixel & 0x1F;
  const uint32_t r = (r5 << 3) | (r5 >> 2);
  const uint32_t g = (g6 << 2) | (g6 >> 4);
  const uint32_t b = (b5 << 3) | (b5 >> 2);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Converts count pixels from source into destination.
void ConvertRowRgb565ToXrgb8888(const uint16_t* source, uint32_t* destination, int count);

}  // namespace vantorix
