#include "ui_parts.h"

#include "pixel_font.h"
#include "random.h"

namespace vantorix::content {

void Plate(Raster& r, int x, int y, int w, int h, Rgb face) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      double grain = ValueNoise(404, xx * 0.9, yy * 0.08);
      Rgb c = Shade(face, 0.92 + grain * 0.16 - yy * 0.1 / h);
      if (yy < 2 || xx < 2) c = Shade(face, 1.45);
      if (yy >= h - 2 || xx >= w - 2) c = Shade(face, 0.5);
      if ((yy == 0 && xx < w - 1) || (xx == 0 && yy < h - 1)) c = Shade(face, 1.7);
      r.Set(x + xx, y + yy, c);
    }
  r.DrawRect(x, y, w, h, Shade(face, 0.35));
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
  r.DrawLine(x, y + h - 1, x + w - 1, y + h - 1, Rgb{110, 120, 114});
  r.DrawLine(x + w - 1, y, x + w - 1, y + h - 1, Rgb{110, 120, 114});
}

void Label(Raster& r, std::string_view text, int x, int y, int scale, Rgb colour) {
  const Rgb shadow{16, 18, 16};
  DrawPixelText(r, text, x, y, scale, colour, &shadow);
}

void MetalTitle(Raster& r, std::string_view text, int x, int y, int scale, Rgb top, Rgb bottom) {
  int height = kGlyphHeight * scale;
  // Outline and shadow first, then the gradient face.
  const Rgb outline{18, 16, 14};
  for (int oy = -2; oy <= 2; ++oy)
    for (int ox = -2; ox <= 2; ++ox) DrawPixelText(r, text, x + ox, y + oy, scale, outline);
  DrawPixelText(r, text, x + scale / 2 + 2, y + scale / 2 + 2, scale, Rgb{24, 20, 16});
  Raster face(PixelTextWidth(text, scale) + scale, height + scale, Rgb{0, 0, 0});
  const Rgb mark{1, 1, 1};
  DrawPixelText(face, text, 0, 0, scale, mark);
  for (int yy = 0; yy < face.Height(); ++yy)
    for (int xx = 0; xx < face.Width(); ++xx) {
      if (!(face.Get(xx, yy) == mark)) continue;
      double t = yy / static_cast<double>(height);
      Rgb c = Mix(top, bottom, t);
      if (yy % scale == 0) c = Shade(c, 1.25);  // bevel highlight on each pixel block's top
      if (xx % scale == scale - 1) c = Shade(c, 0.8);
      if (t > 0.46 && t < 0.54) c = Shade(c, 1.35);  // horizon reflection
      r.Set(x + xx, y + yy, c);
    }
}

}  // namespace vantorix::content
