// Pickups lying on the ground: a crate or canister per kind, with a glint
// that sweeps across it so they catch the eye.  Also the laid mine.

#include "image_book.h"
#include "key_colour.h"
#include "shading.h"
#include "sheet.h"

#include <cmath>
#include <functional>

namespace vantorix::content {

namespace {

// Frame i of every pickup sheet gets glint phase i / 8, so the band moves a step further along the
// diagonal in each frame.
constexpr int kGlintFrames = 8;

// Brightens a diagonal band of the picture's own pixels (never the key).
void Glint(Raster& sheet, int left, int top, int size, Rgb key, double t) {
  // The band is centred on the line x + y = centre and moves from -size/2 to 2.5 * size as t goes
  // from 0 to 1. For size 32 and t = 0 the centre is -16, so every pixel is at least 16 away from
  // it. That is beyond the half-width of 3.84, so the first frame shows no glint.
  double centre = -size * 0.5 + t * size * 3.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb c = sheet.Get(left + x, top + y);
      // Key pixels are skipped, because mixing them would turn the transparent surround into
      // visible colour.
      if (c == key) continue;
      double d = std::abs((x + y) - centre);
      // Strength falls linearly from 0.55 on the band's centre line to 0 at its edge. The
      // half-width is 12% of size, which is 3.84 pixels for a 32 pixel pickup.
      if (d < size * 0.12) sheet.Set(left + x, top + y, Mix(c, Rgb{255, 255, 236}, 0.55 * (1 - d / (size * 0.12))));
    }
}

using Detail = std::function<void(Raster&, int, int)>;

// Each frame is painted in the same order: body, then detail over it, then the glint last so that
// it brightens the detail too.
Raster Pickup(int size, Rgb key, const Shader& body, const Detail& detail) {
  return MakeSheet(size, size, kGlintFrames, kGlintFrames, key, [&](Raster& sheet, int left, int top, int i) {
    RenderFlat(sheet, left, top, size, size, body);
    detail(sheet, left, top);
    Glint(sheet, left, top, size, key, i / static_cast<double>(kGlintFrames));
  });
}

// The outline test comes after the strap test, so where a strap meets the crate's edge the dark
// rim wins.
Shader Crate(double half_w, double half_h, Rgb colour, Rgb band) {
  return [=](double u, double v) {
    auto sd = [=](double a, double b) { return SdRoundBox(a, b, half_w, half_h, 2.5); };
    Surfel s = Bevelled(sd, u, v, 3.0, colour);
    if (!s.covered) return s;
    // The straps sit where |u| is within 1 of 0.55 * half_w. For half_w 12 that is two vertical
    // bands around u = ±6.6.
    if (std::abs(std::abs(u) - half_w * 0.55) < 1.0) s.albedo = band;  // straps
    if (sd(u, v) > -0.8) s.albedo = Shade(colour, 0.45);
    s.shine = 0.3;
    return s;
  };
}

// A dark body, a lighter disc offset up and left as a highlight, then a small cap and a lever line
// above the body.
void Grenade(Raster& r, double x, double y, double radius) {
  r.FillCircle(x, y, radius, Rgb{40, 60, 30});
  r.FillCircle(x - radius * 0.3, y - radius * 0.3, radius * 0.55, Rgb{90, 120, 60});
  r.FillRect(static_cast<int>(x - 1), static_cast<int>(y - radius - 2), 3, 3, Rgb{160, 160, 150});
  r.DrawLine(static_cast<int>(x + 1), static_cast<int>(y - radius - 1), static_cast<int>(x + radius),
             static_cast<int>(y - radius * 0.2), Rgb{170, 170, 160});
}

// The body starts 3 rows below y, and the 4 x 4 red nose covers rows y to y+3, so the nose
// overlaps the body's top row. The 6 pixel wide tail block sticks out one pixel on each side.
void Rocket(Raster& r, int x, int y, int length) {
  r.FillRect(x, y + 3, 4, length - 3, Rgb{200, 204, 196});
  r.FillRect(x + 1, y + 4, 1, length - 5, Rgb{240, 240, 232});
  r.FillRect(x, y, 4, 4, Rgb{210, 40, 30});
  r.Set(x + 1, y, Rgb{250, 120, 100});
  r.FillRect(x - 1, y + length - 3, 6, 3, Rgb{90, 90, 96});
}

// (i / 2) % 2 alternates every two columns: columns 0 and 1 are yellow, 2 and 3 dark, and so on,
// each 2 rows tall.
void HazardEdge(Raster& r, int x, int y, int w) {
  for (int i = 0; i < w; ++i) r.FillRect(x + i, y, 1, 2, ((i / 2) % 2) ? Rgb{30, 30, 28} : Rgb{240, 196, 30});
}

// The smaller, paler inner polygon is filled over the outer one to give the flame a bright core.
void Flame(Raster& r, double x, double y, double scale) {
  const std::vector<PointF> outer{{x, y - 7 * scale}, {x + 4 * scale, y - 1 * scale}, {x + 3 * scale, y + 4 * scale},
                                  {x - 3 * scale, y + 4 * scale}, {x - 4 * scale, y}};
  r.FillPolygon(outer, Rgb{250, 150, 30});
  const std::vector<PointF> inner{{x, y - 3 * scale}, {x + 2 * scale, y + 1 * scale}, {x + 1.5 * scale, y + 3.5 * scale},
                                  {x - 1.5 * scale, y + 3.5 * scale}, {x - 2 * scale, y + 1 * scale}};
  r.FillPolygon(inner, Rgb{255, 236, 140});
}

// With an odd thickness the bars stay centred. For thick 5, thick / 2 is 2, so each bar covers
// cx-2 to cx+2.
void Cross(Raster& r, int cx, int cy, int arm, int thick, Rgb colour) {
  r.FillRect(cx - thick / 2, cy - arm, thick, arm * 2, colour);
  r.FillRect(cx - arm, cy - thick / 2, arm * 2, thick, colour);
}

// Four 16 x 16 frames in which the centre lamp goes off, half, full, half. Only the full frame
// (kLamp above 0.9) adds the highlight pixel.
Raster Mine() {
  constexpr int kSize = 16, kCount = 4;
  static constexpr double kLamp[kCount] = {0.0, 0.45, 1.0, 0.45};
  Shader disc = [](double u, double v) {
    auto sd = [](double a, double b) { return SdCircle(a, b, 6.6); };
    // Signal-lime top, black rim: seen on light and dark ground, and a
    // colour no sand or grass has.
    Surfel s = Bevelled(sd, u, v, 3.0, Rgb{214, 255, 70});
    s.glow = 0.9;
    // The outer 1.2 units of the disc become a black rim, and a ring between radii 2.2 and 3.0 is
    // painted a darker lime.
    if (s.covered && sd(u, v) > -1.2) s.albedo = Rgb{24, 24, 20};
    if (s.covered && SdCircle(u, v, 3.0) < 0 && SdCircle(u, v, 2.2) > 0) s.albedo = Rgb{150, 190, 40};
    return s;
  };
  return MakeSheet(kSize, kSize, kCount, kCount, kFuchsia, [&](Raster& sheet, int left, int top, int i) {
    RenderFlat(sheet, left, top, kSize, kSize, disc);
    Rgb lamp = Mix(Rgb{90, 20, 16}, Rgb{255, 60, 40}, kLamp[i]);
    sheet.FillCircle(left + 8, top + 8, 1.8, lamp);
    if (kLamp[i] > 0.9) sheet.Set(left + 7, top + 7, Rgb{255, 200, 180});
  });
}

}  // namespace

