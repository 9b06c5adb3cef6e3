#pragma once
// Drives a simulated player tank along a route the way a person at the
// keyboard would (hold forward while the hull points at the next waypoint,
// let go and turn on the spot when it does not) with the game's own
// speeds, and samples its position every 33 ms like the game's bot
// recorder.  The result is a path file a bot can replay.

#include <string>
#include <vector>

#include "drive_area.h"
#include "level_design.h"

namespace vantorix::levels {

struct PathSample {
  int x = 0;
  int y = 0;
  int angle = 0;
};

struct DrivenPath {
  std::vector<PathSample> samples;
  std::string error;  // empty when the tank stayed on free ground throughout
};

// Game constants of the player's tank, per millisecond.
inline constexpr double kTurnPerMs = 0.2;      // direction units
inline constexpr int kMaxSpeed = 200;          // thousandths of a pixel
inline constexpr int kSpeedAfterRelease = 50;  // after letting go of forward
inline constexpr int kSampleIntervalMs = 33;
// The simulated frame length; a third of the sampling interval, so samples
// fall exactly 33 ms apart.
inline constexpr int kFrameMs = 11;

// Direction (0..256) in which (dx, dy) points: 0 down, 64 left, 128 up,
// 192 right.
double DirectionOf(double dx, double dy);

DrivenPath DriveRoute(const BotRoute& route, const DriveArea& area);

// One "x,y,angle" line per sample, CR LF endings.
std::string FormatPath(const std::vector<PathSample>& samples);

}  // namespace vantorix::levels
