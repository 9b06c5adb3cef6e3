// The level generator's own guards, on small maps made here: it must
// refuse a level where a tank cannot get somewhere, and the route driver
// must move like the game's tank and refuse a route through a wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drive_area.h"
#include "level_rules.h"
#include "route_driver.h"

namespace vantorix::levels {
namespace {

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// A 1600x1200 sand level cut in two by a wall at x 780..820 with a gap of
// the given width, eight start positions on the left, one on the right.
LevelDesign SplitLevel(int gap) {
  LevelDesign d;
  d.name = "SPLIT";
  d.greeting = "HELLO";
  d.materials = MaterialMap(1600, 1200, Material::kSand);
  d.materials.FillRect(780, 0, 820, 1200, Material::kWall);
  if (gap > 0) d.materials.FillRect(780, 600 - gap / 2, 820, 600 - gap / 2 + gap, Material::kSand);
  for (int i = 0; i < 8; ++i) d.starts.push_back({100 + 60 * i, 200, 0});
  d.starts.push_back({1300, 900, 64});
  return d;
}

TEST(LevelRules, RefuseAStartPositionBehindAClosedWall) {
  const std::vector<std::string> problems = CheckLevelRules(SplitLevel(0));
  EXPECT_TRUE(Mentions(problems, "start position 1300,900 cannot be reached by a tank"));
  EXPECT_FALSE(Mentions(problems, "start position 100,200"));
}

TEST(LevelRules, DemandCorridorsTwiceTheTanksWidth) {
  // 40 pixels let a 32-pixel tank through, but not comfortably.
  const std::vector<std::string> tight = CheckLevelRules(SplitLevel(40));
  EXPECT_FALSE(Mentions(tight, "cannot be reached by a tank"));
  EXPECT_TRUE(Mentions(tight, "start position 1300,900 cannot be reached through corridors 64 pixels wide"));
  EXPECT_TRUE(CheckLevelRules(SplitLevel(64)).empty());
}

TEST(LevelRules, RefusePickupsOnWallsOrOutOfReach) {
  LevelDesign d = SplitLevel(0);
  d.starts.pop_back();
  d.pickups.push_back({"g_rocket", 790, 300, 32});      // on the wall
  d.pickups.push_back({"g_megahealth", 1200, 500, 64});  // beyond it
  d.pickups.push_back({"repair", 300, 500, 32});         // fine
  const std::vector<std::string> problems = CheckLevelRules(d);
  EXPECT_TRUE(Mentions(problems, "g_rocket at 790,300 lies on a wall"));
  EXPECT_TRUE(Mentions(problems, "g_megahealth at 1200,500 cannot be reached"));
  EXPECT_FALSE(Mentions(problems, "repair"));
}

TEST(LevelRules, RefuseStartsTheGameWouldPushBackInsideTheBorder) {
  LevelDesign d = SplitLevel(64);
  d.starts.pop_back();
  EXPECT_TRUE(CheckLevelRules(d).empty());
  // With the border option tanks stay 250 pixels below the top edge.
  d.border_mode = true;
  EXPECT_TRUE(Mentions(CheckLevelRules(d), "first start position 100,200 is no place to drive from"));
}

TEST(LevelRules, RefuseAGreetingTheScreenOrTheFontCannotShow) {
  LevelDesign d = SplitLevel(64);
  d.starts.pop_back();
  d.greeting = std::string(58, 'A');  // "SAY " + 58 = 62 characters: fits
  EXPECT_TRUE(CheckLevelRules(d).empty());
  d.greeting = std::string(59, 'A');
  EXPECT_TRUE(Mentions(CheckLevelRules(d), "greeting too long"));
  d.greeting = "HELLO, TANKS";
  EXPECT_TRUE(Mentions(CheckLevelRules(d), "no ','"));
}

// ------------------------------------------------------------ route driver

MaterialMap OpenField() { return MaterialMap(1600, 1200, Material::kSand); }

double StepLength(const PathSample& a, const PathSample& b) { return std::hypot(b.x - a.x, b.y - a.y); }

TEST(RouteDriver, AcceleratesFromRestToTheTanksTopSpeed) {
  const MaterialMap field = OpenField();
  const DriveArea area(field, false);
  const DrivenPath path = DriveRoute({{{100, 600}, {1500, 600}}}, area);
  ASSERT_TRUE(path.error.empty()) << path.error;
  ASSERT_GT(path.samples.size(), 60u);
  // Speed grows by a third of each 11 ms frame from 0 to 200 thousandths
  // of a pixel per ms: the first samples crawl, later ones cover 0.2 px/ms
  // over 33 ms.
  EXPECT_LT(StepLength(path.samples[0], path.samples[1]), 1.5);
  for (std::size_t i = 30; i + 1 < path.samples.size() - 5; ++i) {
    EXPECT_NEAR(StepLength(path.samples[i], path.samples[i + 1]), 6.6, 1.0) << i;
  }
  // Driving right, straight along the row.
  for (const PathSample& s : path.samples) {
    EXPECT_EQ(s.angle, 192);
    EXPECT_NEAR(s.y, 600 - kTankBox / 2, 1);
  }
  // It stops within 10 pixels of the end, sampled at most one step before.
  EXPECT_NEAR(path.samples.back().x + kTankBox / 2, 1500, 18);
}

TEST(RouteDriver, TurnsOnTheSpotAtTheGamesRate) {
  const MaterialMap field = OpenField();
  const DriveArea area(field, false);
  // East, then south: a quarter turn from 192 to 0 (256).
  const DrivenPath path = DriveRoute({{{300, 300}, {800, 300}, {800, 900}}}, area);
  ASSERT_TRUE(path.error.empty()) << path.error;
  int turning_samples = 0;
  for (std::size_t i = 0; i + 1 < path.samples.size(); ++i) {
    const int diff = std::abs(path.samples[i + 1].angle - path.samples[i].angle);
    const int turn = std::min(diff, 256 - diff);
    EXPECT_LE(turn, 7) << "0.2 units per ms, 33 ms per sample";
    if (turn > 0) ++turning_samples;
  }
  // 64 units at 6.6 per sample take about ten samples.
  EXPECT_GE(turning_samples, 9);
  EXPECT_LE(std::min(path.samples.back().angle, 256 - path.samples.back().angle), 3);
  EXPECT_NEAR(path.samples.back().y + kTankBox / 2, 900, 18);
}

TEST(RouteDriver, RefusesARouteThroughAWall) {
  MaterialMap field = OpenField();
  field.FillRect(700, 0, 720, 1200, Material::kRock);
  const DriveArea area(field, false);
  const DrivenPath path = DriveRoute({{{300, 600}, {1200, 600}}}, area);
  EXPECT_NE(path.error.find("leaves free ground"), std::string::npos) << path.error;
}

TEST(RouteDriver, WritesOnePointPerLineWithCrLf) {
  EXPECT_EQ(FormatPath({{812, 377, 64}, {-3, 0, 255}}), "812,377,64\r\n-3,0,255\r\n");
}

}  // namespace
}  // namespace vantorix::levels
