#include "key_colour.h"

namespace vantorix::content {

Rgb AvoidKey(Rgb c, Rgb key) {
  if (!CollapsesOnto(c, key)) return c;
  // Stepping green by one 565 level is the smallest visible change
  // (green has six bits); go toward the middle so we never wrap.
  Rgb out = c;
  out.g = static_cast<uint8_t>(c.g >= 128 ? (c.g & 0xFC) - 4 : (c.g | 0x03) + 1);
  return out;
}

void SeparateFromKey(Raster& picture, Rgb key) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      Rgb c = picture.Get(x, y);
      if (!(c == key)) picture.Set(x, y, AvoidKey(c, key));
    }
}

void RemoveKey(Raster& picture, Rgb key) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) picture.Set(x, y, AvoidKey(picture.Get(x, y), key));
}

}  // namespace vantorix::content
