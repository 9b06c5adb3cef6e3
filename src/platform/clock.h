#pragma once
// Time reaches the game only through this interface, so tests can step the
// millisecond counter and the wall clock exactly.

#include <cstdint>
#include <string>

namespace vantorix {

class Clock {
 public:
  virtual ~Clock() = default;
  // Free-running 32-bit millisecond counter; callers subtract in unsigned
  // arithmetic so the wrap after ~49 days is harmless.
  virtual uint32_t Milliseconds() = 0;
  // Local wall-clock time in whole seconds (any epoch); the match's
  // once-per-second upkeep follows its changes.
  virtual int64_t WallSecond() = 0;
  // Local date and time as a readable text, for the log's session lines.
  virtual std::string DateTimeText() = 0;
};

// Steady clock for the real program.
class SystemClock final : public Clock {
 public:
  uint32_t Milliseconds() override;
  int64_t WallSecond() override;
  std::string DateTimeText() override;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
 public:
  uint32_t Ms = 0;
  int64_t Second = 0;
  std::string Text = "2026-01-01 12:00:00";

  uint32_t Milliseconds() override { return Ms; }
  int64_t WallSecond() override { return Second; }
  std::string DateTimeText() override { return Text; }
  void Advance(uint32_t ms) { Ms += ms; }
};

}  // namespace vantorix
