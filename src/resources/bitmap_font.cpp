#include "resources/bitmap_font.h"

#include "platform/image_catalogue.h"
#include "shell/form.h"

namespace vantorix {

int FontImageIndex(uint8_t font) {
  switch (font) {
    case 1:
      return kImgFontRed;
    case 2:
      return kImgFontBlue;
    case 3:
      return kImgFontX2;
    default:
      return kImgFont;
  }
}

int GlyphCell(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  for (int cell = 0; cell < kGlyphCount; ++cell) {
    if (kGlyphOrder[cell] == ch) return cell;
  }
  return kUnknownGlyphCell;
}

void TForm1::DrawText(uint8_t Font, const std::string& Text, uint16_t X, uint16_t Y) {
  const ImageItem& font = ImageList.Item(FontImageIndex(Font));
  const int w = font.DeclaredPatternWidth();
  const int h = font.DeclaredPatternHeight();
  Bitmap565& surface = P.display->BackSurface();
  int column = 1;  // the first character stands one cell right of X
  for (const char ch : Text) {
    if (ch == '|') {
      Y = static_cast<uint16_t>(Y + h + 1);
      column = 1;
      continue;
    }
    // Fonts always leave out their black key, whatever the item says.
    font.DrawTransparent(surface, GlyphCell(ch), X + w * column, Y);
    ++column;
  }
}

}  // namespace vantorix
