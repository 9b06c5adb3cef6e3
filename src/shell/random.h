#pragma once
// The game's one uniform random generator.  Seeded once at start-up from
// the clock; tests seed it themselves to replay a run.

#include <cstdint>
#include <random>

namespace vantorix {

class GameRandom {
 public:
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A whole number from 0 to n - 1; 0 when n < 1.
  int Below(int n) {
    if (n < 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
  }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace vantorix
