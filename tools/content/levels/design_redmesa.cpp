// REDMESA: a desert basin ringed by red cliffs.  A dry riverbed winds
// through it between flat-topped mesas, and a dirt road leads to an adobe
// outpost.  The level uses the border option: tanks stay inside a frame
// well within the picture, and the cliffs stand on that frame, so a tank
// always stops at rock it can see.

#include <algorithm>
#include <cmath>

#include "design_helpers.h"
#include "drive_area.h"
#include "level_catalogue.h"
#include "random.h"

namespace vantorix::levels {

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1600;

// The cliffs stand exactly where the border option stops tanks: beyond
// the frame a tank's box can reach everything is rock, and the cliff face
// only ever juts inward from that frame, so a tank driving at the edge
// meets either the limit and the foot of the cliff together or a spur of
// rock it can see.
void CarveBasin(LevelDesign& d) {
  MaterialMap& m = d.materials;
  const TankLimits limits = LimitsFor(kWidth, kHeight, true);
  const double left = limits.min_x, top = limits.min_y;
  const double right = limits.max_x + kTankBox, bottom = limits.max_y + kTankBox;
  constexpr double kCorner = 110;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      const double qx = std::max({left + kCorner - px, px - (right - kCorner), 0.0});
      const double qy = std::max({top + kCorner - py, py - (bottom - kCorner), 0.0});
      const double outside = std::hypot(qx, qy) - kCorner;
      const double jut = 60.0 * std::max(0.0, content::FractalNoise(d.seed + 10, x / 90.0, y / 90.0, 4) - 0.3);
      if (outside + jut > 0) m.Set(x, y, Material::kRock);
    }
  }
}

void BuildGround(LevelDesign& d) {
  MaterialMap& m = d.materials;
  // The dry riverbed: gravel banks, cracked mud in the middle.
  const std::vector<Point> river = Smooth({{150, 260}, {420, 380}, {560, 700}, {800, 860}, {1180, 900},
                                          {1380, 1180}, {1700, 1300}, {1900, 1450}},
                                         4);
  m.FillPolyline(river, 82, Material::kGravel);
  m.FillPolyline(river, 58, Material::kMud);
  // The road to the outpost.
  m.FillPolyline(Smooth({{150, 960}, {480, 930}, {760, 760}, {1000, 600}, {1200, 560}}, 3), 42, Material::kDirt);
  m.FillBlob(1700, 620, 120, 0.4, d.seed + 11, Material::kDirt, true);
  m.FillBlob(380, 1240, 110, 0.4, d.seed + 12, Material::kGravel, true);
}

void BuildOutpost(LevelDesign& d) {
  MaterialMap& m = d.materials;
  constexpr int l = 1180, t = 380, r = 1560, b = 700, w = 24;
  m.FillRect(l, t, r, b, Material::kDirt);
  m.FillRect(l, t, r, t + w, Material::kWall);
  m.FillRect(l, b - w, 1310, b, Material::kWall);
  m.FillRect(1440, b - w, r, b, Material::kWall);
  m.FillRect(l, t, l + w, 500, Material::kWall);
  m.FillRect(l, 620, l + w, b, Material::kWall);
  m.FillRect(r - w, t, r, b, Material::kWall);
  // Two houses against the north wall, a well in the yard.
  m.FillRect(l + w, t + w, 1330, 480, Material::kRoof);
  m.FillRect(1440, t + w, r - w, 540, Material::kRoof);
  m.FillCircle(1460, 630, 16, Material::kWall);
}

void BuildRocks(LevelDesign& d) {
  MaterialMap& m = d.materials;
  m.FillBlob(700, 470, 100, 0.35, d.seed + 20, Material::kRock);
  m.FillBlob(1000, 1130, 110, 0.3, d.seed + 21, Material::kRock);
  m.FillBlob(520, 1080, 70, 0.35, d.seed + 22, Material::kRock);
  m.FillBlob(1560, 980, 80, 0.35, d.seed + 23, Material::kRock);
  m.FillBlob(960, 330, 50, 0.4, d.seed + 24, Material::kRock);
  // Hoodoos: thin rock needles.
  for (const auto& [x, y] : {std::pair{380, 620}, std::pair{1320, 860}, std::pair{1100, 760}, std::pair{1680, 440},
                             std::pair{720, 1260}, std::pair{1280, 1300}}) {
    m.FillBlob(x, y, 22, 0.3, d.seed + 30 + x, Material::kRock);
  }
}

