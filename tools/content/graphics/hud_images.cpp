// The head-up display: frag and health plates, weapon plates, the aiming
// pointer, the player-list colour chips and the tank type badges.

#include "image_book.h"
#include "key_colour.h"
#include "list_colours.h"
#include "sheet.h"
#include "tank_designs.h"
#include "ui_parts.h"

#include <cmath>
#include <functional>

namespace vantorix::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws a skull about 18 pixels square from (x, y). The shade ellipse is mostly covered by the
// next bone ellipse, which leaves a shaded crescent at the lower right; the eyes, nose and teeth
// gaps are cut in last.
void Skull(Raster& r, int x, int y) {
  const Rgb bone{232, 226, 206}, shade{170, 160, 140}, hole{30, 26, 24};
  r.FillEllipse(x + 9, y + 8, 8, 7.5, bone);
  r.FillRect(x + 4, y + 12, 11, 6, bone);
  r.FillEllipse(x + 11, y + 10, 5, 5, shade);
  r.FillEllipse(x + 7, y + 8, 5, 5, bone);
  r.FillEllipse(x + 6, y + 9, 2.4, 2.6, hole);
  r.FillEllipse(x + 12.5, y + 9, 2.4, 2.6, hole);
  r.FillRect(x + 9, y + 12, 1, 2, hole);
  for (int i = 0; i < 4; ++i) r.FillRect(x + 5 + i * 3, y + 16, 1, 2, hole);
}

// A light disc 19 pixels across carries a cross made of two red bars 6 pixels thick; the pale
// strip drawn last highlights the upright bar.
void RedCross(Raster& r, int x, int y) {
  r.FillCircle(x + 9.5, y + 9.5, 9.5, Rgb{236, 232, 220});
  r.FillRect(x + 7, y + 3, 6, 14, Rgb{210, 36, 30});
  r.FillRect(x + 3, y + 7, 14, 6, Rgb{210, 36, 30});
  r.FillRect(x + 8, y + 4, 2, 12, Rgb{240, 90, 80});
}

// A plate with an icon at the left, a caption and a slot for a number.
Raster StatusPlate(std::string_view caption, const std::function<void(Raster&)>& icon, Rgb key) {
  // The raster starts filled with key, so every pixel that the plate, slot, caption and icon leave
  // untouched stays the key colour.
  Raster r(68, 46, key);
  Plate(r, 0, 0, 68, 46);
  Slot(r, 23, 15, 43, 19);
  Label(r, caption, 24, 5, 1, kLabelGreen);
  // The icon is drawn last, over the slot and caption, in raster coordinates, so each caller picks
  // its own position, such as (3, 13) for the skull.
  icon(r);
  return r;
}

// Weapon icons drawn side-on, about 46 x 30.
void Gun(Raster& r, int x, int y) {
  const Rgb steel{120, 126, 132}, dark{50, 54, 58}, wood{120, 80, 46};
  r.FillRect(x + 2, y + 12, 30, 5, dark);       // receiver
  r.FillRect(x + 32, y + 13, 14, 3, steel);     // barrel
  r.FillRect(x + 30, y + 11, 8, 7, dark);       // cooling jacket
  for (int i = 0; i < 4; ++i) r.FillRect(x + 31 + i * 2, y + 12, 1, 5, steel);
  // The stock reaches two pixels left of x; WeaponPlate passes x = 7, so its tip lands on column
  // 5, just inside the slot drawn from column 4.
  r.FillPolygon({{x + 2.0, y + 12.0}, {x - 2.0, y + 22.0}, {x + 6.0, y + 22.0}, {x + 10.0, y + 17.0}}, wood);
  r.FillRect(x + 14, y + 17, 4, 8, dark);       // grip
  r.FillRect(x + 20, y + 17, 6, 10, Rgb{160, 130, 40});  // ammo box
  r.FillRect(x + 2, y + 12, 30, 1, Rgb{170, 176, 182});
  for (int i = 0; i < 5; ++i) r.FillRect(x + 18 + i * 3, y + 8 - (i % 2), 2, 4, Rgb{210, 170, 60});  // belt
}

