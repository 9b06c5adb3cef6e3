#pragma once
// Deterministic random numbers and noise for the content generators: the
// same seed always gives the same data, on every machine and every build.

#include <cstdint>

namespace vantorix::content {

// SplitMix64: small, fast and fully specified, so output never depends on
// the standard library's engine or distribution implementations.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Whole number from 0 to n - 1 (0 when n <= 0).
  int Below(int n);
  // Real number in [0, 1).
  double Unit();
  // Real number in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

// Hash of a lattice point, in [0, 1).
double LatticeValue(uint64_t seed, int x, int y);
// Smoothly interpolated value noise in [0, 1); one lattice cell per unit.
double ValueNoise(uint64_t seed, double x, double y);
// Sum of `octaves` value-noise layers, each twice as fine and half as
// strong as the previous; result in [0, 1).
double FractalNoise(uint64_t seed, double x, double y, int octaves);

}  // namespace vantorix::content
