#pragma once
// Failures travel as exceptions carrying a message text; the game turns
// them into a log line, a status message or a silent skip where it catches.

#include <stdexcept>
#include <string>

namespace vantorix {

class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vantorix
