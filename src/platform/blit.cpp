#include "platform/blit.h"

#include <algorithm>
#include <cstdint>

namespace vantorix {
namespace {

// The part of a copy that survives clipping against both pictures: a source
// origin, a target origin and a size, all inside their pictures.
struct ClippedCopy {
  int SrcX = 0;
  int SrcY = 0;
  int DestX = 0;
  int DestY = 0;
  int Width = 0;
  int Height = 0;
};

// Worked in 64 bits so that far-off positions (parked sprites, huge
// offsets) cannot overflow while being clipped away.
bool ClipCopy(const Bitmap565& dest, int x, int y, const Bitmap565& src, const PixelRect& srcRect,
              ClippedCopy& out) {
  if (dest.Empty() || src.Empty()) return false;
  int64_t sl = std::max<int64_t>(srcRect.Left, 0);
  int64_t st = std::max<int64_t>(srcRect.Top, 0);
  int64_t sr = std::min<int64_t>(srcRect.Right, src.Width);
  int64_t sb = std::min<int64_t>(srcRect.Bottom, src.Height);
  // Where the clipped source's corner lands.
  int64_t dl = int64_t{x} + (sl - srcRect.Left);
  int64_t dt = int64_t{y} + (st - srcRect.Top);
  if (dl < 0) {
    sl -= dl;
    dl = 0;
  }
  if (dt < 0) {
    st -= dt;
    dt = 0;
  }
  int64_t w = std::min<int64_t>(sr - sl, dest.Width - dl);
  int64_t h = std::min<int64_t>(sb - st, dest.Height - dt);
  if (w <= 0 || h <= 0) return false;
  out = ClippedCopy{static_cast<int>(sl), static_cast<int>(st), static_cast<int>(dl),
                    static_cast<int>(dt), static_cast<int>(w), static_cast<int>(h)};
  return true;
}

}  // namespace

void BlitOpaque(Bitmap565& dest, int x, int y, const Bitmap565& src, const PixelRect& srcRect) {
  ClippedCopy c;
  if (!ClipCopy(dest, x, y, src, srcRect, c)) return;
  for (int row = 0; row < c.Height; ++row) {
    const uint16_t* s = src.Row(c.SrcY + row) + c.SrcX;
    uint16_t* d = dest.Row(c.DestY + row) + c.DestX;
    std::copy(s, s + c.Width, d);
  }
}

void BlitKeyed(Bitmap565& dest, int x, int y, const Bitmap565& src, const PixelRect& srcRect,
               uint16_t key) {
  ClippedCopy c;
  if (!ClipCopy(dest, x, y, src, srcRect, c)) return;
  for (int row = 0; row < c.Height; ++row) {
    const uint16_t* __restrict s = src.Row(c.SrcY + row) + c.SrcX;
    uint16_t* __restrict d = dest.Row(c.DestY + row) + c.DestX;
    // Written as an unconditional store of a select so the loop becomes a
    // vector compare-and-blend instead of a branch per pixel.
    for (int i = 0; i < c.Width; ++i) {
      uint16_t sp = s[i];
      d[i] = sp == key ? d[i] : sp;
    }
  }
}

void StretchBlit(Bitmap565& dest, const PixelRect& destRect, const Bitmap565& src,
                 const PixelRect& srcRect, bool keyed, uint16_t key) {
  if (dest.Empty() || src.Empty() || destRect.Empty() || srcRect.Empty()) return;
  if (srcRect.Left < 0 || srcRect.Top < 0 || srcRect.Right > src.Width ||
      srcRect.Bottom > src.Height)
    return;
  const int64_t dw = int64_t{destRect.Right} - destRect.Left;
  const int64_t dh = int64_t{destRect.Bottom} - destRect.Top;
  const int64_t sw = srcRect.Width();
  const int64_t sh = srcRect.Height();
  const int64_t x0 = std::max<int64_t>(destRect.Left, 0);
  const int64_t y0 = std::max<int64_t>(destRect.Top, 0);
  const int64_t x1 = std::min<int64_t>(destRect.Right, dest.Width);
  const int64_t y1 = std::min<int64_t>(destRect.Bottom, dest.Height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t sy = srcRect.Top + (y - destRect.Top) * sh / dh;
    const uint16_t* s = src.Row(static_cast<int>(sy)) + srcRect.Left;
    uint16_t* d = dest.Row(static_cast<int>(y));
    for (int64_t x = x0; x < x1; ++x) {
      const uint16_t sp = s[(x - destRect.Left) * sw / dw];
      if (!keyed || sp != key) d[x] = sp;
    }
  }
}

}  // namespace vantorix
