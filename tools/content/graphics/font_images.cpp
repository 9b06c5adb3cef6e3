// The four bitmap fonts: 67 cells in one row, in the game's glyph order.

#include "image_book.h"
#include "key_colour.h"
#include "pixel_font.h"

namespace vantorix::content {

namespace {

// Small fonts: 4 x 5 glyphs, lighter at the top, with a darker shadow
// pixel down-right so text stays readable on bright ground.
Raster SmallFont(Rgb top, Rgb bottom, Rgb shadow) {
  Raster r(kCellWidth * kGlyphCount, kCellHeight, kBlack);
  for (int cell = 0; cell < kGlyphCount; ++cell) {
    int left = cell * kCellWidth;
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (GlyphPixel(cell, x, y)) r.Set(left + x + 1, y + 1, shadow);
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (GlyphPixel(cell, x, y)) r.Set(left + x, y, Mix(top, bottom, y / (kGlyphHeight - 1.0)));
  }
  return r;
}

// Double size: every glyph pixel becomes 2 x 2 with a bevel, on a shadow.
Raster LargeFont() {
  constexpr int kScale = 2;
  Raster r(kCellWidth * kScale * kGlyphCount, kCellHeight * kScale, kBlack);
  const Rgb shadow{36, 40, 52}, top{255, 252, 236}, bottom{170, 190, 214};
  for (int cell = 0; cell < kGlyphCount; ++cell) {
    int left = cell * kCellWidth * kScale;
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (GlyphPixel(cell, x, y)) r.FillRect(left + x * kScale + 1, y * kScale + 1, kScale, kScale, shadow);
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (GlyphPixel(cell, x, y)) {
          Rgb c = Mix(top, bottom, y / (kGlyphHeight - 1.0));
          r.FillRect(left + x * kScale, y * kScale, kScale, kScale, c);
          r.Set(left + x * kScale + 1, y * kScale + 1, Shade(c, 0.86));
        }
  }
  return r;
}

}  // namespace

void PaintFontImages(ImageBook& book) {
  book["font"] = SmallFont(Rgb{255, 255, 250}, Rgb{196, 200, 204}, Rgb{60, 62, 66});
  book["font_blue"] = SmallFont(Rgb{150, 200, 255}, Rgb{60, 120, 240}, Rgb{20, 30, 80});
  book["font_red"] = SmallFont(Rgb{255, 170, 150}, Rgb{236, 60, 44}, Rgb{80, 20, 16});
  book["fontX2"] = LargeFont();
}

}  // namespace vantorix::content
