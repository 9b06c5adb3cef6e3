#include "platform/sdl/pixel_convert.h"

namespace vantorix {

void ConvertRowRgb565ToXrgb8888(const uint16_t* source, uint32_t* destination, int count) {
  // Plain arithmetic per pixel: the compiler vectorises it, which beats a
  // 256 KiB lookup table that would crowd the cache every frame.
  for (int i = 0; i < count; ++i) destination[i] = Rgb565ToXrgb8888(source[i]);
}

}  // namespace vantorix