void PlaceThings(LevelDesign& d) {
  const double cx = 1000, cy = 800;
  AddStart(d, 360, 360, cx, cy);
  AddStart(d, 1620, 330, cx, cy);
  AddStart(d, 1680, 800, cx, cy);
  AddStart(d, 1600, 1250, cx, cy);
  AddStart(d, 1100, 1260, cx, cy);
  AddStart(d, 360, 1250, cx, cy);
  AddStart(d, 320, 800, cx, cy);
  AddStart(d, 820, 960, cx, cy);
  AddStart(d, 1380, 590, 1380, 800);
  AddStart(d, 1000, 480, cx, cy);

  AddPickup(d, "g_megahealth", 1290, 600);
  AddPickup(d, "repair", 560, 300);
  AddPickup(d, "repair", 1240, 1180);
  AddPickup(d, "g_rocket", 1640, 1130);
  AddPickup(d, "g_granate", 400, 900);
  AddPickup(d, "g_granate", 1650, 560);
  AddPickup(d, "g_mine", 820, 1250);
  AddPickup(d, "g_flame", 1000, 860);
  AddPickup(d, "g_flame", 340, 480);

  for (const auto& [x, y] : {std::pair{620, 760}, std::pair{1120, 980}, std::pair{1700, 1160}, std::pair{290, 1000},
                             std::pair{1460, 800}}) {
    AddForeground(d, "busch", x, y);
  }
  AddForeground(d, "FL_2", 1600, 700);
  AddForeground(d, "flamme", 1448, 618);
  // Supplies stacked in the outpost, sandbags before its gate, boulders.
  AddSolidProp(d, "C4", 1470, 560);
  AddSolidProp(d, "C8", 1215, 632);
  AddSolidProp(d, "C9", 1080, 640);
  AddSolidProp(d, "C5", 840, 560);
  AddSolidProp(d, "C6", 450, 1180);
}

void PlanBots(LevelDesign& d) {
  // Tours of the basin from the north-west corner and from the east: every
  // pickup and start position, the outpost's yard, the riverbed, the
  // gravel flat and the open sand between the mesas.  The basin is small:
  // without these sights a tour would be over in less than a minute.
  const std::vector<Point> sights = {{1370, 620}, {560, 700},  {1180, 900}, {1500, 1200}, {650, 1180}, {1300, 300},
                                     {300, 650},  {1650, 1000}, {800, 320}, {1450, 820},  {1120, 430}, {460, 560},
                                     {620, 990},  {1670, 680},  {880, 620}, {300, 1080},  {1250, 1050}, {1620, 420}};
  d.bot_tours.push_back(TourFrom(d, 0, sights));
  d.bot_tours.push_back(TourFrom(d, 2, sights));
}

void PlanDetails(LevelDesign& d) {
  d.track_lines = {{{300, 950}, {480, 930}, {760, 760}, {1000, 600}, {1200, 560}, {1380, 560}},
                   {{330, 330}, {560, 560}, {900, 760}, {1180, 900}, {1640, 1270}},
                   {{1660, 300}, {1680, 800}, {1380, 1000}, {1100, 1290}}};
  d.scorch_marks = {{450, 420}, {900, 860}, {1250, 1080}, {1600, 860}, {650, 1230}, {1400, 600}, {300, 1100}};
}

}  // namespace

LevelDesign DesignRedMesa() {
  LevelDesign d;
  d.name = "REDMESA";
  d.greeting = "RED MESA - NO WAY OUT OF THE BASIN. HOLD THE OUTPOST!";
  d.border_mode = true;
  d.seed = 2002;
  d.palette.sand = {218, 176, 122};
  d.palette.rock = {168, 98, 66};
  d.palette.dirt = {172, 124, 82};
  d.palette.mud = {128, 92, 62};
  d.palette.wall = {196, 156, 110};
  d.palette.roof = {156, 96, 60};
  d.palette.grass = {120, 128, 70};
  d.materials = MaterialMap(kWidth, kHeight, Material::kSand);
  BuildGround(d);
  CarveBasin(d);
  BuildOutpost(d);
  BuildRocks(d);
  PlaceThings(d);
  PlanBots(d);
  PlanDetails(d);
  return d;
}

}  // namespace vantorix::levels
