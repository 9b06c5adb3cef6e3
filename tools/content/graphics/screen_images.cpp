// Full-screen pictures and the menu's buttons: the title picture, the
// menu backdrop (laid out for the buttons and panels the menu places on
// it), the animated page buttons, the start button, logos and the
// match-end picture.

#include "fire.h"
#include "image_book.h"
#include "key_colour.h"
#include "pixel_font.h"
#include "random.h"
#include "shading.h"
#include "sheet.h"
#include "tank_designs.h"
#include "ui_parts.h"

#include <algorithm>
#include <cmath>

namespace vantorix::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Wraps a shader so it draws scale times larger: coordinates are divided by scale before the
// lookup, so with scale 2 the screen point (10, 0) reads the design at (5, 0).
Shader Scaled(const Shader& shader, double scale) {
  return [shader, scale](double u, double v) { return shader(u / scale, v / scale); };
}

// A tank drawn at any size: scale 1 is the in-game size.
void DrawTank(Raster& r, const TankDesign& design, double cx, double cy, double scale, double hull_dir,
              double turret_dir) {
  // The block grows from the 64-pixel in-game size and is rounded up, so scale 2.6 gives
  // ceil(166.4) = 167. left and top centre the block on (cx, cy).
  int size = static_cast<int>(std::ceil(64 * scale));
  int left = static_cast<int>(cx - size / 2.0), top = static_cast<int>(cy - size / 2.0);
  // Shadow first, offset down-right like in the game.
  Shader hull = Scaled(design.hull, scale);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres are measured from the block centre, less (3, 5)·scale, so the hull's
      // coverage lands 3·scale right and 5·scale down. Pixels more than half covered are darkened
      // at 55%.
      double dx = x + 0.5 - size / 2.0 - 3 * scale, dy = y + 0.5 - size / 2.0 - 5 * scale;
      if (Coverage(hull, hull_dir, dx, dy) > 0.5) r.Blend(left + x, top + y, Rgb{10, 10, 8}, 0.55);
    }
  // The hull is drawn before the turret so the turret covers it; each is turned separately, in
  // 256ths of a turn.
  RenderTurned(r, left, top, size, hull, hull_dir);
  RenderTurned(r, left, top, size, Scaled(design.turret, scale), turret_dir);
}

// Battlefield ground: sand and grass with tyre tracks and craters.
void Terrain(Raster& r, uint64_t seed, double brightness) {
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      // Coarse noise n chooses grass or sand over large patches, while the fine noise at 0.4 adds
      // grain within each colour.
      double n = FractalNoise(seed, x * 0.012, y * 0.012, 4);
      double fine = ValueNoise(seed + 1, x * 0.4, y * 0.4);
      Rgb grass = Mix(Rgb{52, 78, 36}, Rgb{86, 106, 50}, fine);
      Rgb sand = Mix(Rgb{128, 110, 74}, Rgb{156, 136, 94}, fine);
      // n below 0.42 gives pure grass and n above 0.62 pure sand; n = 0.52 gives (0.1)·5 = 0.5,
      // half way between.
      Rgb c = Mix(grass, sand, std::clamp((n - 0.42) * 5, 0.0, 1.0));
      r.Set(x, y, Shade(c, brightness));
    }
  // A separate seed keeps crater and track placement independent of the ground noise, and the same
  // seed always yields the same picture.
  Rng rng(seed + 2);
  for (int k = 0; k < 5; ++k) {  // craters
    double cx = rng.Range(0, r.Width()), cy = rng.Range(0, r.Height()), rad = rng.Range(12, 26);
    // Each crater has three layers: a faint wide dark ring, a darker core shifted down-right, and
    // a pale highlight up-left, matching light from the top left.
    r.BlendCircle(cx, cy, rad + 4, Rgb{40, 34, 26}, 0.35);
    r.BlendCircle(cx + 2, cy + 2, rad, Rgb{30, 26, 20}, 0.5);
    r.BlendCircle(cx - rad * 0.3, cy - rad * 0.3, rad * 0.5, Rgb{170, 150, 110}, 0.15);
  }
  for (int k = 0; k < 3; ++k) {  // track marks, two parallel ruts
    double y0 = rng.Range(0, r.Height()), slope = rng.Range(-0.4, 0.4);
    for (int x = 0; x < r.Width(); ++x) {
      // Each track is a straight line of random slope, plus a sine wobble of ±30 pixels whose
      // phase k differs per track.
      double y = y0 + x * slope + std::sin(x * 0.01 + k) * 30;
      for (int side : {-13, 13})
        for (int w = -3; w <= 3; ++w)
          if ((x + w) % 4 < 2) r.Blend(x, static_cast<int>(y + side + w), Rgb{30, 28, 22}, 0.3);
    }
  }
}

