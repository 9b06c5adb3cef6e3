/*
 * Tests the frame clock that decides whether a frame runs and how many move units it covers.
 * Tick(now) returns nothing while fewer than MinFrameInterval ms have passed since LastTick.
 * Otherwise it returns elapsed / MoveUnitMs, but at least 1, and moves LastTick to now. MsUntilDue
 * gives exactly the wait after which Tick runs a frame, and SetFrameInterval sets the interval and
 * move unit together. Unsigned subtraction keeps elapsed time right across the counter wrap.
 */
#include "shell/frame_clock.h"

#include <gtest/gtest.h>

namespace vantorix {
namespace {

// LastTick and FpsWindowStart are set to the same tick, so the frames-per-second window starts
// where timing starts.
FrameClock ClockAt(uint32_t last_tick, int interval) {
  FrameClock clock;
  clock.SetFrameInterval(interval);
  clock.LastTick = last_tick;
  clock.FpsWindowStart = last_tick;
  return clock;
}

TEST(FrameClock, GatesFramesByTheMinimumInterval) {
  struct Case {
    int interval;
    uint32_t elapsed;
    std::optional<int> move_count;
  };
  // For example, interval 16 with 40 ms elapsed gives 40 / 16 = 2 units. With interval 0, even 0
  // ms runs a frame and counts as 1 unit.
  const Case cases[] = {
      {16, 15, std::nullopt}, {16, 16, 1}, {16, 31, 1}, {16, 32, 2},
      {16, 40, 2},            {0, 0, 1},   {0, 7, 7},   {33, 99, 3},
  };
  for (const Case& c : cases) {
    FrameClock clock = ClockAt(1000, c.interval);
    EXPECT_EQ(clock.Tick(1000 + c.elapsed), c.move_count)
        << "interval " << c.interval << " elapsed " << c.elapsed;
  }
}

TEST(FrameClock, ATooEarlyTickLeavesLastTickAlone) {
  FrameClock clock = ClockAt(1000, 16);
  EXPECT_FALSE(clock.Tick(1015));
  EXPECT_EQ(clock.LastTick, 1000u);
  EXPECT_EQ(clock.FpsFrameCount, 0);
  // 15 ms later still measures from the old tick: 30 ms give one unit.
  EXPECT_EQ(clock.Tick(1030), 1);
  EXPECT_EQ(clock.LastTick, 1030u);
}

TEST(FrameClock, CountsAcrossTheCounterWrap) {
  FrameClock clock = ClockAt(4294967290u, 0);
  // From 4294967290 it takes 6 ms to wrap to 0 and 5 more to reach 5, so 11 ms; with interval 0
  // the unit is 1 ms.
  EXPECT_EQ(clock.Tick(5), 11);
}

TEST(FrameClock, MsUntilDueCountsDownToTheTickThatRunsAFrame) {
  struct Case {
    uint32_t last_tick;
    int interval;
    uint32_t now;
    uint32_t wait;
  };
  // The wait is the interval minus the elapsed time, floored at 0. For example, last 1000 and now
  // 1010 with interval 33 gives 33 - 10 = 23.
  const Case cases[] = {
      {1000, 16, 1000, 16},
      {1000, 16, 1001, 15},
      {1000, 16, 1015, 1},
      {1000, 16, 1016, 0},
      {1000, 16, 5000, 0},
      {1000, 0, 1000, 0},
      {1000, 33, 1010, 23},
      // Across the wrap of the counter.
      {4294967290u, 16, 4294967295u, 11},
      {4294967290u, 16, 5, 5},
      {4294967290u, 16, 10, 0},
  };
  for (const Case& c : cases) {
    FrameClock clock = ClockAt(c.last_tick, c.interval);
    EXPECT_EQ(clock.MsUntilDue(c.now), c.wait) << "last " << c.last_tick << " now " << c.now;
    // Waiting exactly that long is what makes Tick run a frame.
    EXPECT_TRUE(clock.Tick(c.now + c.wait).has_value()) << "last " << c.last_tick << " now " << c.now;
    // Only a positive wait has an earlier tick that must still be too soon.
    if (c.wait > 0) {
      FrameClock early = ClockAt(c.last_tick, c.interval);
      EXPECT_FALSE(early.Tick(c.now + c.wait - 1).has_value()) << "last " << c.last_tick << " now " << c.now;
    }
  }
}

TEST(FrameClock, SetFrameIntervalKeepsTheMoveUnitPositive) {
  FrameClock clock;
  clock.SetFrameInterval(-5);
  // A negative interval becomes 0, and the move unit stays at least 1, so Tick never divides by
  // zero.
  EXPECT_EQ(clock.MinFrameInterval, 0u);
  EXPECT_EQ(clock.MoveUnitMs, 1u);
  clock.SetFrameInterval(16);
  EXPECT_EQ(clock.MinFrameInterval, 16u);
  EXPECT_EQ(clock.MoveUnitMs, 16u);
}

// The window runs from 0 to 1250 ms. 20 frames give 20 * 1000 / 1250 = 16 and 21 frames give 16.8,
// and both truncate to 16. The closing tick then starts a new window at 1250.
TEST(FrameClock, FramesPerSecondTruncatesAndRestartsTheWindow) {
  for (int frames : {20, 21}) {
    FrameClock clock = ClockAt(0, 0);
    // frames - 1 frames inside the window, the last one closes it at 1250 ms.
    for (int i = 1; i < frames; ++i) clock.Tick(static_cast<uint32_t>(i * 10));
    clock.Tick(1250);
    EXPECT_EQ(clock.Fps, 16) << frames << " frames";
    EXPECT_EQ(clock.FpsFrameCount, 0);
    EXPECT_EQ(clock.FpsWindowStart, 1250u);
  }
}

TEST(FrameClock, TheFirstTickMeasuresFromCounterZero) {
  FrameClock clock;
  clock.SetFrameInterval(16);
  // A very large first MoveCount still reaches the frame routine as a
  // positive number.
  EXPECT_EQ(clock.Tick(3'000'000'000u), static_cast<int>(3'000'000'000u / 16));
}

}  // namespace
}  // namespace vantorix
