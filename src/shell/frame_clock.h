#pragma once
// The main loop's frame clock: gates frames by a minimum interval and turns
// the elapsed milliseconds into move units, counting frames per second.

#include <cstdint>
#include <optional>

namespace vantorix {

struct FrameClock {
  uint32_t LastTick = 0;
  uint32_t MinFrameInterval = 0;
  uint32_t MoveUnitMs = 1;
  int32_t FpsFrameCount = 0;
  uint32_t FpsWindowStart = 0;
  int32_t Fps = 0;

  void SetFrameInterval(int ms);
  // One idle tick at counter value `now`: the frame's MoveCount, or nullopt
  // when the minimum interval has not passed yet (nothing changes then).
  std::optional<int> Tick(uint32_t now);
  // Milliseconds from `now` until Tick would run a frame; 0 when one is due.
  uint32_t MsUntilDue(uint32_t now) const;
};

}  // namespace vantorix
