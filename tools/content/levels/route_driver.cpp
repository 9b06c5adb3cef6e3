/*
 * Simulates the player's tank one 11 ms frame at a time. DirectionOf and UnitStep convert between
 * vectors and directions measured in 256ths of a turn. DriveRoute steers toward each waypoint in
 * turn: it turns on the spot while the hull is off course and accelerates forward once it is
 * within 6 units. Each frame it checks that the tank's top-left position still fits the drive
 * area, and it records samples. FormatPath writes those samples out as text lines.
 */
#include "route_driver.h"

#include <cmath>
#include <numbers>

namespace vantorix::levels {

namespace {

// The game's step for a whole direction: (Sin256(-d), Cos256(-d)).
Point UnitStep(int d) {
  // d = 0 gives (0, 1), straight down; d = 64 gives (-1, 0), to the left.
  const double a = 2.0 * std::numbers::pi * d / 256.0;
  return {-std::sin(a), std::cos(a)};
}

// Signed difference target - current folded into (-128, 128].
double TurnNeeded(double current, double target) {
  // fmod keeps the sign of target - current. For example, current 250 and target 10 give -240,
  // which is folded to +16.
  double diff = std::fmod(target - current, 256.0);
  if (diff > 128) diff -= 256;
  if (diff <= -128) diff += 256;
  return diff;
}

}  // namespace

double DirectionOf(double dx, double dy) {
  // (0, 1) gives atan2(0, 1) = 0; (-1, 0) gives pi/2, which becomes 64. Negative angles are moved
  // up by 256.
  double d = std::atan2(-dx, dy) * 128.0 / std::numbers::pi;
  if (d < 0) d += 256;
  if (d >= 256) d -= 256;
  return d;
}

DrivenPath DriveRoute(const BotRoute& route, const DriveArea& area) {
  DrivenPath out;
  const auto& wp = route.waypoints;
  if (wp.size() < 2) {
    out.error = "a route needs at least two waypoints";
    return out;
  }
  constexpr double kHalf = kTankBox / 2.0;
  // Waypoints are tank centres, while x and y track the tank box's top-left corner, which is what
  // the area check and the samples use.
  double x = wp[0].x - kHalf;
  double y = wp[0].y - kHalf;
  // A whole direction, as a start position would give it.
  double hull = std::fmod(std::round(DirectionOf(wp[1].x - wp[0].x, wp[1].y - wp[0].y)), 256.0);
  int speed = 0;
  bool forward_held = false;
  int since_sample = kSampleIntervalMs;  // the first frame samples at once
  std::size_t target = 1;
  // 200000 frames of 11 ms is about 2200 simulated seconds; running out ends the loop with the
  // error at the bottom.
  const int max_frames = 200000;

  for (int frame = 0; frame < max_frames && target < wp.size(); ++frame) {
    const double cx = x + kHalf;
    const double cy = y + kHalf;
    const double dist = std::hypot(wp[target].x - cx, wp[target].y - cy);
    const double turn = TurnNeeded(hull, DirectionOf(wp[target].x - cx, wp[target].y - cy));
    // Close enough, or passing the point sideways: go for the next one
    // rather than circle around it.
    if (dist < 10.0 || (dist < 28.0 && std::fabs(turn) > 40.0)) {
      ++target;
      continue;
    }

    bool changed = false;
    // 0.2 × 11 = 2.2 units per frame. The hull turns only while the remaining turn exceeds half a
    // step, so it stops within 1.1 units instead of swinging back and forth.
    const double turn_step = kTurnPerMs * kFrameMs;
    if (std::fabs(turn) > turn_step / 2) {
      hull += turn > 0 ? turn_step : -turn_step;
      changed = true;
    }
    // The hull snaps to the opposite end instead of keeping the remainder: 254.5 + 2.2 becomes 0.
    if (hull > 255) hull = 0;
    if (hull < 0) hull = 255;

    const bool want_forward = std::fabs(turn) < 6.0;
    // Letting go of forward drops the speed to 50, so the next press resumes from there rather
    // than from full speed.
    if (forward_held && !want_forward) speed = kSpeedAfterRelease;
    forward_held = want_forward;
    if (forward_held) {
      // Integer division gives 11 / 3 = 3 thousandths of a pixel per ms gained each frame. At the
      // 200 cap the tank moves 2.2 pixels per frame.
      speed += kFrameMs / 3;
      const Point step = UnitStep(static_cast<int>(hull));
      x += step.x * (speed / 1000.0) * kFrameMs;
      y += step.y * (speed / 1000.0) * kFrameMs;
      if (speed >= kMaxSpeed) speed = kMaxSpeed;
      changed = true;
    }

    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    if (!area.Fits(ix, iy)) {
      out.error = "the tank leaves free ground at " + std::to_string(ix) + "," + std::to_string(iy) +
                  " on the way to waypoint " + std::to_string(target);
      return out;
    }
    since_sample += kFrameMs;
    // Frames are a third of the interval, so a tank that keeps moving or turning is sampled every
    // third frame. Frames where it does neither record nothing.
    if (changed && since_sample >= kSampleIntervalMs) {
      since_sample = 0;
      out.samples.push_back({ix, iy, static_cast<int>(hull)});
    }
  }
  if (target < wp.size()) out.error = "the tank never reached waypoint " + std::to_string(target);
  return out;
}

std::string FormatPath(const std::vector<PathSample>& samples) {
  std::string text;
  for (const PathSample& s : samples) {
    text += std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.angle) + "\r\n";
  }
  return text;
}

}  // namespace vantorix::levels
