#include "music_checks.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <numeric>

namespace vantorix::audio {
namespace {

// Direct-form biquad, enough for the two stages of the loudness weighting.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting curve: a head-shaped high shelf (+4 dB above about
// 1.7 kHz) and a high-pass near 38 Hz, designed for any sample rate from
// their analogue corner frequencies.
Biquad HeadShelf(double rate) {
  const double f0 = 1681.974450955533;
  const double gain_db = 3.999843853973347;
  const double q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gain_db / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad LowCut(double rate) {
  const double f0 = 38.13547087602444;
  const double q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double LoudnessOfPower(double power) { return -0.691 + 10.0 * std::log10(power); }

// In-place radix-2 FFT; the length must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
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

constexpr std::size_t kFrame = 2048;

// Power spectrum (bins 0..kFrame/2) of Hann-windowed frames every `hop` samples.
std::vector<std::vector<double>> PowerFrames(const std::vector<float>& signal, std::size_t hop) {
  std::vector<double> hann(kFrame);
  for (std::size_t i = 0; i < kFrame; ++i) hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kFrame);
  std::vector<std::vector<double>> frames;
  std::vector<std::complex<double>> buffer(kFrame);
  for (std::size_t start = 0; start + kFrame <= signal.size(); start += hop) {
    for (std::size_t i = 0; i < kFrame; ++i) buffer[i] = signal[start + i] * hann[i];
    Fft(buffer);
    std::vector<double> power(kFrame / 2 + 1);
    for (std::size_t k = 0; k <= kFrame / 2; ++k) power[k] = std::norm(buffer[k]);
    frames.push_back(std::move(power));
  }
  return frames;
}

}  // namespace

double IntegratedLoudness(const std::vector<std::vector<float>>& channels, int rate) {
  if (channels.empty()) return -std::numeric_limits<double>::infinity();
  const std::size_t n = channels[0].size();
  const auto block = static_cast<std::size_t>(0.4 * rate);
  const std::size_t step = block / 4;
  if (n < block) return -std::numeric_limits<double>::infinity();
  // Mean square of the weighted signal per 100 ms step, summed over channels.
  std::vector<double> step_power(n / step, 0.0);
  for (const auto& channel : channels) {
    Biquad shelf = HeadShelf(rate);
    Biquad cut = LowCut(rate);
    for (std::size_t i = 0; i < step_power.size() * step; ++i) {
      const double y = cut.Process(shelf.Process(channel[i]));
      step_power[i / step] += y * y / static_cast<double>(block);
    }
  }
  std::vector<double> blocks;
  for (std::size_t s = 0; s + 4 <= step_power.size(); ++s) {
    blocks.push_back(step_power[s] + step_power[s + 1] + step_power[s + 2] + step_power[s + 3]);
  }
  auto gated_mean = [&](double floor_lufs) {
    double sum = 0;
    int count = 0;
    for (double p : blocks) {
      if (p > 0 && LoudnessOfPower(p) > floor_lufs) {
        sum += p;
        ++count;
      }
    }
    return count > 0 ? sum / count : 0.0;
  };
  const double ungated = gated_mean(-70.0);
  if (ungated <= 0) return -std::numeric_limits<double>::infinity();
  const double gated = gated_mean(LoudnessOfPower(ungated) - 10.0);
  return LoudnessOfPower(gated);
}

double EnergyShareAbove(const std::vector<float>& signal, int rate, double cutoff_hz) {
  double high = 0;
  double total = 0;
  const auto cutoff_bin = static_cast<std::size_t>(cutoff_hz * kFrame / rate);
  for (const auto& power : PowerFrames(signal, kFrame / 2)) {
    for (std::size_t k = 1; k < power.size(); ++k) {
      total += power[k];
      if (k >= cutoff_bin) high += power[k];
    }
  }
  return total > 0 ? high / total : 0.0;
}

double NearCopyShare(const std::vector<float>& signal, int rate, const RepetitionOptions& options) {
  constexpr std::size_t kHop = kFrame / 2;
  constexpr int kBands = 20;
  constexpr double kLowestHz = 60.0;
  // Log-spaced bands up to a little under the top of the signal.
  const double highest = std::min(10000.0, rate * 0.45);
  std::vector<std::size_t> edges;
  for (int b = 0; b <= kBands; ++b) {
    const double hz = kLowestHz * std::pow(highest / kLowestHz, static_cast<double>(b) / kBands);
    edges.push_back(std::max<std::size_t>(1, static_cast<std::size_t>(hz * kFrame / rate)));
  }
  const auto frames = PowerFrames(signal, kHop);
  std::vector<float> bands(frames.size() * kBands);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    for (int b = 0; b < kBands; ++b) {
      double energy = 1e-9;  // a floor so silence stays finite and alike
      for (std::size_t k = edges[static_cast<std::size_t>(b)]; k < std::max(edges[static_cast<std::size_t>(b) + 1], edges[static_cast<std::size_t>(b)] + 1); ++k) {
        energy += frames[f][k];
      }
      bands[f * kBands + static_cast<std::size_t>(b)] = static_cast<float>(10.0 * std::log10(energy));
    }
  }
  for (int b = 0; b < kBands; ++b) {
    double mean = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) mean += bands[f * kBands + static_cast<std::size_t>(b)];
    mean /= std::max<std::size_t>(frames.size(), 1);
    for (std::size_t f = 0; f < frames.size(); ++f) bands[f * kBands + static_cast<std::size_t>(b)] -= static_cast<float>(mean);
  }

  const auto window_frames = static_cast<std::size_t>(options.window_seconds * rate / kHop);
  const std::size_t length = window_frames * kBands;
  if (frames.size() < 2 * window_frames) return 0.0;
  const std::size_t starts = frames.size() - window_frames + 1;
  // Every possible window, centred and scaled to unit length, so that a
  // dot product is their correlation.
  std::vector<float> unit(starts * length);
  for (std::size_t s = 0; s < starts; ++s) {
    const float* in = &bands[s * kBands];
    float* out = &unit[s * length];
    const double mean = std::accumulate(in, in + length, 0.0) / static_cast<double>(length);
    double norm = 0;
    for (std::size_t i = 0; i < length; ++i) {
      out[i] = static_cast<float>(in[i] - mean);
      norm += static_cast<double>(out[i]) * out[i];
    }
    const float scale = norm > 0 ? static_cast<float>(1.0 / std::sqrt(norm)) : 0.0f;
    for (std::size_t i = 0; i < length; ++i) out[i] *= scale;
  }
  const auto hop_frames = std::max<std::size_t>(1, static_cast<std::size_t>(options.hop_seconds * rate / kHop));
  int windows = 0;
  int copied = 0;
  for (std::size_t a = 0; a < starts; a += hop_frames) {
    ++windows;
    const float* x = &unit[a * length];
    for (std::size_t b = 0; b < starts; ++b) {
      if (b + window_frames > a && a + window_frames > b) continue;  // overlaps itself
      const float* y = &unit[b * length];
      float dot = 0;
      for (std::size_t i = 0; i < length; ++i) dot += x[i] * y[i];
      if (dot > options.threshold) {
        ++copied;
        break;
      }
    }
  }
  return static_cast<double>(copied) / windows;
}

}  // namespace vantorix::audio
