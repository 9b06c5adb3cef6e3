// Bot tours: the planner finds the way between stops around walls, the
// driven tank stays on free ground, and the route rules want a minute of
// driving that runs over every pickup.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "route_driver.h"
#include "route_planner.h"
#include "route_rules.h"

namespace vantorix::levels {
namespace {

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// Sand cut by a wall at x 780..820 with one 100-pixel gap at y 900..1000.
MaterialMap WallWithGap() {
  MaterialMap m(1600, 1200, Material::kSand);
  m.FillRect(780, 0, 820, 1200, Material::kWall);
  m.FillRect(780, 900, 820, 1000, Material::kSand);
  return m;
}

TEST(RoutePlanner, FindsTheWayThroughTheGapAndDrivesItOnFreeGround) {
  const MaterialMap m = WallWithGap();
  const DriveArea roomy(m, false, 16);
  const PlannedRoute planned = PlanTour({{{300, 200}, {1300, 200}}}, roomy);
  ASSERT_TRUE(planned.error.empty()) << planned.error;
  const DriveArea area(m, false);
  const DrivenPath path = DriveRoute(planned.route, area);
  ASSERT_TRUE(path.error.empty()) << path.error;
  // It passed the wall only through the gap, and arrived.
  bool through_gap = false;
  for (const PathSample& s : path.samples) {
    if (s.x + kTankBox > 780 && s.x < 820) {
      EXPECT_GE(s.y, 900);
      EXPECT_LE(s.y + kTankBox, 1000);
      through_gap = true;
    }
  }
  EXPECT_TRUE(through_gap);
  EXPECT_NEAR(path.samples.back().x + kTankBox / 2, 1300, 20);
  EXPECT_NEAR(path.samples.back().y + kTankBox / 2, 200, 20);
  // Straightened: a handful of corners, not one waypoint per grid cell.
  EXPECT_LE(planned.route.waypoints.size(), 8u);
}

TEST(RoutePlanner, KeepsEveryStopAsAWaypointInOrder) {
  const MaterialMap m(1600, 1200, Material::kSand);
  const DriveArea roomy(m, false, 16);
  const std::vector<Point> stops = {{200, 200}, {1400, 200}, {1400, 1000}, {200, 1000}};
  const PlannedRoute planned = PlanTour({stops}, roomy);
  ASSERT_TRUE(planned.error.empty()) << planned.error;
  // In the open the way between stops is one straight line each.
  ASSERT_EQ(planned.route.waypoints.size(), stops.size());
  for (std::size_t i = 0; i < stops.size(); ++i) {
    EXPECT_NEAR(planned.route.waypoints[i].x, stops[i].x, 4) << i;
    EXPECT_NEAR(planned.route.waypoints[i].y, stops[i].y, 4) << i;
  }
}

TEST(RoutePlanner, NamesAStopWithoutRoomOrWithoutAWay) {
  MaterialMap closed(1600, 1200, Material::kSand);
  closed.FillRect(780, 0, 820, 1200, Material::kWall);
  const DriveArea roomy(closed, false, 16);
  EXPECT_EQ(PlanTour({{{300, 200}, {1300, 200}}}, roomy).error, "no way from stop 1 to stop 2");
  EXPECT_EQ(PlanTour({{{300, 200}, {800, 600}}}, roomy).error, "no room to drive at stop 800,600");
}

TEST(RoutePlanner, NearestFirstOrderGoesToTheClosestUnvisitedPlace) {
  const std::vector<Point> order = NearestFirstOrder({0, 0}, {{100, 0}, {10, 0}, {50, 0}, {-25, 0}});
  const std::vector<double> xs = {10, -25, 50, 100};
  ASSERT_EQ(order.size(), xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(order[i].x, xs[i]) << i;
}

// ------------------------------------------------------------- route rules

std::vector<PathSample> StraightPath(int points) {
  std::vector<PathSample> samples;
  for (int i = 0; i < points; ++i) samples.push_back({100 + i % 1000, 300, 192});
  return samples;
}

TEST(RouteRules, APickupCountsAsPassedWhenTheTanksBoxOverlapsItsPicture) {
  const std::vector<PathSample> at_origin = {{100, 100, 0}};
  struct Case {
    Pickup pickup;
    bool passed;
  };
  const Case cases[] = {
      {{"repair", 131, 131, 32}, true},        // one pixel of overlap
      {{"repair", 132, 100, 32}, false},       // touching the box's right side
      {{"repair", 100, 68, 32}, false},        // touching its top
      {{"repair", 69, 69, 32}, true},          // one pixel over its top-left corner
      {{"g_megahealth", 37, 37, 64}, true},    // the large picture reaches further
      {{"g_megahealth", 36, 100, 64}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoutePasses(at_origin, c.pickup), c.passed) << c.pickup.image << " at " << c.pickup.x << ","
                                                          << c.pickup.y;
  }
}

TEST(RouteRules, WantAMinuteOfDrivingOverEveryPickup) {
  LevelDesign d;
  d.name = "TOUR";
  d.pickups = {{"repair", 500, 300, 32}, {"g_rocket", 500, 900, 32}};
  // 1819 points of 33 ms are 60.03 s; one fewer falls short.
  EXPECT_DOUBLE_EQ(RouteSeconds(StraightPath(1819)), 60.027);
  const std::vector<std::string> long_enough = CheckRoute(d, StraightPath(1819), 3);
  EXPECT_FALSE(Mentions(long_enough, "s of driving"));
  EXPECT_FALSE(Mentions(long_enough, "repair"));
  EXPECT_TRUE(Mentions(long_enough, "TOUR bot route 3 never runs over g_rocket at 500,900"));
  EXPECT_TRUE(Mentions(CheckRoute(d, StraightPath(1818), 3), "TOUR bot route 3: 59.99 s of driving, less than 60 s"));
}

}  // namespace
}  // namespace vantorix::levels