void Vignette(Raster& r, double strength) {
  double cx = r.Width() / 2.0, cy = r.Height() / 2.0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      // Distance is normalised so the midpoints of the edges are at 1 and the corners at √2.
      // Dividing by 1.3 and capping at 1 means only the corner regions reach brightness 1 -
      // strength; the centre keeps 1.
      double dx = (x - cx) / cx, dy = (y - cy) / cy;
      double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 1.3);
      r.Set(x, y, Shade(r.Get(x, y), 1 - strength * d * d));
    }
}

void Burst(Raster& r, double cx, double cy, double radius, uint64_t seed) {
  // Scans a square of half-side 1.4·radius, which leaves room for the noise-ruffled edge computed
  // below.
  for (int y = static_cast<int>(cy - radius * 1.4); y < cy + radius * 1.4; ++y)
    for (int x = static_cast<int>(cx - radius * 1.4); x < cx + radius * 1.4; ++x) {
      double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
      double n = FractalNoise(seed, x * 0.05, y * 0.05, 3);
      // The edge radius is 0.7·radius plus 0.6·radius·n, so the outline of the burst is ragged.
      double edge = radius * (0.7 + 0.6 * n);
      if (d > edge) continue;
      // Heat falls from about 1.1 at the centre to 0 at the edge, shifted by (n - 0.5)·0.5. Parts
      // below 0.1 become blended smoke; the rest is opaque fire.
      double heat = (1 - d / edge) * 1.1 + (n - 0.5) * 0.5;
      if (heat < 0.1) r.Blend(x, y, SmokeColour(n), 0.7);
      else r.Set(x, y, FireColour(heat));
    }
}

// The battle scene shared by the title and the match-end pictures.
Raster BattleScene(uint64_t seed) {
  // Fixed 640x480 canvas; every drawing step below uses absolute pixel positions in it.
  Raster r(640, 480);
  Terrain(r, seed, 0.8);
  const auto& designs = TankDesigns();
  // The large burst is painted before the tanks so they sit over it, while the small burst after
  // them lies on top.
  Burst(r, 470, 250, 40, seed + 10);
  DrawTank(r, designs[0], 150, 300, 2.6, 176, 190);
  DrawTank(r, designs[1], 500, 170, 2.0, 40, 20);
  DrawTank(r, designs[2], 380, 340, 1.6, 110, 150);
  Burst(r, 262, 205, 18, seed + 11);
  // Tracer fire from the Enforcer towards the Pirate.
  for (int i = 0; i < 6; ++i) {
    // Six tracers sit at t = 0.2 to 0.8 along the line from (240, 260) to (470, 190); i = 0 puts
    // the first at (286, 246).
    double t = 0.2 + i * 0.12;
    double x = 240 + (470 - 240) * t, y = 260 + (190 - 260) * t;
    r.DrawThickLine(x, y, x + 12, y - 4, 2.0, Rgb{255, 230, 130});
  }
  return r;
}

