#pragma once
// Keeps flips at least one interval apart on average.  The game truncates
// positions at every move, so frames of one or two milliseconds would stall
// slow movers completely; a steady 60 flips a second keeps motion smooth.
// Deadlines advance by whole intervals so a caller that is sometimes late
// catches up instead of drifting, but one that fell far behind starts
// afresh rather than rushing a burst of frames.

#include <cstdint>

namespace vantorix {

class FramePacer {
 public:
  explicit FramePacer(int64_t intervalMicroseconds) : interval_(intervalMicroseconds) {}

  // The time in microseconds to wait before showing a frame at nowMicroseconds.
  int64_t WaitBeforeFlip(int64_t nowMicroseconds);

  int64_t Interval() const { return interval_; }

 private:
  int64_t interval_;
  bool started_ = false;
  int64_t nextDue_ = 0;
};

// About 60 flips a second.
constexpr int64_t kPacedFrameMicroseconds = 16'667;

// The interval to keep when the renderer says it waits for the display's
// refresh.  Some renderers claim that wait but skip it (hidden or covered
// windows, simulated refresh on some drivers), so flips are still kept
// apart, by three quarters of a refresh period: short enough never to make
// a working refresh wait miss its turn, long enough that frames never
// shrink to a millisecond or two.  An unknown rate counts as 60 Hz.
int64_t RefreshGuardMicroseconds(int refreshRateHz);

}  // namespace vantorix
