// RIVERSIDE: farmland on both sides of a slow river.  Two bridges cross
// it, a cobbled road runs east to west, hedges part the fields, and the
// farm's buildings give cover.  The level brings its own oak tree picture.

#include <algorithm>
#include <cmath>

#include "design_helpers.h"
#include "key_colour.h"
#include "level_catalogue.h"
#include "quantise.h"
#include "random.h"

namespace vantorix::levels {

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
// Heights at which the roads cross the river. The bridges, the road ends and the bot sights are
// all placed at these heights.
constexpr double kBridgeNorthY = 420;
constexpr double kBridgeSouthY = 1080;

// The end points at y -40 and 1540 lie beyond the 1500-high picture, so the water runs off both
// edges. Four rounds of smoothing turn the 8 points into 128.
std::vector<Point> RiverLine() {
  return Smooth({{980, -40}, {930, 200}, {1010, 420}, {1080, 640}, {1020, 860}, {940, 1080}, {1000, 1300},
                 {1060, 1540}},
                4);
}

// x of the river's middle at height y.
double RiverX(double y) {
  // The line is rebuilt on each call, so every caller sees the same smoothed points as BuildRiver.
  const std::vector<Point> line = RiverLine();
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    // The control points' y values rise strictly, and quarter-point smoothing keeps them rising,
    // so exactly one span covers a given y and no span has zero height.
    if (y >= line[i].y && y <= line[i + 1].y) {
      // This is linear interpolation within the span. For a span from (1000, 400) to (1010, 420),
      // y 410 gives t 0.5 and x 1005.
      const double t = (y - line[i].y) / (line[i + 1].y - line[i].y);
      return line[i].x + t * (line[i + 1].x - line[i].x);
    }
  }
  // This is reached only for y above -40 or below 1540, which no caller here asks for.
  return line.back().x;
}

void BuildFields(LevelDesign& d) {
  MaterialMap& m = d.materials;
  // Ploughed fields, with their furrows painted on.
  struct Field {
    int l, t, r, b;
  };
  const content::Rgb furrow{70, 50, 34};
  for (const Field f : {Field{110, 90, 560, 330}, Field{1240, 860, 1760, 960}, Field{440, 1170, 760, 1420}}) {
    m.FillRect(f.l, f.t, f.r, f.b, Material::kDirt);
    // Furrows start 8 pixels in and repeat every 14 pixels while x < r - 4. For the field from 110
    // to 560 that gives x = 118, 132, … 552, which is 32 furrows, each inset 6 pixels from top and
    // bottom.
    for (int x = f.l + 8; x < f.r - 4; x += 14) {
      d.markings.push_back({{{static_cast<double>(x), f.t + 6.0}, {static_cast<double>(x), f.b - 6.0}}, 4, furrow,
                            0.35, false});
    }
  }
  m.FillBlob(1560, 280, 150, 0.4, d.seed + 1, Material::kGravel, true);
  // The farm pond, its banks trodden to mud.
  m.FillBlob(1610, 590, 74, 0.3, d.seed + 3, Material::kMud, true);
  m.FillBlob(1610, 590, 52, 0.3, d.seed + 4, Material::kWater);
  m.FillBlob(330, 650, 180, 0.4, d.seed + 2, Material::kDirt, true);
}

void BuildRiver(LevelDesign& d) {
  MaterialMap& m = d.materials;
  const std::vector<Point> river = RiverLine();
  // The narrower water fill is drawn over the wider mud, so mud banks show on both sides of the
  // stream.
  m.FillPolyline(river, 92, Material::kMud);
  m.FillPolyline(river, 58, Material::kWater);
  // Bridges: planks between stone parapets.
  for (const double y : {kBridgeNorthY, kBridgeSouthY}) {
    const int x = static_cast<int>(RiverX(y));
    const int yi = static_cast<int>(y);
    // The deck is 240 by 104 pixels around the river's middle. The parapets are 192 wide and 10
    // deep, just above and below it, so the 24 pixels at each end of the deck stay open for the
    // roads.
    m.FillRect(x - 120, yi - 52, x + 120, yi + 52, Material::kPlanks);
    m.FillRect(x - 96, yi - 62, x + 96, yi - 52, Material::kWall);
    m.FillRect(x - 96, yi + 52, x + 96, yi + 62, Material::kWall);
  }
}

