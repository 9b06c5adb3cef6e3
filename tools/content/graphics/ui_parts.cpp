/*
 * Draws the shared interface pieces straight into a Raster. Plate and Slot paint pixels and lines
 * themselves, while Label and MetalTitle hand text to the pixel and stroke fonts.
 */
#include "ui_parts.h"

#include "pixel_font.h"
#include "random.h"
#include "stroke_font.h"

namespace vantorix::content {

void Plate(Raster& r, int x, int y, int w, int h, Rgb face) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      double grain = ValueNoise(404, xx * 0.9, yy * 0.08);
      // Brightness is 0.92..1.08 from the grain, less up to 0.1 toward the bottom, which gives a
      // slight top-down fade.
      Rgb c = Shade(face, 0.92 + grain * 0.16 - yy * 0.1 / h);
      // The order matters here: the light top/left band, then the dark bottom/right band (which
      // wins at the two mixed corners), then the brightest outer row and column, which stop one
      // pixel short of the far corner.
      if (yy < 2 || xx < 2) c = Shade(face, 1.45);
      if (yy >= h - 2 || xx >= w - 2) c = Shade(face, 0.5);
      if ((yy == 0 && xx < w - 1) || (xx == 0 && yy < h - 1)) c = Shade(face, 1.7);
      r.Set(x + xx, y + yy, c);
    }
  r.DrawRect(x, y, w, h, Shade(face, 0.35));
  // Rivets are placed only on plates larger than 16 in both directions, 5 pixels in from each
  // corner.
  if (w > 16 && h > 16) {
    for (int cx : {x + 5, x + w - 6})
      for (int cy : {y + 5, y + h - 6}) {
        r.FillCircle(cx + 0.5, cy + 0.5, 1.6, Shade(face, 0.55));
        r.Set(cx, cy, Shade(face, 1.6));
      }
  }
}

void Slot(Raster& r, int x, int y, int w, int h) {
  r.FillRect(x, y, w, h, kSlotFace);
  r.DrawLine(x, y, x + w - 1, y, Shade(kSlotFace, 0.5));
  r.DrawLine(x, y, x, y + h - 1, Shade(kSlotFace, 0.5));
  // Lit bottom and right edges against dark top and left edges make the slot look sunken.
  r.DrawLine(x, y + h - 1, x + w - 1, y + h - 1, Rgb{110, 120, 114});
  r.DrawLine(x + w - 1, y, x + w - 1, y + h - 1, Rgb{110, 120, 114});
}

void Label(Raster& r, std::string_view text, int x, int y, int scale, Rgb colour) {
  const Rgb shadow{16, 18, 16};
  DrawPixelText(r, text, x, y, scale, colour, &shadow);
}

void MetalTitle(Raster& r, std::string_view text, int x, int y, int height, Rgb top, Rgb bottom) {
  StrokeTitle(r, text, x, y, height, top, bottom);
}

int MetalTitleWidth(std::string_view text, int height) { return StrokeTextWidth(text, height); }

}  // namespace vantorix::content
