/*
 * Draws text as thick, bevelled strokes. LetterFor gives each supported capital as polylines in a
 * unit box. StrokeTitle maps those polylines into pixel segments along a moving pen and builds one
 * signed distance as the minimum over all segments. From that distance it paints a shadow and a
 * dark outline, then renders the face through Bevelled and RenderFlat with a vertical colour
 * gradient. StrokeTextWidth uses the same letter widths and gaps, so callers can centre text
 * before drawing it.
 */
#include "stroke_font.h"

#include "shading.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantorix::content {

namespace {

using Polyline = std::vector<PointF>;
using Letter = std::vector<Polyline>;

constexpr double kPi = 3.14159265358979323846;

// Part of an ellipse from angle a0 to a1 (radians, y down).
Polyline Arc(double cx, double cy, double rx, double ry, double a0, double a1) {
  // Always 17 points and 16 segments, whatever the arc's span.
  Polyline p;
  for (int i = 0; i <= 16; ++i) {
    double a = a0 + (a1 - a0) * i / 16.0;
    p.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
  }
  return p;
}

Letter LetterFor(char c) {
  switch (c) {
    // Unit-box coordinates, x right and y down: (0, 0) is top-left and (1, 1) is bottom-right.
    case 'A': return {{{0, 1}, {0.5, 0}, {1, 1}}, {{0.22, 0.62}, {0.78, 0.62}}};
    case 'B': {
      Polyline top = Arc(0.62, 0.25, 0.3, 0.25, -kPi / 2, kPi / 2);
      Polyline bot = Arc(0.64, 0.74, 0.34, 0.26, -kPi / 2, kPi / 2);
      return {{{0.62, 0}, {0, 0}, {0, 1}, {0.64, 1}}, {{0, 0.49}, {0.64, 0.49}}, top, bot};
    }
    case 'C': return {Arc(0.55, 0.5, 0.5, 0.5, 0.25 * kPi, 1.75 * kPi)};
    case 'D': {
      Polyline arc = Arc(0.45, 0.5, 0.55, 0.5, -kPi / 2, kPi / 2);
      return {{{0.45, 0}, {0, 0}, {0, 1}, {0.45, 1}}, arc};
    }
    case 'E': return {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0.5}, {0.75, 0.5}}};
    case 'F': return {{{1, 0}, {0, 0}, {0, 1}}, {{0, 0.5}, {0.75, 0.5}}};
    case 'G': return {Arc(0.55, 0.5, 0.5, 0.5, 0.25 * kPi, 2.0 * kPi), {{1.05, 0.5}, {0.6, 0.5}}};
    case 'H': return {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 0.5}, {1, 0.5}}};
    case 'I': return {{{0.5, 0}, {0.5, 1}}, {{0.2, 0}, {0.8, 0}}, {{0.2, 1}, {0.8, 1}}};
    case 'K': return {{{0, 0}, {0, 1}}, {{1, 0}, {0.05, 0.55}}, {{0.35, 0.38}, {1, 1}}};
    case 'L': return {{{0, 0}, {0, 1}, {0.9, 1}}};
    case 'M': return {{{0, 1}, {0, 0}, {0.5, 0.6}, {1, 0}, {1, 1}}};
    case 'N': return {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}};
    case 'O': return {Arc(0.5, 0.5, 0.5, 0.5, 0, 2 * kPi)};
    case 'P': {
      Polyline bowl = Arc(0.62, 0.27, 0.38, 0.27, -kPi / 2, kPi / 2);
      return {{{0, 1}, {0, 0}, {0.62, 0}}, {{0, 0.54}, {0.62, 0.54}}, bowl};
    }
    case 'Q': return {Arc(0.5, 0.5, 0.5, 0.5, 0, 2 * kPi), {{0.6, 0.65}, {1.02, 1.05}}};
    case 'R': {
      Polyline bowl = Arc(0.62, 0.27, 0.38, 0.27, -kPi / 2, kPi / 2);
      return {{{0, 1}, {0, 0}, {0.62, 0}}, {{0, 0.54}, {0.62, 0.54}}, bowl, {{0.5, 0.54}, {1, 1}}};
    }
    case 'S': {
      // The two arcs are joined into one polyline, so the last point of the upper arc connects
      // straight to the first point of the lower one.
      Polyline s = Arc(0.5, 0.26, 0.48, 0.26, -0.1 * kPi, -1.5 * kPi);
      Polyline t = Arc(0.5, 0.74, 0.5, 0.26, -0.5 * kPi, 0.9 * kPi);
      s.insert(s.end(), t.begin(), t.end());
      return {s};
    }
    case 'T': return {{{0, 0}, {1, 0}}, {{0.5, 0}, {0.5, 1}}};
    case 'U': {
      Polyline u{{0, 0}, {0, 0.5}};
      Polyline arc = Arc(0.5, 0.5, 0.5, 0.5, kPi, 0);
      for (auto& p : arc) p.y = 0.5 + (p.y - 0.5) * -1;
      u.insert(u.end(), arc.begin(), arc.end());
      u.push_back({1, 0});
      return {u};
    }
    case 'V': return {{{0, 0}, {0.5, 1}, {1, 0}}};
    case 'W': return {{{0, 0}, {0.25, 1}, {0.5, 0.4}, {0.75, 1}, {1, 0}}};
    case 'X': return {{{0, 0}, {1, 1}}, {{1, 0}, {0, 1}}};
    case 'Y': return {{{0, 0}, {0.5, 0.5}, {1, 0}}, {{0.5, 0.5}, {0.5, 1}}};
    case 'Z': return {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    case 'J': return {{{1, 0}, {1, 0.7}, {0.8, 1}, {0.2, 1}, {0, 0.75}}};
    // Characters not listed, including space and digits, draw nothing but still take their width
    // from LetterWidth.
    default: return {};
  }
}

