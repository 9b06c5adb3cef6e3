/*
 * Implements the SplitMix64 generator and value noise built on it. LatticeValue seeds a fresh Rng
 * from the seed and the cell coordinates, so each lattice point's value depends only on those.
 * ValueNoise smooths between four such points, and FractalNoise sums octaves of it.
 */
#include "random.h"

#include <cmath>

namespace vantorix::content {

uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Rng::Below(int n) {
  // n <= 0 returns 0 instead of taking a remainder by zero.
  if (n <= 0) return 0;
  return static_cast<int>(Next() % static_cast<uint64_t>(n));
}

// Keeps the top 53 bits and divides by 2^53, so the result uses a double's full precision and
// never reaches 1.
double Rng::Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

double LatticeValue(uint64_t seed, int x, int y) {
  Rng r(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x100000001B3ull) ^
        (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32));
  // One output is thrown away before the value is taken.
  r.Next();
  return r.Unit();
}

namespace {
// A cubic ease with zero slope at 0 and 1, so the interpolated noise has no creases at cell edges.
double SmoothStep(double t) { return t * t * (3.0 - 2.0 * t); }
}  // namespace

double ValueNoise(uint64_t seed, double x, double y) {
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
  double a = LatticeValue(seed, ix, iy), b = LatticeValue(seed, ix + 1, iy);
  double c = LatticeValue(seed, ix, iy + 1), d = LatticeValue(seed, ix + 1, iy + 1);
  double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

double FractalNoise(uint64_t seed, double x, double y, int octaves) {
  double sum = 0, weight = 1, total = 0, scale = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(seed + static_cast<uint64_t>(i) * 7919u, x * scale, y * scale) * weight;
    total += weight;
    weight *= 0.5;
    scale *= 2.0;
  }
  // Dividing by the total weight keeps the sum within the range of a single layer. For example, 3
  // octaves weigh 1 + 0.5 + 0.25 = 1.75.
  return total > 0 ? sum / total : 0.0;
}

}  // namespace vantorix::content
