#include "band_energy.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace vantorix::audio {
namespace {

constexpr std::size_t kFrame = 2048;

// In-place radix-2 FFT; the frame length is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> turn(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= turn;
      }
    }
  }
}

}  // namespace

double BandEnergyShare(const std::vector<float>& samples, int rate, double low_hz, double high_hz) {
  std::vector<double> power(kFrame / 2 + 1, 0.0);
  std::vector<std::complex<double>> frame(kFrame);
  // A sound shorter than a frame still gets one (zero-padded) frame.
  for (std::size_t start = 0; start == 0 || start + kFrame <= samples.size(); start += kFrame / 2) {
    for (std::size_t i = 0; i < kFrame; ++i) {
      const double window =
          0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame);
      frame[i] = start + i < samples.size() ? window * samples[start + i] : 0.0;
    }
    Fft(frame);
    for (std::size_t bin = 0; bin < power.size(); ++bin) power[bin] += std::norm(frame[bin]);
  }
  double total = 0;
  double band = 0;
  for (std::size_t bin = 1; bin < power.size(); ++bin) {  // DC is no sound
    const double hz = static_cast<double>(bin) * rate / kFrame;
    total += power[bin];
    if (hz >= low_hz && hz < high_hz) band += power[bin];
  }
  return total > 0 ? band / total : 0.0;
}

}  // namespace vantorix::audio
