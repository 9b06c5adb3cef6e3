#pragma once
// The game shows every picture in 16-bit RGB565 and compares key colours
// there, so a colour that merely looks different in 24 bits can still turn
// transparent.  These helpers keep painted colours clear of a key.

#include "raster.h"

#include <cstdint>

namespace vantorix::content {

constexpr uint16_t To565(Rgb c) {
  return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}
constexpr bool CollapsesOnto(Rgb c, Rgb key) { return To565(c) == To565(key); }

inline constexpr Rgb kFuchsia{255, 0, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kFlameKey{255, 16, 247};

// The nearest colour that stays distinct from key in 16 bits (c itself if
// it already is).
Rgb AvoidKey(Rgb c, Rgb key);
// Replaces every pixel that collapses onto key (but is not exactly key)
// with AvoidKey of it; exact key pixels stay as the transparent background.
void SeparateFromKey(Raster& picture, Rgb key);
// Same, but for opaque pictures: every pixel, the exact key included, moves.
void RemoveKey(Raster& picture, Rgb key);

}  // namespace vantorix::content
