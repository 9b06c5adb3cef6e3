/*
 * Implements the real clock with the standard library: a steady millisecond counter cut to 32
 * bits, the current time in whole seconds, and the local date and time as text.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace vantorix {

uint32_t SystemClock::Milliseconds() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(ms);  // truncation is the wrap the game expects
}

int64_t SystemClock::WallSecond() {
  return static_cast<int64_t>(std::time(nullptr));
}

std::string SystemClock::DateTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // With a four-digit year the text is 19 characters plus its terminator, which fits the 32-byte
  // buffer.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace vantorix
