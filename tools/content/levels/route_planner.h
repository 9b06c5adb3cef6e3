#pragma once
// Turns a bot's tour, the places it should pass in order, into waypoints
// the route driver can steer along: the shortest way between two places
// over ground with room to drive, straightened wherever a straight line
// keeps that room.

#include <string>
#include <vector>

#include "drive_area.h"
#include "level_design.h"

namespace vantorix::levels {

struct PlannedRoute {
  BotRoute route;
  std::string error;  // empty when every leg was found
};

// roomy: the area a tank may plan through; a clearance keeps the planned
// lines away from walls so the driven tank, which cuts corners a little,
// never touches one.  Stops are tank centres.
PlannedRoute PlanTour(const BotTour& tour, const DriveArea& roomy);

// The places of a tour in the order a driver would take them going always
// to the nearest place not yet visited, from `first`.
std::vector<Point> NearestFirstOrder(Point first, std::vector<Point> places);

}  // namespace vantorix::levels