double LetterWidth(char c, int height) { return (c == 'I' ? 0.45 : c == ' ' ? 0.5 : 0.78) * height; }
double Gap(int height) { return 0.3 * height; }

}  // namespace

int StrokeTextWidth(std::string_view text, int height) {
  double w = 0;
  for (char c : text) w += LetterWidth(c, height) + Gap(height);
  // Each letter adds its width plus a gap, then the trailing gap is removed. Example: "AB" at
  // height 40 gives 2·(31.2 + 12) - 12 = 74.4, truncated to 74.
  return static_cast<int>(w - (text.empty() ? 0 : Gap(height)));
}

void StrokeTitle(Raster& r, std::string_view text, int x, int y, int height, Rgb top, Rgb bottom) {
  // All strokes in pixel coordinates, relative to (x, y).
  struct Segment {
    double ax, ay, bx, by;
  };
  std::vector<Segment> segments;
  double pen = 0;
  // Equal to the stroke half-width set below, so a stroke on the box edge stays inside the letter
  // box.
  double inset = height * 0.11;  // keeps the thick strokes inside the letter box
  for (char c : text) {
    double w = LetterWidth(c, height);
    // sx equals w for every letter.
    double sx = c == 'I' ? w / 1.0 : w;
    for (const Polyline& line : LetterFor(c))
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        auto map = [&](PointF p) {
          double px = c == 'I' ? pen + (p.x - 0.5) * sx * 0.9 + w / 2 : pen + inset + p.x * (sx - 2 * inset);
          return PointF{px, inset + p.y * (height - 2 * inset)};
        };
        PointF a = map(line[i]), b = map(line[i + 1]);
        segments.push_back({a.x, a.y, b.x, b.y});
      }
    pen += w + Gap(height);
  }
  // Half-thickness subtracted by SdSegment, so every stroke is 0.22·height thick.
  double half = height * 0.11;
  auto sd = [&](double u, double v) {
    double d = 1e9;
    for (const Segment& s : segments) d = std::min(d, SdSegment(u, v, s.ax, s.ay, s.bx, s.by, half));
    return d;
  };
  // The final pen still includes one trailing gap; 8 spare pixels are added on top of it.
  int width = static_cast<int>(pen) + 8;
  int margin = static_cast<int>(half) + 6;
  // Shadow and outline.
  for (int yy = -margin; yy < height + margin; ++yy)
    for (int xx = -margin; xx < width + margin; ++xx) {
      double d = sd(xx + 0.5, yy + 0.5);
      // Sampling the distance shifted up-left places the shadow 0.06·height right of and
      // 0.08·height below the strokes.
      double shadow = sd(xx + 0.5 - height * 0.06, yy + 0.5 - height * 0.08);
      if (shadow < 0) r.Blend(x + xx, y + yy, Rgb{6, 6, 4}, 0.7);
      // Pixels within 2 of a stroke are set dark. The face rendered afterwards covers the inside,
      // leaving a rim of about 2 pixels.
      if (d < 2.0) r.Set(x + xx, y + yy, Rgb{22, 16, 12});
    }
  Shader face = [&](double u, double v) {
    // Colour runs from top at v = 0 to bottom at v = height. The next step brightens a band within
    // 4% of the middle by 1.25.
    Surfel s = Bevelled(sd, u, v, half * 0.9, Mix(top, bottom, v / height));
    if (s.covered && std::abs(v / height - 0.5) < 0.04) s.albedo = Shade(s.albedo, 1.25);
    s.shine = 0.9;
    return s;
  };
  // RenderFlat centres its block, so shift the shader to our corner.
  int bw = width + 2 * margin, bh = height + 2 * margin;
  // RenderFlat hands over coordinates measured from the block centre. Adding bw/2 - margin turns
  // them back into offsets from (x, y), where the segments were laid out.
  Shader shifted = [&](double u, double v) { return face(u + bw / 2.0 - margin, v + bh / 2.0 - margin); };
  RenderFlat(r, x - margin, y - margin, bw, bh, shifted);
}

}  // namespace vantorix::content
