// FRAGTEMPLE: a walled temple court in the desert.  Four gates lead from
// cobbled avenues into a tiled court where a ring of marble pillars stands
// around the altar; outside lie a ruined chapel, an oasis, a muddy
// quarry and a field of broken columns.

#include <cmath>

#include "design_helpers.h"
#include "level_catalogue.h"

namespace vantorix::levels {

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1440;
constexpr double kCx = 960;
constexpr double kCy = 720;
// The court's outer wall.
constexpr int kCourtLeft = 560;
constexpr int kCourtTop = 420;
constexpr int kCourtRight = 1360;
constexpr int kCourtBottom = 1020;
constexpr int kCourtWall = 36;
constexpr int kGate = 150;

void BuildGround(LevelDesign& d) {
  MaterialMap& m = d.materials;
  // Grass where the oasis water reaches and along the shaded north edge.
  m.FillBlob(1600, 260, 260, 0.35, d.seed + 1, Material::kGrass);
  m.FillBlob(250, 1180, 170, 0.4, d.seed + 2, Material::kMud);
  m.FillBlob(420, 1260, 150, 0.4, d.seed + 3, Material::kMud);
  m.FillBlob(1650, 1180, 200, 0.3, d.seed + 4, Material::kGravel);
  m.FillBlob(220, 260, 210, 0.3, d.seed + 5, Material::kDirt);
  m.FillBlob(960, 150, 120, 0.5, d.seed + 6, Material::kGrass);
  m.FillBlob(1250, 1300, 130, 0.5, d.seed + 7, Material::kGrass);
  // The court floor and the four avenues.
  m.FillRect(kCourtLeft, kCourtTop, kCourtRight, kCourtBottom, Material::kStoneTiles);
  m.FillRect(40, static_cast<int>(kCy) - 64, kCourtLeft, static_cast<int>(kCy) + 64, Material::kCobbles);
  m.FillRect(kCourtRight, static_cast<int>(kCy) - 64, kWidth - 40, static_cast<int>(kCy) + 64, Material::kCobbles);
  m.FillRect(static_cast<int>(kCx) - 64, 40, static_cast<int>(kCx) + 64, kCourtTop, Material::kCobbles);
  m.FillRect(static_cast<int>(kCx) - 64, kCourtBottom, static_cast<int>(kCx) + 64, kHeight - 40, Material::kCobbles);
}

void BuildWalls(LevelDesign& d) {
  MaterialMap& m = d.materials;
  // The temple grounds' enclosure.
  m.FillRect(0, 0, kWidth, 40, Material::kWall);
  m.FillRect(0, kHeight - 40, kWidth, kHeight, Material::kWall);
  m.FillRect(0, 0, 40, kHeight, Material::kWall);
  m.FillRect(kWidth - 40, 0, kWidth, kHeight, Material::kWall);

  // The court wall, a gate in the middle of each side.
  const int gx0 = static_cast<int>(kCx) - kGate / 2;
  const int gx1 = static_cast<int>(kCx) + kGate / 2;
  const int gy0 = static_cast<int>(kCy) - kGate / 2;
  const int gy1 = static_cast<int>(kCy) + kGate / 2;
  m.FillRect(kCourtLeft, kCourtTop, gx0, kCourtTop + kCourtWall, Material::kWall);
  m.FillRect(gx1, kCourtTop, kCourtRight, kCourtTop + kCourtWall, Material::kWall);
  m.FillRect(kCourtLeft, kCourtBottom - kCourtWall, gx0, kCourtBottom, Material::kWall);
  m.FillRect(gx1, kCourtBottom - kCourtWall, kCourtRight, kCourtBottom, Material::kWall);
  m.FillRect(kCourtLeft, kCourtTop, kCourtLeft + kCourtWall, gy0, Material::kWall);
  m.FillRect(kCourtLeft, gy1, kCourtLeft + kCourtWall, kCourtBottom, Material::kWall);
  m.FillRect(kCourtRight - kCourtWall, kCourtTop, kCourtRight, gy0, Material::kWall);
  m.FillRect(kCourtRight - kCourtWall, gy1, kCourtRight, kCourtBottom, Material::kWall);
  // Gate towers.
  for (const auto& [x, y] : {std::pair{gx0, kCourtTop}, std::pair{gx1, kCourtTop}, std::pair{gx0, kCourtBottom},
                             std::pair{gx1, kCourtBottom}}) {
    m.FillCircle(x + (x == gx0 ? -14 : 14), y + (y == kCourtTop ? 18 : -18), 30, Material::kWall);
  }
  for (const auto& [x, y] : {std::pair{kCourtLeft, gy0}, std::pair{kCourtLeft, gy1}, std::pair{kCourtRight, gy0},
                             std::pair{kCourtRight, gy1}}) {
    m.FillCircle(x + (x == kCourtLeft ? 18 : -18), y + (y == gy0 ? -14 : 14), 30, Material::kWall);
  }
  // Corner bastions of the court.
  for (const auto& [x, y] : {std::pair{kCourtLeft, kCourtTop}, std::pair{kCourtRight, kCourtTop},
                             std::pair{kCourtLeft, kCourtBottom}, std::pair{kCourtRight, kCourtBottom}}) {
    m.FillRect(x - 34, y - 34, x + 34, y + 34, Material::kWall);
  }

  // The altar and the ring of pillars around it.
  m.FillCircle(kCx, kCy, 58, Material::kPillar);
  for (int i = 0; i < 8; ++i) {
    const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
    m.FillCircle(kCx + 250 * std::cos(a), kCy + 170 * std::sin(a), 22, Material::kPillar);
  }

  // Obelisks lining the avenues, well clear of the road around the court.
  for (int x : {130, 230, 330}) {
    m.FillCircle(x, kCy - 92, 15, Material::kPillar);
    m.FillCircle(x, kCy + 92, 15, Material::kPillar);
    m.FillCircle(kWidth - x, kCy - 92, 15, Material::kPillar);
    m.FillCircle(kWidth - x, kCy + 92, 15, Material::kPillar);
  }
  for (int y : {150, 250}) {
    m.FillCircle(kCx - 92, y, 15, Material::kPillar);
    m.FillCircle(kCx + 92, y, 15, Material::kPillar);
    m.FillCircle(kCx - 92, kHeight - y, 15, Material::kPillar);
    m.FillCircle(kCx + 92, kHeight - y, 15, Material::kPillar);
  }

  // The ruined chapel in the north-west: walls with two breaches.
  m.FillRect(150, 130, 420, 156, Material::kWall);
  m.FillRect(150, 130, 176, 330, Material::kWall);
  m.FillRect(150, 304, 250, 330, Material::kWall);
  m.FillRect(340, 304, 420, 330, Material::kWall);
  m.FillRect(394, 130, 420, 200, Material::kWall);
  m.FillRect(176, 156, 394, 304, Material::kStoneTiles);

  // The oasis pond.
  m.FillBlob(1640, 230, 95, 0.3, d.seed + 20, Material::kWater);

  // Boulders in the quarry, broken columns in the south-east.
  m.FillBlob(330, 1130, 55, 0.5, d.seed + 21, Material::kRock);
  m.FillBlob(720, 1250, 40, 0.5, d.seed + 22, Material::kRock);
  m.FillBlob(210, 990, 38, 0.5, d.seed + 23, Material::kRock);
  for (const auto& [x, y] : {std::pair{1560, 1140}, std::pair{1680, 1210}, std::pair{1790, 1120},
                             std::pair{1600, 1000}, std::pair{1740, 980}}) {
    m.FillCircle(x, y, 20, Material::kPillar);
  }
  m.FillRect(1520, 1240, 1600, 1262, Material::kWall);
  m.FillRect(1760, 1260, 1790, 1340, Material::kWall);
}

void PlaceThings(LevelDesign& d) {
  // Start positions all around, facing the temple.
  AddStart(d, 120, 720, kCx, kCy);
  AddStart(d, 1800, 720, kCx, kCy);
  AddStart(d, 960, 110, kCx, kCy);
  AddStart(d, 960, 1330, kCx, kCy);
  AddStart(d, 290, 230, kCx, kCy);
  AddStart(d, 1480, 420, kCx, kCy);
  AddStart(d, 560, 1200, kCx, kCy);
  AddStart(d, 1450, 1150, kCx, kCy);
  AddStart(d, 700, 560, kCx, kCy);
  AddStart(d, 1220, 880, kCx, kCy);

  AddPickup(d, "g_megahealth", kCx, kCy - 106);
  AddPickup(d, "repair", 220, 270);
  AddPickup(d, "repair", 1660, 1100);
  AddPickup(d, "g_rocket", 1620, 420);
  AddPickup(d, "g_rocket", 700, 880);
  AddPickup(d, "g_granate", 300, 1280);
  AddPickup(d, "g_granate", 1220, 560);
  AddPickup(d, "g_mine", 960, 1200);
  AddPickup(d, "g_flame", 100, 420);
  AddPickup(d, "g_flame", 1820, 900);

  // Palms around the oasis, trees and shrubs on the grass, flames burning
  // in the bowls on top of the gate towers.
  for (const auto& [x, y] : {std::pair{1470, 150}, std::pair{1740, 310}, std::pair{1500, 300}, std::pair{1760, 110}}) {
    AddForeground(d, "FL_3", x, y);
  }
  AddForeground(d, "C2", 880, 110);
  AddForeground(d, "C1", 1210, 1250);
  for (const auto& [x, y] : {std::pair{1420, 240}, std::pair{1700, 420}, std::pair{1030, 170}, std::pair{1180, 1330},
                             std::pair{500, 1330}, std::pair{80, 1060}}) {
    AddForeground(d, "busch", x, y);
  }
  for (const auto& [x, y] : {std::pair{868, 426}, std::pair{1028, 426}, std::pair{868, 990}, std::pair{1028, 990},
                             std::pair{566, 628}, std::pair{566, 788}, std::pair{1330, 628}, std::pair{1330, 788}}) {
    AddForeground(d, "flamme", x, y);
  }
  // Things that stand in the way: crates stored in the chapel, a ruined
  // shrine among the broken columns, sandbags and barrels left by the
  // last battle, a boulder in the quarry.
  AddSolidProp(d, "C4", 190, 170);
  AddSolidProp(d, "C7", 1545, 1265);
  AddSolidProp(d, "C9", 1480, 520);
  AddSolidProp(d, "C8", 600, 1160);
  AddSolidProp(d, "C5", 380, 1000);
}

void PlanBots(LevelDesign& d) {
  // Each bot tours the grounds from its own gate: every pickup, every
  // start position, the chapel, the oasis and the quarry.
  const std::vector<Point> sights = {{280, 220}, {1560, 330}, {330, 1260}, {1700, 1300}, {960, 560}, {960, 880}};
  for (std::size_t bot = 0; bot < 4; ++bot) d.bot_tours.push_back(TourFrom(d, bot, sights));
  // Worn into the ground: the road around the court, the avenues through
  // the gates, the way along the outer wall.
  d.track_lines = {{{480, 720}, {480, 340}, {1440, 340}, {1440, 1100}, {480, 1100}, {480, 700}},
                   {{100, 720}, {835, 720}, {879, 639}, {960, 605}, {1041, 639}, {1085, 720}, {1820, 720}},
                   {{960, 100}, {960, 600}, {1041, 639}, {1080, 720}, {1041, 801}, {960, 840}, {960, 1340}},
                   {{90, 480}, {90, 1360}, {1450, 1360}, {1450, 1060}, {1860, 1060}, {1860, 480}}};
  d.scorch_marks = {{620, 300}, {1300, 250}, {380, 860}, {1540, 820}, {820, 1140},
                    {1120, 1170}, {1000, 930}, {760, 650}, {1800, 560}, {110, 1300}};
}

void PaintFloor(LevelDesign& d) {
  // A worn gilt ring around the altar with spokes toward the pillars.
  const content::Rgb gold{214, 178, 74};
  d.markings.push_back({Circle(kCx, kCy, 96, 64), 6, gold, 0.55, true});
  d.markings.push_back({Circle(kCx, kCy, 132, 80), 3, gold, 0.45, true});
  for (int i = 0; i < 8; ++i) {
    const double a = (45.0 * i) * 3.14159265358979 / 180.0;
    d.markings.push_back({{{kCx + 100 * std::cos(a), kCy + 100 * std::sin(a)},
                           {kCx + 128 * std::cos(a), kCy + 128 * std::sin(a)}},
                          4, gold, 0.5, false});
  }
  // Dark red bands across the gates.
  const content::Rgb red{150, 46, 40};
  d.markings.push_back({{{kCx - 70, kCourtTop - 20}, {kCx + 70, kCourtTop - 20}}, 8, red, 0.5, false});
  d.markings.push_back({{{kCx - 70, kCourtBottom + 20}, {kCx + 70, kCourtBottom + 20}}, 8, red, 0.5, false});
  d.markings.push_back({{{kCourtLeft - 20, kCy - 70}, {kCourtLeft - 20, kCy + 70}}, 8, red, 0.5, false});
  d.markings.push_back({{{kCourtRight + 20, kCy - 70}, {kCourtRight + 20, kCy + 70}}, 8, red, 0.5, false});
}

}  // namespace

LevelDesign DesignFragTemple() {
  LevelDesign d;
  d.name = "FRAGTEMPLE";
  d.greeting = "WELCOME TO THE FRAG TEMPLE - THE ALTAR HOLDS MEGAHEALTH!";
  d.seed = 1001;
  d.materials = MaterialMap(kWidth, kHeight, Material::kSand);
  BuildGround(d);
  BuildWalls(d);
  PlaceThings(d);
  PlanBots(d);
  PaintFloor(d);
  return d;
}

}  // namespace vantorix::levels
