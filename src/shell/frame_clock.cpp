#include "shell/frame_clock.h"

#include <algorithm>

namespace vantorix {

void FrameClock::SetFrameInterval(int ms) {
  MinFrameInterval = static_cast<uint32_t>(std::max(ms, 0));
  MoveUnitMs = static_cast<uint32_t>(std::max(ms, 1));
}

std::optional<int> FrameClock::Tick(uint32_t now) {
  const uint32_t elapsed = now - LastTick;  // unsigned: right across the wrap
  if (elapsed < MinFrameInterval) return std::nullopt;
  LastTick = now;
  // The first tick measures from counter zero and may be huge; clamp into
  // the signed range frame routines take.
  const uint32_t units = std::min<uint32_t>(elapsed / MoveUnitMs, INT32_MAX);
  const int move_count = std::max<int>(static_cast<int>(units), 1);

  ++FpsFrameCount;
  const uint32_t window = std::max<uint32_t>(now - FpsWindowStart, 1);
  if (window >= 1000) {
    Fps = static_cast<int32_t>(static_cast<double>(FpsFrameCount) * 1000.0 / window);
    FpsFrameCount = 0;
    FpsWindowStart = now;
  }
  return move_count;
}

uint32_t FrameClock::MsUntilDue(uint32_t now) const {
  const uint32_t elapsed = now - LastTick;  // unsigned: right across the wrap
  return elapsed < MinFrameInterval ? MinFrameInterval - elapsed : 0;
}

}  // namespace vantorix
