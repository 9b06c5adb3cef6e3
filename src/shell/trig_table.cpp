#include "shell/trig_table.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vantorix {
namespace {

const std::array<double, 256>& CosineTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int k = 0; k < 256; ++k) t[k] = std::cos(2.0 * std::numbers::pi * k / 256.0);
    return t;
  }();
  return table;
}

// The low byte of the two's-complement value, as the table index.
int TableIndex(int index) { return static_cast<int>(static_cast<unsigned>(index) & 0xFFu); }

}  // namespace

double Cos256(int index) { return CosineTable()[TableIndex(index)]; }

double Sin256(int index) { return CosineTable()[TableIndex(index + 192)]; }

}  // namespace vantorix
