#pragma once
// The wall-clock time of day as "hh:mm:ss".  The menu and the match only
// look for changes of this text: a new one means a new second began.

#include <cstdint>
#include <string>

namespace vantorix {

inline std::string TimeOfDayText(int64_t wall_second) {
  const auto two = [](int64_t v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
  };
  const int64_t day_second = ((wall_second % 86400) + 86400) % 86400;
  return two(day_second / 3600) + ":" + two(day_second / 60 % 60) + ":" + two(day_second % 60);
}

}  // namespace vantorix