// Each key and pattern size here matches the table entry of the same name, because main finishes
// and writes each picture with the table's format. That is why g_flame uses kFlameKey and repair
// and g_megahealth use kBlack.
void PaintPickupImages(ImageBook& book) {
  book["g_granate"] = Pickup(32, kFuchsia, Crate(12, 10, Rgb{100, 112, 60}, Rgb{70, 60, 40}), [](Raster& r, int l, int t) {
    Grenade(r, l + 11, t + 17, 4);
    Grenade(r, l + 21, t + 17, 4);
  });
  book["g_rocket"] = Pickup(32, kFuchsia, Crate(12, 12, Rgb{84, 96, 112}, Rgb{54, 60, 70}), [](Raster& r, int l, int t) {
    Rocket(r, l + 10, t + 7, 18);
    Rocket(r, l + 18, t + 7, 18);
  });
  book["g_mine"] = Pickup(32, kFuchsia, Crate(12, 10, Rgb{118, 92, 60}, Rgb{80, 62, 40}), [](Raster& r, int l, int t) {
    r.FillCircle(l + 16, t + 16, 6, Rgb{70, 72, 66});
    r.FillCircle(l + 15, t + 15, 4, Rgb{110, 112, 104});
    r.FillCircle(l + 16, t + 16, 1.6, Rgb{230, 50, 40});
    HazardEdge(r, l + 6, t + 7, 20);
    HazardEdge(r, l + 6, t + 23, 20);
  });
  // A fuel can; its key colour is the flame pickup's own.
  Shader can = [](double u, double v) {
    // The b + 1 shifts the can body one unit up, leaving room below the spout.
    auto sd = [](double a, double b) { return SdRoundBox(a, b + 1, 9, 11, 3); };
    Surfel s = Bevelled(sd, u, v, 3.5, Rgb{196, 40, 32});
    // Outside the body the spout's surfel is returned as it is, covered or not, so the can has no
    // bands or outline there.
    if (!s.covered) {
      auto spout = [](double a, double b) { return SdRoundBox(a - 5, b + 13, 2, 2.5, 1); };
      s = Bevelled(spout, u, v, 1.0, Rgb{150, 150, 140});
      return s;
    }
    // The X is the set of points where |u| and |v + 1| are within 1.2 of each other, limited to a
    // 12 x 14 box on the can's side.
    if (std::abs(u) < 6 && std::abs(v + 1) < 7 && std::abs(std::abs(u) - std::abs(v + 1)) < 1.2) {
      s.albedo = Rgb{150, 28, 24};  // pressed X in the can's side
    }
    // The rim test comes after the X, so the outline overrides it at the can's edge.
    if (sd(u, v) > -0.8) s.albedo = Rgb{90, 20, 16};
    s.shine = 0.5;
    return s;
  };
  book["g_flame"] = Pickup(32, kFlameKey, can, [](Raster& r, int l, int t) { Flame(r, l + 16, t + 18, 1.2); });
  book["repair"] = Pickup(32, kBlack, Crate(12, 10, Rgb{226, 222, 210}, Rgb{180, 176, 166}), [](Raster& r, int l, int t) {
    Cross(r, l + 16, t + 16, 7, 5, Rgb{210, 36, 32});
  });
  book["g_megahealth"] = Pickup(64, kBlack, Crate(25, 21, Rgb{236, 234, 226}, Rgb{196, 192, 184}), [](Raster& r, int l, int t) {
    r.FillCircle(l + 32, t + 32, 15, Rgb{200, 30, 30});
    r.FillCircle(l + 32, t + 32, 13, Rgb{236, 234, 226});
    Cross(r, l + 32, t + 32, 10, 7, Rgb{220, 40, 36});
    r.FillRect(l + 26, t + 13, 12, 2, Rgb{90, 90, 96});  // handle
  });
  book["mine"] = Mine();
}

}  // namespace vantorix::content