void TitleLogo(Raster& r, int cx, int y, int height) {
  std::string_view title = "VANTORIX";
  // Measures the rendered width first, so that cx - w/2 becomes the left edge and the logo is
  // centred on cx.
  int w = MetalTitleWidth(title, height);
  MetalTitle(r, title, cx - w / 2, y, height, Rgb{250, 236, 180}, Rgb{170, 96, 40});
}

Raster TitlePicture(bool winner_band) {
  // A fixed seed makes the title picture identical on every run.
  Raster r = BattleScene(1200);
  Vignette(r, 0.7);
  // A darkened band from 20 to 130 sits behind the logo at 34 and the subtitle at 122, so both
  // read over the terrain.
  r.BlendRect(0, 20, 640, 110, Rgb{8, 10, 8}, 0.55);
  TitleLogo(r, 320, 34, 66);
  // The width is measured at the same scale (3) used for drawing, which centres the caption on x =
  // 320.
  Label(r, "TANK DEATHMATCH", 320 - PixelTextWidth("TANK DEATHMATCH", 3) / 2, 122, 3, kLabelAmber);
  if (winner_band) {
    // Calm strip where the winner line is written (y 440 at 640x480 and
    // 427 in picture rows at 800x600).
    r.BlendRect(0, 414, 640, 52, Rgb{6, 8, 6}, 0.78);
    // One-pixel rules just above and below the 414..466 band frame it.
    r.FillRect(0, 413, 640, 1, Rgb{150, 110, 50});
    r.FillRect(0, 466, 640, 1, Rgb{150, 110, 50});
  } else {
    Label(r, "CLICK TO CONTINUE", 320 - PixelTextWidth("CLICK TO CONTINUE", 2) / 2, 440, 2, kLabelGreen);
  }
  return r;
}

Raster MatchEnd() {
  // Seed 1300 instead of the title's 1200 gives different terrain under the same tank layout.
  Raster r = BattleScene(1300);
  Vignette(r, 0.8);
  // A red-brown wash over the whole picture tints the scene before the dark panel is laid on it.
  r.BlendRect(0, 0, 640, 480, Rgb{20, 8, 4}, 0.45);
  // The panel spans y 150..320; the 8-pixel plates at 144 and 318 overlap its top and bottom
  // edges.
  r.BlendRect(60, 150, 520, 170, Rgb{6, 6, 6}, 0.7);
  Plate(r, 60, 144, 520, 8);
  Plate(r, 60, 318, 520, 8);
  MetalTitle(r, "MATCH OVER", 320 - MetalTitleWidth("MATCH OVER", 46) / 2, 190, 46, Rgb{255, 220, 160}, Rgb{200, 60, 30});
  Label(r, "THE FRAG LIMIT WAS REACHED", 320 - PixelTextWidth("THE FRAG LIMIT WAS REACHED", 2) / 2, 270, 2, kLabelAmber);
  return r;
}

Raster IntroLogo() {
  Raster r(420, 120);
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) r.Set(x, y, Mix(Rgb{30, 34, 30}, Rgb{8, 10, 8}, y / 120.0));
  Plate(r, 0, 0, 420, 6);
  Plate(r, 0, 114, 420, 6);
  TitleLogo(r, 210, 20, 52);
  Label(r, "TANK DEATHMATCH", 210 - PixelTextWidth("TANK DEATHMATCH", 2) / 2, 88, 2, kLabelAmber);
  return r;
}

