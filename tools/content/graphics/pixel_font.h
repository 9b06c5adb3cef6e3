#pragma once
// The game's own bitmap font: 67 glyphs in the game's glyph order, each
// 4 x 5 pixels inside a 5 x 6 cell (one blank column and row keep letters
// apart).  Used for the font images and to letter the generated pictures.

#include "raster.h"

#include <string_view>

namespace vantorix::content {

inline constexpr int kGlyphCount = 67;
inline constexpr int kGlyphWidth = 4;
inline constexpr int kGlyphHeight = 5;
inline constexpr int kCellWidth = 5;
inline constexpr int kCellHeight = 6;

// Cell of a character as the game looks it up: small a..z use the
// capitals, anything unknown gives cell 30.
int GlyphCell(unsigned char c);
// True when pixel (x, y) of glyph `cell` is set.
bool GlyphPixel(int cell, int x, int y);

// Draws text with glyphs scaled by `scale`, advancing one cell per
// character; `shadow` (if given) is drawn one scaled pixel down-right.
void DrawPixelText(Raster& target, std::string_view text, int x, int y, int scale, Rgb colour,
                   const Rgb* shadow = nullptr);
// Width in pixels of text drawn with DrawPixelText.
int PixelTextWidth(std::string_view text, int scale);

}  // namespace vantorix::content
