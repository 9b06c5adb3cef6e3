// The autopilot that drives test players: repeatable for a seed, varied
// across seeds, moves held for a while rather than flickering, and still
// once parked.

#include "shell/autopilot.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix {
namespace {

// One letter per step for each held input, plus a mark for a weapon change.
std::string Trace(AutopilotInput& pilot, int steps) {
  std::string trace;
  for (int i = 0; i < steps; ++i) {
    pilot.Update();
    const InputStates s = pilot.States();
    trace += s.Up ? 'U' : s.Down ? 'D' : '-';
    trace += s.Left ? 'L' : s.Right ? 'R' : '-';
    trace += s.Button1 ? 'F' : '-';
    trace += pilot.SwitchWeapon() ? 'W' : '.';
  }
  return trace;
}

TEST(Autopilot, TheSameSeedDrivesTheSameWayAndOthersDoNot) {
  AutopilotInput a(7), b(7), c(8);
  const std::string first = Trace(a, 2000);
  EXPECT_EQ(first, Trace(b, 2000));
  EXPECT_NE(first, Trace(c, 2000));
  // Over that long it uses every kind of move.
  for (char move : {'U', 'D', 'L', 'R', 'F', 'W'})
    EXPECT_NE(first.find(move), std::string::npos) << "never " << move;
}

TEST(Autopilot, MovesAreHeldForAWhile) {
  AutopilotInput pilot(3);
  int changes = 0;
  InputStates last{};
  const int steps = 5000;
  for (int i = 0; i < steps; ++i) {
    pilot.Update();
    const InputStates s = pilot.States();
    changes += s.Up != last.Up || s.Down != last.Down || s.Button1 != last.Button1;
    last = s;
  }
  // Drive and fire are each redrawn after 20 to 120 steps, so together they
  // change at most once every ten steps; a pilot that flickered every step
  // would never get anywhere.
  EXPECT_LT(changes, steps / 10);
  EXPECT_GT(changes, steps / 200);
}

TEST(Autopilot, AParkedTankStandsStillAndHoldsFire) {
  AutopilotInput pilot(5);
  pilot.ParkFrom(1000);
  pilot.SeeTime(999);
  Trace(pilot, 300);
  EXPECT_FALSE(pilot.Parked());
  pilot.SeeTime(1000);
  ASSERT_TRUE(pilot.Parked());
  const double aim = pilot.AimAngle();
  const std::string still = Trace(pilot, 2000);
  EXPECT_EQ(still.find_first_not_of("---."), std::string::npos);
  EXPECT_DOUBLE_EQ(pilot.AimAngle(), aim);
  // Parking is for good: an earlier clock reading does not undo it.
  pilot.SeeTime(0);
  EXPECT_TRUE(pilot.Parked());
}

TEST(Autopilot, WithoutAParkTimeItNeverParks) {
  AutopilotInput pilot(5);
  pilot.SeeTime(INT64_MAX);
  EXPECT_FALSE(pilot.Parked());
}

}  // namespace
}  // namespace vantorix