Raster CompanyLogo() {
  Raster r(256, 128);
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) r.Set(x, y, Mix(Rgb{20, 24, 40}, Rgb{6, 8, 16}, y / 128.0));
  // An emblem: a cog around a "Q".
  Shader cog = [](double u, double v) {
    Surfel s;
    double r0 = std::sqrt(u * u + v * v), a = std::atan2(v, u);
    // Twelve teeth: the fraction of a turn times 12, plus 12 to keep fmod's argument positive,
    // alternates between tooth (radius 26) and gap (22) every half step.
    double outer = 22 + (std::fmod(a / (2 * kPi) * 12 + 12, 1.0) < 0.5 ? 4 : 0);
    // Ring between radius 13 and the toothed edge; the hole in the middle holds the letter drawn
    // later.
    if (r0 > outer || r0 < 13) return s;
    s.covered = true;
    s.albedo = Rgb{190, 196, 210};
    // Normals tilt only in the outer 2 pixels, which bevels the rim; further in they stay flat.
    s.nu = u / r0 * (r0 > outer - 2 ? 0.9 : 0);
    s.nv = v / r0 * (r0 > outer - 2 ? 0.9 : 0);
    s.shine = 0.8;
    return s;
  };
  // The 64x64 block is centred at (52, 62); the 26-high letter at (39, 49) sits within that
  // centre.
  RenderFlat(r, 20, 30, 64, 64, cog);
  MetalTitle(r, "Q", 39, 49, 26, Rgb{255, 210, 90}, Rgb{200, 110, 30});
  Label(r, "QUELM", 100, 44, 5, Rgb{220, 226, 240});
  Label(r, "SOFTWARE", 102, 80, 3, kLabelAmber);
  return r;
}

// ------------------------------------------------------------------ menu

Raster MenuBackdrop() {
  Raster r(640, 480);
  // Darker terrain (0.42) than the battle scene, so the panels stand out.
  Terrain(r, 1400, 0.42);
  Vignette(r, 0.6);
  // Header with the title and the status line (drawn at 216, 90).
  r.BlendRect(0, 0, 640, 112, Rgb{6, 8, 6}, 0.75);
  Plate(r, 0, 108, 640, 6);
  TitleLogo(r, 320, 12, 56);
  Plate(r, 206, 80, 420, 24);
  Slot(r, 212, 85, 408, 14);
  // Sockets of the three page buttons at (40, 140), (40, 230), (40, 320).
  Plate(r, 32, 132, 106, 286);
  // Each 94x94 dark square starts 2 pixels up and left of a 90x90 button, leaving a 2-pixel dark
  // border round the button.
  for (int top : {140, 230, 320}) {
    r.FillRect(38, top - 2, 94, 94, Rgb{10, 12, 10});
  }
  // The option pages lie at (150, 150), 265 x 253.
  Plate(r, 144, 144, 277, 265);
  // The black area 149..416 by 149..404 is one pixel wider than the 265x253 page on every side,
  // and the green frame at 148 rings it.
  r.FillRect(149, 149, 267, 255, Rgb{0, 0, 0});
  r.DrawRect(148, 148, 269, 257, Rgb{60, 170, 60});
  // Illustration to the right, above the start button.
  r.BlendRect(428, 130, 200, 214, Rgb{4, 6, 4}, 0.55);
  r.DrawRect(428, 130, 200, 214, Rgb{70, 84, 74});
  // Same design and scale as the title's largest tank, centred horizontally in the 200-wide box at
  // 428 (428 + 100 = 528).
  DrawTank(r, TankDesigns()[0], 528, 226, 2.6, 150, 136);
  Label(r, "READY FOR BATTLE", 528 - PixelTextWidth("READY FOR BATTLE", 1) / 2, 330, 1, kLabelGreen);
  // Dormant start button at (428, 358); the lit picture covers it on hover.
  Plate(r, 424, 354, 117, 108);
  // The slot has exactly StartButton's 109x100 size. START is centred on x = 482, about the slot's
  // middle (428 + 54.5).
  Slot(r, 428, 358, 109, 100);
  Label(r, "START", 482 - PixelTextWidth("START", 3) / 2, 398, 3, Rgb{70, 90, 76});
  // Plate under the EXIT word drawn at (29, 447) with the large font.
  Plate(r, 30, 440, 60, 26);
  Slot(r, 34, 444, 52, 18);
  // Right-aligned: its left edge is 632 minus the text width, leaving an 8-pixel margin.
  Label(r, "(C) QUELM-SOFTWARE", 632 - PixelTextWidth("(C) QUELM-SOFTWARE", 1), 470, 1, Rgb{120, 130, 124});
  return r;
}