void BuildRoads(LevelDesign& d) {
  MaterialMap& m = d.materials;
  // The road pieces end at xn ± 120 and xs ± 120, the ends of the bridge decks. This makes each
  // road meet planks without running over them.
  const int xn = static_cast<int>(RiverX(kBridgeNorthY));
  const int xs = static_cast<int>(RiverX(kBridgeSouthY));
  // The cobbled road spans the whole width, from x 0 to 2000, broken only by the north bridge. The
  // dirt tracks join at the south bridge.
  m.FillPolyline(Smooth({{0, 380}, {400, 430}, {xn - 120.0, kBridgeNorthY}}, 3), 44, Material::kCobbles);
  m.FillPolyline(Smooth({{xn + 120.0, kBridgeNorthY}, {1500, 460}, {2000, 430}}, 3), 44, Material::kCobbles);
  m.FillPolyline(Smooth({{140, 1500}, {420, 1100}, {xs - 120.0, kBridgeSouthY}}, 3), 38, Material::kDirt);
  m.FillPolyline(Smooth({{xs + 120.0, kBridgeSouthY}, {1300, 1120}, {1500, 1240}}, 3), 38, Material::kDirt);
}

void BuildFarm(LevelDesign& d) {
  MaterialMap& m = d.materials;
  // The farm is built after the roads, so roofs, hedges and walls overwrite any road pixels they
  // overlap.
  m.FillRect(240, 560, 500, 760, Material::kRoof);    // farmhouse
  m.FillRect(590, 620, 690, 720, Material::kRoof);    // shed
  m.FillRect(1440, 1010, 1740, 1190, Material::kRoof);  // barn
  m.FillRect(1500, 200, 1680, 330, Material::kRoof);  // mill house
  m.FillRect(1240, 1300, 1400, 1420, Material::kRoof);  // cottage
  // Hedges between the fields, with gaps to drive through.
  m.FillPolyline({{100, 360}, {300, 360}}, 9, Material::kHedge);
  m.FillPolyline({{420, 360}, {600, 360}, {600, 150}}, 9, Material::kHedge);
  m.FillPolyline({{1200, 700}, {1480, 700}}, 9, Material::kHedge);
  m.FillPolyline({{1620, 700}, {1880, 700}}, 9, Material::kHedge);
  m.FillPolyline({{1200, 830}, {1200, 990}}, 9, Material::kHedge);
  m.FillPolyline({{424, 1180}, {424, 1420}}, 9, Material::kHedge);
  m.FillPolyline({{800, 1130}, {800, 1440}}, 9, Material::kHedge);
  // A low stone wall around the farmyard.
  m.FillRect(180, 500, 560, 514, Material::kWall);
  m.FillRect(180, 500, 194, 640, Material::kWall);
  m.FillRect(180, 740, 194, 840, Material::kWall);
  m.FillRect(180, 826, 420, 840, Material::kWall);
}

// An oak seen from above: a lumpy crown lit from the upper left, on the
// white key colour of the foreground items it replaces.
content::Raster PaintOak() {
  constexpr int kSize = 120;
  const content::Rgb white{255, 255, 255};
  // The canvas starts white, which is the key colour registered with the picture below. Pixels
  // that no lump covers stay as key.
  content::Raster oak(kSize, kSize, white);
  // The fixed seed gives the same oak for every level, whatever the level's own seed is.
  content::Rng rng(77);
  struct Lump {
    double x, y, r;
  };
  std::vector<Lump> lumps{{60, 60, 36}};
  // The outer lumps sit 18 to 30 from the centre with radii 17 to 25. They reach at most 30 + 25 =
  // 55 < 60, so the crown never touches the 120-pixel edge.
  for (int i = 0; i < 11; ++i) {
    const double a = rng.Range(0, 6.2831853);
    const double dist = rng.Range(18, 30);
    lumps.push_back({60 + dist * std::cos(a), 60 + dist * std::sin(a), rng.Range(17, 25)});
  }
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double best = -1;
      double lit = 0;
      for (const Lump& l : lumps) {
        const double dx = (x - l.x) / l.r;
        const double dy = (y - l.y) / l.r;
        // Each lump is treated as a unit hemisphere, and h is its height at this pixel. The
        // highest lump wins, and its surface normal (dx, dy, h) is used for the lighting.
        const double q = 1 - dx * dx - dy * dy;
        if (q <= 0) continue;
        const double h = std::sqrt(q);
        if (h > best) {
          best = h;
          // This is the dot product with a light coming from the upper left and above. At a lump's
          // centre, dx = dy = 0 and h = 1, so lit is 0.55.
          lit = (-dx * 0.6 - dy * 0.6 + h * 0.55) / 1.0;
        }
      }
      if (best < 0) continue;
      const double leaves = content::FractalNoise(5, x / 4.0, y / 4.0, 3);
      // At a lump centre with leaves 0.5, f = 0.45 + 0.55 × 0.55 = 0.7525. The clamp keeps any
      // pixel between 0.25 and 1.25 of the base green.
      const double f = std::clamp(0.45 + 0.55 * lit + 0.35 * (leaves - 0.5), 0.25, 1.25);
      oak.Set(x, y, content::Shade(content::Rgb{64, 112, 44}, f));
    }
  }
  content::LimitColours(oak, 255, &white);
  content::SeparateFromKey(oak, white);
  return oak;
}

