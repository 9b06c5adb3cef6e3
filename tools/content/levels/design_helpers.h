#pragma once
// Small conveniences the level designs share: positions are given as the
// centre of the thing placed, which is how a designer thinks of them.

#include <string>

#include "level_design.h"

namespace vantorix::levels {

// A start position whose tank centre is at (cx, cy), facing (fx, fy).
void AddStart(LevelDesign& d, double cx, double cy, double fx, double fy);
// A pickup centred on (cx, cy); g_megahealth is 64 pixels, the rest 32.
void AddPickup(LevelDesign& d, const std::string& image, double cx, double cy);
void AddForeground(LevelDesign& d, const std::string& image, int x, int y);
// A foreground object that stands in the way (a crate, a rock), its
// picture's top-left corner at (x, y).  Its footprint is the picture's own
// shape, stamped by the generator once the pictures are at hand; a
// soft-edged picture loses `edge_shrink` pixels of rim.
void AddSolidProp(LevelDesign& d, const std::string& image, int x, int y, int edge_shrink = 0);
// A bot's tour from start position `first`: past every pickup, every
// other start position and each of `sights`, always on to the nearest
// place not yet visited, and home again.
BotTour TourFrom(const LevelDesign& d, std::size_t first, const std::vector<Point>& sights);
// Rounds the corners of an open polyline (Chaikin's corner cutting),
// for rivers and roads that should not look ruled.
std::vector<Point> Smooth(const std::vector<Point>& points, int rounds);
// A closed ring of points, for round markings.
std::vector<Point> Circle(double cx, double cy, double radius, int segments);

}  // namespace vantorix::levels