Raster StartButton() {
  // The same 109x100 as the backdrop's start slot at (428, 358).
  Raster r(109, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 109; ++x) {
      // Normalised distance from the centre is 1 at the side midpoints, so the glow fades to zero
      // there and the corners keep the dark green.
      double dx = (x - 54.5) / 54.5, dy = (y - 50) / 50.0;
      double glow = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy));
      r.Set(x, y, Mix(Rgb{14, 40, 16}, Rgb{60, 170, 60}, glow));
    }
  r.DrawRect(0, 0, 109, 100, Rgb{150, 255, 130});
  r.DrawRect(1, 1, 107, 98, Rgb{40, 110, 40});
  MetalTitle(r, "START", 55 - MetalTitleWidth("START", 20) / 2, 26, 20, Rgb{255, 255, 220}, Rgb{150, 230, 110});
  // A play triangle pointing right, with a smaller, darker triangle drawn over it so that a pale
  // rim remains.
  r.FillPolygon({{42.0, 60.0}, {70.0, 70.0}, {42.0, 80.0}}, Rgb{230, 255, 200});
  r.FillPolygon({{44.0, 64.0}, {64.0, 70.0}, {44.0, 76.0}}, Rgb{120, 220, 100});
  return r;
}

void ButtonFace(Raster& r, int left, int top, std::string_view caption, double pulse) {
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x) {
      // The glow centre sits at y 38, above the middle, because rows 74..88 hold the caption
      // strip.
      double dx = (x - 45) / 45.0, dy = (y - 38) / 45.0;
      double glow = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy));
      r.Set(left + x, top + y, Mix(Rgb{18, 24, 20}, Rgb{40, 70, 48}, glow));
    }
  // pulse 0..1 blends both the frame and the caption between dim and bright green.
  Rgb edge = Mix(Rgb{40, 110, 40}, Rgb{150, 255, 130}, pulse);
  r.DrawRect(left, top, 90, 90, edge);
  r.DrawRect(left + 1, top + 1, 88, 88, Rgb{12, 16, 12});
  r.FillRect(left + 2, top + 74, 86, 14, Rgb{10, 14, 10});
  Label(r, caption, left + 45 - PixelTextWidth(caption, 2) / 2, top + 77, 2, Mix(kLabelGreen, Rgb{230, 255, 210}, pulse));
}

// Patterns per page-button sheet; MakeSheet lays them out as 6 columns by 5 rows of 90x90 on
// black.
constexpr int kButtonPatterns = 30;

Raster PageButton(const std::function<void(Raster&, int, int, double)>& emblem, std::string_view caption) {
  // The menu's phase runs 0 to 29 and restarts once it passes 29, so the
  // patterns seen are 0..28 (29 only when the phase lands on it exactly):
  // the loop closes after 29 steps and pattern 29 repeats pattern 0.
  return MakeSheet(90, 90, kButtonPatterns, 6, kBlack, [&](Raster& r, int left, int top, int i) {
    // i % 29 maps pattern 29 back to 0, so t runs 0, 1/29 … 28/29; sin(t·2π) completes one pulse
    // over those 29 steps.
    double t = (i % (kButtonPatterns - 1)) / static_cast<double>(kButtonPatterns - 1);
    ButtonFace(r, left, top, caption, 0.5 + 0.5 * std::sin(t * 2 * kPi));
    emblem(r, left, top, t);
  });
}

void SingleEmblem(Raster& r, int left, int top, double t) {
  const TankDesign& d = TankDesigns()[0];
  // t·256 turns the hull a full turn over the loop, and the turret swings ±40 around it. Offset 13
  // centres the 64 block in the 90 face (13 + 32 = 45).
  RenderTurned(r, left + 13, top + 5, 64, d.hull, t * 256);
  RenderTurned(r, left + 13, top + 5, 64, d.turret, t * 256 + 40 * std::sin(t * 2 * kPi));
}