void PlaceThings(LevelDesign& d) {
  const double cx = 1000, cy = 750;
  AddStart(d, 120, 200, cx, cy);
  AddStart(d, 120, 980, cx, cy);
  AddStart(d, 700, 80, cx, cy);
  AddStart(d, 1880, 120, cx, cy);
  AddStart(d, 1880, 820, cx, cy);
  AddStart(d, 1860, 1400, cx, cy);
  AddStart(d, 560, 940, cx, cy);
  AddStart(d, 1300, 560, cx, cy);
  AddStart(d, 870, 1440, cx, cy);
  AddStart(d, 720, 500, cx, cy);

  AddPickup(d, "g_megahealth", 1340, 1220);
  AddPickup(d, "repair", 380, 440);
  AddPickup(d, "repair", 1780, 560);
  AddPickup(d, "g_rocket", 700, 800);
  AddPickup(d, "g_rocket", 1300, 260);
  AddPickup(d, "g_granate", 1600, 1280);
  AddPickup(d, "g_mine", 260, 1000);
  AddPickup(d, "g_flame", 560, 1040);
  AddPickup(d, "g_flame", 1460, 900);

  // The picture is registered as "C10" before the loop below places it, with the same white as
  // PaintOak's background as its key.
  d.custom_pictures.push_back({"C10", "OAK.GIF", PaintOak(), content::Rgb{255, 255, 255}});
  for (const auto& [x, y] : {std::pair{40, 420}, std::pair{640, 220}, std::pair{780, 880}, std::pair{1160, 120},
                             std::pair{1820, 960}, std::pair{1180, 1180}, std::pair{560, 1280}, std::pair{1440, 560},
                             std::pair{80, 1160}, std::pair{1640, 1340}}) {
    AddForeground(d, "C10", x, y);
  }
  AddForeground(d, "FL_1", 40, 1250);
  AddForeground(d, "FL_1", 1760, 40);
  AddSolidProp(d, "C8", 1395, 1150);
  AddSolidProp(d, "C3", 1690, 250);
  AddSolidProp(d, "C9", 1130, 470);
  for (const auto& [x, y] : {std::pair{300, 340}, std::pair{1470, 690}, std::pair{1190, 800}, std::pair{790, 1100},
                             std::pair{1100, 640}, std::pair{880, 300}}) {
    AddForeground(d, "busch", x, y);
  }
}

void PlanBots(LevelDesign& d) {
  // The bridge middles are sights, so both tours drive over both bridges.
  const double xn = RiverX(kBridgeNorthY);
  const double xs = RiverX(kBridgeSouthY);
  // Tours of both banks from the west and from the east, over both
  // bridges, past the farmyard, the mill and the barn.
  const std::vector<Point> sights = {{xn, kBridgeNorthY}, {xs, kBridgeSouthY}, {300, 460}, {1700, 400},
                                     {1100, 1400}, {600, 1100}};
  d.bot_tours.push_back(TourFrom(d, 0, sights));
  // Start 4 is the east-side position at (1880, 820), and start 0 is the north-west one.
  d.bot_tours.push_back(TourFrom(d, 4, sights));
}

void PlanDetails(LevelDesign& d) {
  const double xn = RiverX(kBridgeNorthY);
  const double xs = RiverX(kBridgeSouthY);
  // These reuse the road waypoints, with the bridge middles in place of the deck ends, so the
  // tracks follow the roads across both bridges.
  d.track_lines = {{{60, 390}, {400, 430}, {xn, kBridgeNorthY}, {1500, 460}, {1950, 430}},
                   {{160, 1470}, {420, 1100}, {xs, kBridgeSouthY}, {1300, 1120}, {1500, 1240}},
                   {{700, 80}, {720, 500}, {560, 940}}};
  d.scorch_marks = {{820, 600}, {1300, 740}, {600, 1000}, {1700, 1300}, {1260, 380}, {200, 1240}};
}

}  // namespace

LevelDesign DesignRiverside() {
  LevelDesign d;
  d.name = "RIVERSIDE";
  d.greeting = "RIVERSIDE - HOLD THE BRIDGES AND THE FARM IS YOURS!";
  d.seed = 3003;
  d.palette.grass = {78, 132, 56};
  d.palette.water = {40, 90, 116};
  d.palette.dirt = {132, 98, 64};
  d.palette.wall = {150, 146, 136};
  // Grass is the ground left wherever no later fill lands. The Build steps run in order, and each
  // overwrites what came before it.
  d.materials = MaterialMap(kWidth, kHeight, Material::kGrass);
  BuildFields(d);
  BuildRiver(d);
  BuildRoads(d);
  BuildFarm(d);
  PlaceThings(d);
  PlanBots(d);
  PlanDetails(d);
  return d;
}

}  // namespace vantorix::levels