void GrenadeIcon(Raster& r, int x, int y) {
  r.FillEllipse(x + 20, y + 18, 10, 12, Rgb{60, 86, 44});
  for (int i = -2; i <= 2; ++i) r.DrawLine(x + 11, y + 18 + i * 4, x + 29, y + 18 + i * 4, Rgb{40, 60, 30});
  r.DrawLine(x + 20, y + 7, x + 20, y + 29, Rgb{40, 60, 30});
  r.FillEllipse(x + 16, y + 14, 3, 4, Rgb{120, 150, 90});
  r.FillRect(x + 16, y + 3, 8, 5, Rgb{140, 140, 136});
  r.FillPolygon({{x + 24.0, y + 4.0}, {x + 31.0, y + 8.0}, {x + 30.0, y + 20.0}, {x + 28.0, y + 20.0}, {x + 28.0, y + 9.0}, {x + 23.0, y + 6.0}},
                Rgb{170, 170, 164});
  r.DrawCircle(x + 13, y + 5, 3, Rgb{200, 190, 90});
}

void RocketIcon(Raster& r, int x, int y) {
  r.FillRect(x + 8, y + 12, 28, 7, Rgb{200, 204, 198});
  r.FillRect(x + 8, y + 12, 28, 2, Rgb{240, 242, 238});
  r.FillPolygon({{x + 36.0, y + 12.0}, {x + 46.0, y + 15.5}, {x + 36.0, y + 19.0}}, Rgb{210, 40, 30});
  r.FillPolygon({{x + 8.0, y + 12.0}, {x + 2.0, y + 6.0}, {x + 14.0, y + 12.0}}, Rgb{90, 96, 110});
  r.FillPolygon({{x + 8.0, y + 19.0}, {x + 2.0, y + 25.0}, {x + 14.0, y + 19.0}}, Rgb{70, 76, 90});
  r.FillPolygon({{x + 7.0, y + 13.0}, {x - 3.0, y + 15.5}, {x + 7.0, y + 18.0}}, Rgb{250, 170, 40});
  r.FillPolygon({{x + 7.0, y + 14.0}, {x + 1.0, y + 15.5}, {x + 7.0, y + 17.0}}, Rgb{255, 240, 160});
  r.FillRect(x + 22, y + 12, 2, 7, Rgb{220, 180, 40});
}

void MineIcon(Raster& r, int x, int y) {
  r.FillEllipse(x + 22, y + 20, 17, 8, Rgb{60, 64, 56});
  r.FillEllipse(x + 22, y + 17, 17, 7, Rgb{100, 106, 94});
  r.FillEllipse(x + 20, y + 15, 10, 3.5, Rgb{130, 136, 124});
  // The middle prong starts at y + 6 and is 8 tall; the outer ones start 2 lower and are 2
  // shorter, so all three end at y + 14.
  for (int i = -1; i <= 1; ++i) r.FillRect(x + 21 + i * 7, y + 6 + std::abs(i) * 2, 2, 8 - std::abs(i) * 2, Rgb{150, 150, 146});
  r.FillCircle(x + 22, y + 9, 2, Rgb{230, 50, 40});
}

void FlamerIcon(Raster& r, int x, int y) {
  r.FillRect(x + 2, y + 14, 22, 6, Rgb{90, 96, 100});
  r.FillRect(x + 4, y + 18, 8, 10, Rgb{196, 44, 34});  // tank
  r.FillRect(x + 4, y + 18, 3, 10, Rgb{230, 90, 70});
  r.FillRect(x + 14, y + 20, 4, 6, Rgb{60, 60, 62});   // grip
  // 22 overlapping discs step right from x + 25, their radius growing from 1.6 to about 6.9 and
  // their colour going from pale yellow to orange.
  for (int i = 0; i < 22; ++i) {
    double spread = 1 + i * 0.42;
    double cx = x + 25 + i, cy = y + 17 + std::sin(i * 0.7) * 1.2;
    r.FillCircle(cx, cy, spread * 0.6 + 1, Mix(Rgb{255, 244, 170}, Rgb{230, 80, 20}, i / 22.0));
  }
}

Raster WeaponPlate(std::string_view caption, const std::function<void(Raster&, int, int)>& icon, Rgb key,
                   std::string_view slot_text) {
  Raster r(120, 44, key);
  Plate(r, 0, 0, 120, 44);
  Slot(r, 4, 6, 52, 34);
  icon(r, 7, 7);
  Label(r, caption, 59, 6, 1, kLabelGreen);
  Slot(r, 58, 18, 58, 20);
  if (!slot_text.empty()) Label(r, slot_text, 63, 25, 1, kLabelAmber);
  return r;
}

