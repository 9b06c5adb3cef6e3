/*
 * Whole-buffer helpers for finished samples: measure the loudest absolute value, scale a buffer so
 * that value reaches a target, ramp both ends linearly, and turn decibels into linear gain.
 */
#include "dsp.h"

#include <algorithm>

namespace vantorix::audio {

double PeakOf(const std::vector<float>& samples) {
  double peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(static_cast<double>(s)));
  return peak;
}

void NormalisePeak(std::vector<float>& samples, double peak) {
  const double current = PeakOf(samples);
  // An empty or all-silent buffer has peak 0 and is left as it is, which avoids dividing by zero.
  if (current <= 0) return;
  const double gain = peak / current;
  for (float& s : samples) s = static_cast<float>(s * gain);
}

void FadeEdges(std::vector<float>& samples, int rate, double fade_in_seconds, double fade_out_seconds) {
  const auto n = static_cast<std::ptrdiff_t>(samples.size());
  // Each fade is capped at the buffer length; for example, 0.3 s at 22050 Hz is 6615 samples.
  const auto in_len = std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(fade_in_seconds * rate));
  const auto out_len = std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(fade_out_seconds * rate));
  for (std::ptrdiff_t i = 0; i < in_len; ++i) {
    samples[static_cast<std::size_t>(i)] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(in_len));
  }
  for (std::ptrdiff_t i = 0; i < out_len; ++i) {
    // Indexes back from the last sample, so the final sample gets gain 0. If the two fades
    // overlap, their gains multiply.
    samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(out_len));
  }
}

double DecibelsToLinear(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace vantorix::audio
