#include "level_control.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "dsp.h"
#include "loudness.h"

namespace vantorix::audio {
namespace {

// The limiter aims a little under the ceiling: the peak between samples
// and the rounding to 16 bits may each add a fraction of a dB.
constexpr double kLimiterMarginDb = 0.4;
constexpr int kLevelRounds = 8;

void ApplyGain(std::vector<float>& samples, double gain) {
  for (float& s : samples) s = static_cast<float>(s * gain);
}

// Minimum of `values` over [i, i + window) for every i (a sliding window
// with a monotonic queue, so long samples stay cheap).
std::vector<double> ForwardMinimum(const std::vector<double>& values, std::size_t window) {
  std::vector<double> out(values.size());
  std::deque<std::size_t> queue;
  for (std::size_t k = values.size(); k-- > 0;) {
    while (!queue.empty() && values[queue.back()] >= values[k]) queue.pop_back();
    queue.push_back(k);
    while (queue.front() >= k + window) queue.pop_front();
    out[k] = values[queue.front()];
  }
  return out;
}

}  // namespace

void LimitPeaks(std::vector<float>& samples, int rate, double ceiling) {
  const auto look_ahead = std::max<std::size_t>(1, static_cast<std::size_t>(0.002 * rate));
  // Judged on the upsampled signal: a bright click peaks well above its
  // samples.  The gain moves slowly against the interpolation, so scaling
  // the samples scales those peaks alike.
  std::vector<double> needed = TruePeakEnvelope(samples);
  for (double& magnitude : needed) magnitude = magnitude > ceiling ? ceiling / magnitude : 1.0;
  // Each gain in the averaged window is at most the gain the peak needs,
  // so the average is too: the ramp reaches its depth at the peak.
  const auto lowest_ahead = ForwardMinimum(needed, look_ahead + 1);
  const double recovery = 1.0 - std::exp(-1.0 / (0.06 * rate));
  double window_sum = 0;
  double gain = 1.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    window_sum += lowest_ahead[i];
    if (i >= look_ahead) window_sum -= lowest_ahead[i - look_ahead];
    const double ramp = window_sum / static_cast<double>(std::min(i + 1, look_ahead));
    gain = std::min(ramp, gain + (1.0 - gain) * recovery);
    samples[i] = static_cast<float>(samples[i] * gain);
  }
}

void LevelToLoudness(std::vector<float>& samples, int rate, const LevelTarget& target) {
  const double ceiling_db = target.true_peak_ceiling_db;
  for (int round = 0; round < kLevelRounds; ++round) {
    const double loudness = SampleLoudness(samples, rate);
    if (!std::isfinite(loudness)) return;
    ApplyGain(samples, DecibelsToLinear(target.loudness_lufs - loudness));
    if (TruePeakDb(samples) <= ceiling_db - 0.1) return;
    LimitPeaks(samples, rate, DecibelsToLinear(ceiling_db - kLimiterMarginDb));
  }
  const double peak = TruePeakDb(samples);
  if (peak > ceiling_db - 0.1) ApplyGain(samples, DecibelsToLinear(ceiling_db - 0.1 - peak));
}

}  // namespace vantorix::audio