void MultiEmblem(Raster& r, int left, int top, double t) {
  const auto& designs = TankDesigns();
  for (int k = 0; k < 3; ++k) {
    // Three tanks a third of a turn apart ride a circle of radius 20 around (45, 37); t moves them
    // one full lap over the loop.
    double a = (t + k / 3.0) * 2 * kPi;
    // Positions within the pattern first, so every pattern rounds alike.
    int cx = left + static_cast<int>(std::lround(45 + std::cos(a) * 20));
    int cy = top + static_cast<int>(std::lround(37 + std::sin(a) * 20));
    // Driving round the circle clockwise: forward is the tangent.
    double dir = std::fmod((a / (2 * kPi)) * 256 + 256 * 2, 256.0);
    // Scale 0.55 shrinks the 64-pixel designs to about 35 pixels, so they fit the 36-pixel blocks.
    Shader hull = Scaled(designs[static_cast<size_t>(k)].hull, 0.55);
    Shader turret = Scaled(designs[static_cast<size_t>(k)].turret, 0.55);
    RenderTurned(r, cx - 18, cy - 18, 36, hull, dir);
    RenderTurned(r, cx - 18, cy - 18, 36, turret, dir + 64);
  }
}

void OptionsEmblem(Raster& r, int left, int top, double t) {
  // At t = 28/29 the gear has turned 28/29 of a tooth pitch, one step short of its starting pose.
  double spin = t * 2 * kPi / 10;  // one tooth per loop, so it repeats seamlessly
  Shader gear = [spin](double u, double v) {
    Surfel s;
    double rr = std::sqrt(u * u + v * v), a = std::atan2(v, u) - spin;
    // Adding 20 keeps fmod's argument positive. The first half of each tenth of a turn is a tooth
    // (radius 29), the second half a gap (23).
    double tooth = std::fmod(a / (2 * kPi) * 10 + 20, 1.0);
    double outer = tooth < 0.5 ? 29 : 23;
    if (rr > outer || rr < 9) return s;
    s.covered = true;
    s.albedo = rr < 16 ? Rgb{150, 156, 150} : Rgb{176, 182, 170};
    // rim is the distance to the nearer of the outer edge and the 9-pixel hole. Within 2.5 pixels
    // the normal tilts, outward on the outer part (rr > 16) and towards the hole on the inner
    // part, fading to flat at 2.5.
    double rim = std::min(outer - rr, rr - 9);
    if (rim < 2.5) {
      s.nu = u / rr * (rr > 16 ? 1 : -1) * (1 - rim / 2.5);
      s.nv = v / rr * (rr > 16 ? 1 : -1) * (1 - rim / 2.5);
    }
    s.shine = 0.7;
    return s;
  };
  // The 66x66 block is centred at (45, 37) in the face, next to the glow centre.
  RenderFlat(r, left + 12, top + 4, 66, 66, gear);
}

}  // namespace

// Stores each picture under a fixed name; the two title variants differ only in the bottom band
// versus the click prompt.
void PaintScreenImages(ImageBook& book) {
  book["intro"] = TitlePicture(true);
  book["intro640"] = TitlePicture(false);
  book["intrologo"] = IntroLogo();
  book["quelmlogo"] = CompanyLogo();
  book["fragend"] = MatchEnd();
  book["newmenu"] = MenuBackdrop();
  book["menu_start"] = StartButton();
  book["menu_single"] = PageButton(SingleEmblem, "SINGLE");
  book["menu_multi"] = PageButton(MultiEmblem, "MULTI");
  book["menu_options"] = PageButton(OptionsEmblem, "OPTIONS");
}

}  // namespace vantorix::content
