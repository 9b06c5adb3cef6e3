#pragma once
// Copying rectangles of RGB565 pixels between pictures, clipped to both.
// These are the inner loops of every frame (sprites, level picture, fonts),
// so they stay plain loops the compiler can vectorise.

#include <cstdint>

#include "platform/bitmap565.h"

namespace vantorix {

// A rectangle of pixels; Right and Bottom are one past the last column/row.
struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  static constexpr PixelRect FromSize(int left, int top, int width, int height) {
    return PixelRect{left, top, left + width, top + height};
  }
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool operator==(const PixelRect&) const = default;
};

// Open-rectangle overlap: rectangles that only share an edge do not overlap,
// and an empty rectangle overlaps nothing.
constexpr bool RectsOverlap(const PixelRect& a, const PixelRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom &&
         !a.Empty() && !b.Empty();
}

constexpr PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
  PixelRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
              a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
  if (r.Empty()) return PixelRect{};
  return r;
}

// Copies srcRect of src so that its top-left lands on (x, y) of dest.
// Parts of srcRect outside src, and of the target outside dest, are skipped.
void BlitOpaque(Bitmap565& dest, int x, int y, const Bitmap565& src, const PixelRect& srcRect);

// As BlitOpaque, but pixels equal to key are left out.
void BlitKeyed(Bitmap565& dest, int x, int y, const Bitmap565& src, const PixelRect& srcRect,
               uint16_t key);

// Scales srcRect of src onto destRect of dest by nearest neighbour: target
// pixel (i, j) of destRect takes source pixel (i * srcW / destW,
// j * srcH / destH).  With keyed set, pixels equal to key are left out.
// Clipped to dest; nothing happens when either rectangle is empty or
// srcRect is not wholly inside src.
void StretchBlit(Bitmap565& dest, const PixelRect& destRect, const Bitmap565& src,
                 const PixelRect& srcRect, bool keyed, uint16_t key);

}  // namespace vantorix
