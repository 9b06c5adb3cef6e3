#pragma once
// A small seeded generator so every sound and song comes out the same on
// every build: the standard library's distributions are not portable
// between implementations, this is.

#include <cstdint>

namespace vantorix::audio {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    if (state_ == 0) state_ = 1;
  }

  std::uint64_t Next() {
    // xorshift64*: fast, good enough for noise and musical choices.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }

  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

  // Uniform in [-1, 1).
  double Signed() { return Unit() * 2.0 - 1.0; }

  // Whole number from 0 to n - 1 (n > 0).
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  bool Chance(double probability) { return Unit() < probability; }

 private:
  std::uint64_t state_;
};

}  // namespace vantorix::audio