Raster Pointer() {
  constexpr int kSize = 32, kCount = 15;
  const Rgb bright{140, 255, 90}, dark{24, 90, 20}, core{255, 250, 160};
  return MakeSheet(kSize, kSize, kCount, 5, kBlack, [&](Raster& r, int left, int top, int i) {
    double t = i / static_cast<double>(kCount);
    double c = 16;
    // Four arcs turning around the aim point.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        double d = std::sqrt(dx * dx + dy * dy);
        // atan2 gives a turn fraction in -0.5..0.5, and adding 1 keeps a positive so fmod stays in
        // 0..1. Times 4, each quarter turn holds one arc covering 55% of it. Subtracting t / 4
        // turns the arcs by up to a quarter turn, one repeat of the pattern, so the last pattern
        // leads back into the first.
        double a = std::atan2(dy, dx) / (2 * kPi) + 1 - t / 4;
        bool on_arc = std::fmod(a * 4, 1.0) < 0.55;
        // Pixels within 0.9 of radius 11 are bright, and the band out to 1.9 is dark, which gives
        // each arc a dark rim on both sides.
        if (std::abs(d - 11) < 0.9 && on_arc) r.Set(left + x, top + y, bright);
        else if (std::abs(d - 11) < 1.9 && on_arc) r.Set(left + x, top + y, dark);
      }
    // Fixed ticks pointing at the centre.
    for (int k = 0; k < 4; ++k) {
      // k selects the direction (1, 0), (-1, 0), (0, 1) or (0, -1); each tick runs from 4 to 8
      // pixels out from the centre at (16, 16).
      int ox = k == 0 ? 1 : k == 1 ? -1 : 0, oy = k == 2 ? 1 : k == 3 ? -1 : 0;
      for (int s = 4; s <= 8; ++s) {
        r.Set(left + 16 + ox * s, top + 16 + oy * s, bright);
        r.Set(left + 16 + ox * s + oy, top + 16 + oy * s + ox, dark);
      }
    }
    // pulse is 1 at t = 0 and 0 at t = 0.5, so over the loop the 2 x 2 centre fades from the core
    // colour to bright and back.
    double pulse = 0.5 + 0.5 * std::cos(t * 2 * kPi);
    r.FillRect(left + 15, top + 15, 2, 2, Mix(bright, core, pulse));
  });
}

Raster ListChips() {
  return MakeSheet(32, 16, static_cast<int>(kListColours.size()), 1, kFuchsia, [&](Raster& r, int left, int top, int i) {
    Rgb c = kListColours[static_cast<size_t>(i)];
    // The darker rectangle is one pixel wider and taller than the chip, so it shows as a shadow
    // along the chip's right and bottom edges.
    r.FillRect(left + 3, top + 5, 22, 9, Shade(c, 0.45));
    r.FillRect(left + 3, top + 5, 21, 8, c);
    r.FillRect(left + 4, top + 6, 19, 2, Mix(c, Rgb{255, 255, 240}, 0.45));
    r.FillPolygon({{left + 24.0, top + 5.0}, {left + 29.0, top + 9.0}, {left + 24.0, top + 13.0}}, c);
  });
}

Raster TypeBadge(const std::string& tank, std::string_view caption) {
  const TankDesign& design = FindTankDesign(tank);
  Raster r(164, 68, kBlack);
  Plate(r, 0, 0, 164, 68);
  Slot(r, 2, 2, 64, 64);
  // The hull is rendered first and the turret over it, both into the 64-pixel slot; the turret is
  // turned to 148 and the hull to 160.
  RenderTurned(r, 2, 2, 64, design.hull, 160);
  RenderTurned(r, 2, 2, 64, design.turret, 148);
  Label(r, "TYPE", 74, 12, 2, kLabelGreen);
  Label(r, caption, 74, 34, 2, kLabelAmber);
  return r;
}

}  // namespace

void PaintHudImages(ImageBook& book) {
  book["fragskull"] = StatusPlate("FRAGS", [](Raster& r) { Skull(r, 3, 13); }, kFuchsia);
  book["health"] = StatusPlate("HEALTH", [](Raster& r) { RedCross(r, 2, 14); }, kFuchsia);
  // Only the machine gun passes slot text, so the other plates leave their number slot blank.
  book["info_s"] = WeaponPlate("MACHINEGUN", Gun, kBlack, "ENDLESS");
  book["info_g"] = WeaponPlate("GRENADES", GrenadeIcon, kBlack, "");
  book["info_r"] = WeaponPlate("ROCKETS", RocketIcon, kBlack, "");
  book["info_m"] = WeaponPlate("MINES", MineIcon, kBlack, "");
  book["info_f"] = WeaponPlate("FLAMER", FlamerIcon, kFuchsia, "");
  book["zeiger2"] = Pointer();
  book["FL"] = ListChips();
  book["Type_Enforcer"] = TypeBadge("Enforcer", "ENFORCER");
  book["Type_Pirate"] = TypeBadge("Pirate", "PIRATE");
}

}  // namespace vantorix::content
