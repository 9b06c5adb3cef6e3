#pragma once
// Measures of a sprite sheet as the game cuts and draws it: patterns of a
// fixed size, row by row, and a key colour that is never drawn.

#include "raster.h"

#include <vector>

namespace vantorix::content {

struct SpriteSheet {
  Raster picture;
  Rgb key;
  int pattern_w = 0, pattern_h = 0;  // the whole picture when 0

  int PatternWidth() const { return pattern_w ? pattern_w : picture.Width(); }
  int PatternHeight() const { return pattern_h ? pattern_h : picture.Height(); }
  int Columns() const { return picture.Width() / PatternWidth(); }
  int PatternCount() const { return Columns() * (picture.Height() / PatternHeight()); }
  // Pixel (x, y) of pattern p; false outside the pattern.
  bool Painted(int p, int x, int y) const;
  Rgb At(int p, int x, int y) const;
};

// Per-channel median: robust against a few highlights or rivets.
Rgb MedianColour(const std::vector<Rgb>& colours);
// Every painted pixel of every pattern.
std::vector<Rgb> PaintedColours(const SpriteSheet& sheet);

// The rim is every painted pixel with a 4-neighbour that is not painted
// (key, or outside its pattern); the core is every other painted pixel.
// Each is the median over all patterns; a sheet without core pixels gets
// its rim as core.
struct RimAndCore {
  Rgb rim, core;
};
RimAndCore SplitRimAndCore(const SpriteSheet& sheet);

// Share of checkerboard pixels: pixels whose four neighbours inside the
// pattern are all the other of painted and key (lone dots and pin holes),
// counted over all patterns, per painted pixel.  A 50% dither scores about
// 1 (its dots and its holes both count), a solid shape 0.
double CheckerboardShare(const SpriteSheet& sheet);

// Mean position of the painted pixels of pattern p, relative to the
// pattern's top-left corner; {-1, -1} for an empty pattern.
PointF PaintedCentroid(const SpriteSheet& sheet, int p);

// Where a shadow falls relative to its object, averaged over the patterns
// both show: centroid of the shadow minus centroid of the object, plus the
// offset the game draws the shadow at.
PointF ShadowOffset(const SpriteSheet& shadow, const SpriteSheet& object, PointF drawn_at);

}  // namespace vantorix::content
