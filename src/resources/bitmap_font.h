#pragma once
// The game's four bitmap fonts: which image item a font number draws with,
// and which glyph cell a character takes.

#include <cstdint>

namespace vantorix {

// 67 cells.  Cells 27/28 (small a, t) and 59 (second "=") are never picked
// because lookups take the first occurrence after upper-casing; cell 30 is
// the stand-in for every character the font lacks.
inline constexpr char kGlyphOrder[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\"at  0123456789<>=()-'!_+\\/{}^&%.=$#\xC5\xD6\xC4?*";
inline constexpr int kGlyphCount = 67;
static_assert(sizeof(kGlyphOrder) - 1 == kGlyphCount);
inline constexpr int kUnknownGlyphCell = 30;

// Font 1 red, 2 blue, 3 double size; 0 and every other number the plain
// small font.
int FontImageIndex(uint8_t font);

// Only a..z are upper-cased; anything not in the order gives cell 30.
int GlyphCell(char ch);

}  // namespace vantorix
