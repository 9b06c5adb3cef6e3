/*
 * Computes FramePacer's waits from a deadline that moves forward by whole intervals, and derives
 * the refresh guard interval.
 */
#include "platform/sdl/frame_pacer.h"

namespace vantorix {

int64_t FramePacer::WaitBeforeFlip(int64_t nowMicroseconds) {
  if (!started_) {
    started_ = true;
    nextDue_ = nowMicroseconds + interval_;
    return 0;
  }
  if (nowMicroseconds >= nextDue_) {
    // Example with an interval of 16667: due at 100000 but now 120000, so it is 20000 late, more
    // than one interval, and the next deadline becomes 136667.
    const bool fellFarBehind = nowMicroseconds - nextDue_ >= interval_;
    nextDue_ = fellFarBehind ? nowMicroseconds + interval_ : nextDue_ + interval_;
    return 0;
  }
  const int64_t wait = nextDue_ - nowMicroseconds;
  nextDue_ += interval_;
  return wait;
}

int64_t RefreshGuardMicroseconds(int refreshRateHz) {
  const int64_t rate = refreshRateHz > 0 ? refreshRateHz : 60;
  // At 60 Hz this gives 12500.
  return 750'000 / rate;
}

}  // namespace vantorix
