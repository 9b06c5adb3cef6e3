#include "music_checks.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "spectrum.h"

namespace vantorix::audio {
namespace {

constexpr std::size_t kFrame = 2048;

}  // namespace

double EnergyShareAbove(const std::vector<float>& signal, int rate, double cutoff_hz) {
  double high = 0;
  double total = 0;
  const auto cutoff_bin = static_cast<std::size_t>(cutoff_hz * kFrame / rate);
  for (const auto& power : PowerFrames(signal, kFrame, kFrame / 2)) {
    for (std::size_t k = 1; k < power.size(); ++k) {
      total += power[k];
      if (k >= cutoff_bin) high += power[k];
    }
  }
  return total > 0 ? high / total : 0.0;
}

double NearCopyShare(const std::vector<float>& full_rate_signal, int full_rate, const RepetitionOptions& options) {
  // What repeats is plain below 5 kHz: the comparison runs at half the
  // rate, where long frames cost half as much.
  std::vector<float> signal;
  int rate = full_rate;
  if (full_rate > 24000) {
    signal = full_rate_signal;
  } else {
    rate = full_rate / 2;
    signal.resize(full_rate_signal.size() / 2);
    for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = 0.5f * (full_rate_signal[2 * i] + full_rate_signal[2 * i + 1]);
  }
  // Long frames stepped a quarter frame apart: a copy that starts between
  // two steps is still seen through nearly the same frames.
  constexpr std::size_t kCopyFrame = 2048;
  constexpr std::size_t kHop = 512;
  constexpr int kBands = 20;
  constexpr double kLowestHz = 60.0;
  // Log-spaced bands up to a little under the top of the signal.
  const double highest = rate * 0.45;
  std::vector<std::size_t> edges;
  for (int b = 0; b <= kBands; ++b) {
    const double hz = kLowestHz * std::pow(highest / kLowestHz, static_cast<double>(b) / kBands);
    edges.push_back(std::max<std::size_t>(1, static_cast<std::size_t>(hz * kCopyFrame / rate)));
  }
  const auto frames = PowerFrames(signal, kCopyFrame, kHop);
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
  const std::size_t n = frames.size();
  if (n < 2 * window_frames) return 0.0;
  const std::size_t starts = n - window_frames + 1;
  const double length = static_cast<double>(window_frames * kBands);
  // Sum and sum of squares of every window, from running totals per frame.
  std::vector<double> sum_before(n + 1, 0.0);
  std::vector<double> square_before(n + 1, 0.0);
  for (std::size_t f = 0; f < n; ++f) {
    double sum = 0;
    double square = 0;
    for (int b = 0; b < kBands; ++b) {
      const double v = bands[f * kBands + static_cast<std::size_t>(b)];
      sum += v;
      square += v * v;
    }
    sum_before[f + 1] = sum_before[f] + sum;
    square_before[f + 1] = square_before[f] + square;
  }
  std::vector<double> window_sum(starts);
  std::vector<double> window_spread(starts);  // sqrt of the centred sum of squares
  for (std::size_t s = 0; s < starts; ++s) {
    window_sum[s] = sum_before[s + window_frames] - sum_before[s];
    const double centred = square_before[s + window_frames] - square_before[s] - window_sum[s] * window_sum[s] / length;
    window_spread[s] = std::sqrt(std::max(centred, 0.0));
  }

  // Every pair of windows at least a window apart, one frame offset at a
  // time: the dot product of two windows is a running sum of the dot
  // products of their frames along that offset.
  std::vector<bool> has_copy(starts, false);
  std::vector<float> frame_dots(n);
  for (std::size_t offset = window_frames; offset < starts; ++offset) {
    for (std::size_t f = 0; f + offset < n; ++f) {
      const float* x = &bands[f * kBands];
      const float* y = &bands[(f + offset) * kBands];
      float dot = 0;
      for (int b = 0; b < kBands; ++b) dot += x[b] * y[b];
      frame_dots[f] = dot;
    }
    double running = 0;
    for (std::size_t f = 0; f < window_frames; ++f) running += frame_dots[f];
    for (std::size_t a = 0; a + offset < starts; ++a) {
      if (a > 0) running += frame_dots[a + window_frames - 1] - frame_dots[a - 1];
      const std::size_t b = a + offset;
      const double spread = window_spread[a] * window_spread[b];
      if (spread <= 0) continue;
      const double correlation = (running - window_sum[a] * window_sum[b] / length) / spread;
      if (correlation > options.threshold) {
        has_copy[a] = true;
        has_copy[b] = true;
      }
    }
  }
  const auto hop_frames = std::max<std::size_t>(1, static_cast<std::size_t>(options.hop_seconds * rate / kHop));
  int windows = 0;
  int copied = 0;
  for (std::size_t a = 0; a < starts; a += hop_frames) {
    ++windows;
    copied += has_copy[a];
  }
  return static_cast<double>(copied) / windows;
}

}  // namespace vantorix::audio
