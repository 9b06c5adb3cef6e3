/*
 * Implements pattern addressing for sprite sheets and measures over their painted pixels. Patterns
 * are numbered row by row across the sheet. Painted treats coordinates outside a pattern as
 * unpainted, which the rim, checkerboard and centroid measures rely on at pattern borders.
 * PaintedCentroid feeds ShadowOffset, and MedianColour feeds SplitRimAndCore.
 */
#include "sprite_measures.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vantorix::content {

bool SpriteSheet::Painted(int p, int x, int y) const {
  // Coordinates outside the pattern count as unpainted, so a neighbouring pattern never bleeds in.
  if (x < 0 || y < 0 || x >= PatternWidth() || y >= PatternHeight()) return false;
  return !(At(p, x, y) == key);
}

Rgb SpriteSheet::At(int p, int x, int y) const {
  // For example, 64-pixel patterns on a 256-wide sheet give 4 columns, so pattern 6 starts at
  // (128, 64).
  return picture.Get((p % Columns()) * PatternWidth() + x, (p / Columns()) * PatternHeight() + y);
}

Rgb MedianColour(const std::vector<Rgb>& colours) {
  if (colours.empty()) throw std::runtime_error("median of no colours");
  std::array<std::vector<uint8_t>, 3> channels;
  for (Rgb c : colours) {
    channels[0].push_back(c.r);
    channels[1].push_back(c.g);
    channels[2].push_back(c.b);
  }
  std::array<uint8_t, 3> mid{};
  for (int ch = 0; ch < 3; ++ch) {
    auto& v = channels[ch];
    // With an even count this takes the upper middle: 4 values give index 2.
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    mid[ch] = v[v.size() / 2];
  }
  return Rgb{mid[0], mid[1], mid[2]};
}

std::vector<Rgb> PaintedColours(const SpriteSheet& sheet) {
  std::vector<Rgb> out;
  for (int p = 0; p < sheet.PatternCount(); ++p)
    for (int y = 0; y < sheet.PatternHeight(); ++y)
      for (int x = 0; x < sheet.PatternWidth(); ++x)
        if (sheet.Painted(p, x, y)) out.push_back(sheet.At(p, x, y));
  return out;
}

RimAndCore SplitRimAndCore(const SpriteSheet& sheet) {
  std::vector<Rgb> rim, core;
  for (int p = 0; p < sheet.PatternCount(); ++p)
    for (int y = 0; y < sheet.PatternHeight(); ++y)
      for (int x = 0; x < sheet.PatternWidth(); ++x) {
        if (!sheet.Painted(p, x, y)) continue;
        bool edge = !sheet.Painted(p, x - 1, y) || !sheet.Painted(p, x + 1, y) || !sheet.Painted(p, x, y - 1) ||
                    !sheet.Painted(p, x, y + 1);
        (edge ? rim : core).push_back(sheet.At(p, x, y));
      }
  Rgb rim_colour = MedianColour(rim);
  // A sheet with no painted pixel leaves rim empty, so MedianColour throws.
  return {rim_colour, core.empty() ? rim_colour : MedianColour(core)};
}

double CheckerboardShare(const SpriteSheet& sheet) {
  size_t painted = 0, checker = 0;
  const int w = sheet.PatternWidth(), h = sheet.PatternHeight();
  for (int p = 0; p < sheet.PatternCount(); ++p)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool self = sheet.Painted(p, x, y);
        painted += self;
        // The pattern's border has neighbours the game never shows together.
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) continue;
        // A lone painted dot in key and a lone key hole in paint both count.
        if (sheet.Painted(p, x - 1, y) != self && sheet.Painted(p, x + 1, y) != self &&
            sheet.Painted(p, x, y - 1) != self && sheet.Painted(p, x, y + 1) != self)
          ++checker;
      }
  // A sheet with nothing painted gives 0.
  return painted ? static_cast<double>(checker) / static_cast<double>(painted) : 0.0;
}

PointF PaintedCentroid(const SpriteSheet& sheet, int p) {
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < sheet.PatternHeight(); ++y)
    for (int x = 0; x < sheet.PatternWidth(); ++x)
      if (sheet.Painted(p, x, y)) {
        // Pixel centres are used, so a single pixel at (0, 0) gives (0.5, 0.5).
        sx += x + 0.5;
        sy += y + 0.5;
        ++n;
      }
  // -1 cannot be a real centroid, since real centroids are at least 0.5.
  if (n == 0) return {-1, -1};
  return {sx / n, sy / n};
}

PointF ShadowOffset(const SpriteSheet& shadow, const SpriteSheet& object, PointF drawn_at) {
  double dx = 0, dy = 0, n = 0;
  // Only patterns present in both sheets are paired.
  for (int p = 0; p < std::min(shadow.PatternCount(), object.PatternCount()); ++p) {
    PointF s = PaintedCentroid(shadow, p), o = PaintedCentroid(object, p);
    // Patterns that are empty in either sheet are skipped.
    if (s.x < 0 || o.x < 0) continue;
    dx += s.x - o.x;
    dy += s.y - o.y;
    ++n;
  }
  // With no usable pair, only the drawing offset is returned.
  if (n == 0) return drawn_at;
  return {dx / n + drawn_at.x, dy / n + drawn_at.y};
}

}  // namespace vantorix::content
