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
// With the display's refresh pacing the flips, only guard against a
// refresh wait that does not happen (hidden or covered windows on some
// systems), without ever slowing a fast monitor down.
constexpr int64_t kVsyncGuardMicroseconds = 4'000;

}  // namespace vantorix
