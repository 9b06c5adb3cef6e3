/*
 * Measures loudness by BS.1770 and the true peak between samples. KWeightingFilter runs each
 * sample through the shelf and then the high pass, and KWeightedSquares turns a channel into
 * squared filtered values. IntegratedLoudness sums those into block powers and gates them twice,
 * MeanLoudness averages them over the whole sound, and SampleLoudness picks one by length.
 * TruePeakEnvelope interpolates three points between samples with a windowed sinc, and TruePeakDb
 * takes its maximum. Each measurement builds a fresh filter, so no state carries from one sound to
 * the next.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorix::audio {
namespace {

constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;
constexpr double kBlockSeconds = 0.4;
constexpr double kBlockStepSeconds = 0.1;  // 75 % overlap

double LoudnessOfMeanSquare(double mean_square) {
  // Zero or negative power gives kSilenceLufs instead of a log of zero; a mean square of 1.0 gives
  // -0.691 LUFS.
  if (mean_square <= 0) return kSilenceLufs;
  return -0.691 + 10.0 * std::log10(mean_square);
}

// The analog prototypes of both stages, moved onto the sample rate by the
// bilinear transform, so any rate (22050 samples, 44100 mixes) is measured
// with the same curve.
KWeightingFilter::Biquad ShelfFor(int rate) {
  constexpr double f0 = 1681.974450955533;
  constexpr double gain_db = 3.999843853973347;
  constexpr double q = 0.7071752369554196;
  // The tangent prewarps the corner for the given rate, so 22050 and 44100 get different
  // coefficients for the same curve.
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gain_db / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

KWeightingFilter::Biquad HighPassFor(int rate) {
  constexpr double f0 = 38.13547087602444;
  constexpr double q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

std::vector<double> KWeightedSquares(const std::vector<float>& samples, int rate) {
  KWeightingFilter filter(rate);
  std::vector<double> squares(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = filter.Process(samples[i]);
    squares[i] = y * y;
  }
  return squares;
}

}  // namespace

KWeightingFilter::KWeightingFilter(int rate)
    : shelf_(ShelfFor(rate)), high_pass_(HighPassFor(rate)) {}

double KWeightingFilter::Run(const Biquad& f, State& s, double x) {
  // Direct form I: the last two inputs and outputs of this stage are kept in its own State.
  const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

double KWeightingFilter::Process(double x) {
  return Run(high_pass_, high_pass_state_, Run(shelf_, shelf_state_, x));
}

double IntegratedLoudness(const std::vector<std::vector<float>>& channels, int rate) {
  if (channels.empty()) return kSilenceLufs;
  const std::size_t length = channels.front().size();
  // Summed K-weighted power of all channels, as a running total so each
  // block's mean is two lookups.
  std::vector<double> total(length + 1, 0.0);
  for (const auto& channel : channels) {
    const auto squares = KWeightedSquares(channel, rate);
    double running = 0;
    for (std::size_t i = 0; i < length; ++i) {
      running += i < squares.size() ? squares[i] : 0.0;
      total[i + 1] += running;
    }
  }
  // At 22050 a block is 8820 samples and the step 2205, so a one-second sound gives blocks
  // starting at 0 through 13230, seven in all. A sound shorter than one block gives none and
  // measures as silence.
  const auto block = static_cast<std::size_t>(std::lround(kBlockSeconds * rate));
  const auto step = static_cast<std::size_t>(std::lround(kBlockStepSeconds * rate));
  std::vector<double> block_power;
  for (std::size_t start = 0; start + block <= length; start += step) {
    block_power.push_back((total[start + block] - total[start]) / static_cast<double>(block));
  }

  // Averages the powers, not the LUFS values, of blocks strictly above the threshold; 0 when none
  // pass.
  auto gated_mean = [&block_power](double threshold_lufs) {
    double sum = 0;
    int count = 0;
    for (double p : block_power) {
      if (LoudnessOfMeanSquare(p) > threshold_lufs) {
        sum += p;
        ++count;
      }
    }
    return count == 0 ? 0.0 : sum / count;
  };
  const double above_absolute = gated_mean(kAbsoluteGateLufs);
  if (above_absolute <= 0) return kSilenceLufs;
  // The relative threshold lies 10 LU under the loudness of the blocks that passed the absolute
  // gate, and only blocks above it are averaged.
  return LoudnessOfMeanSquare(gated_mean(LoudnessOfMeanSquare(above_absolute) + kRelativeGateLu));
}

double IntegratedLoudness(const std::vector<float>& mono, int rate) {
  return IntegratedLoudness(std::vector<std::vector<float>>{mono}, rate);
}

double MeanLoudness(const std::vector<float>& mono, int rate) {
  if (mono.empty()) return kSilenceLufs;
  double sum = 0;
  for (double s : KWeightedSquares(mono, rate)) sum += s;
  return LoudnessOfMeanSquare(sum / static_cast<double>(mono.size()));
}

double SampleLoudness(const std::vector<float>& mono, int rate) {
  // At 22050, 8820 samples or more use the gated measure; a 0.17 s shot of about 3749 samples uses
  // the plain mean.
  if (static_cast<double>(mono.size()) >= kBlockSeconds * rate)
    return IntegratedLoudness(mono, rate);
  return MeanLoudness(mono, rate);
}

std::vector<double> TruePeakEnvelope(const std::vector<float>& samples) {
  constexpr int kFactor = 4;
  constexpr int kHalfTaps = 16;  // input samples each side of an in-between point
  // Windowed-sinc weights for the three in-between phases.
  double weights[kFactor][2 * kHalfTaps];
  for (int phase = 1; phase < kFactor; ++phase) {
    const double offset = static_cast<double>(phase) / kFactor;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      // The offset always lies strictly between 0 and 1, so t is never a whole number and the sinc
      // never divides by zero.
      const double t = static_cast<double>(k - kHalfTaps + 1) - offset;  // from the point to tap k
      const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      // A Hann window that falls to zero at 16 samples from the point.
      const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / kHalfTaps);
      weights[phase][k] = sinc * window;
    }
  }
  const auto n = static_cast<std::ptrdiff_t>(samples.size());
  auto at = [&](std::ptrdiff_t i) {
    // Samples outside the signal read as zero, so the edges are interpolated against silence.
    return i < 0 || i >= n ? 0.0 : static_cast<double>(samples[static_cast<std::size_t>(i)]);
  };
  std::vector<double> envelope(samples.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    double peak = std::abs(at(i));
    for (int phase = 1; phase < kFactor; ++phase) {
      double y = 0;
      for (int k = 0; k < 2 * kHalfTaps; ++k) y += weights[phase][k] * at(i + k - kHalfTaps + 1);
      peak = std::max(peak, std::abs(y));
    }
    envelope[static_cast<std::size_t>(i)] = peak;
  }
  return envelope;
}

double TruePeakDb(const std::vector<float>& samples) {
  const auto envelope = TruePeakEnvelope(samples);
  // An empty or all-zero signal has peak 0 and reports kSilenceLufs.
  const double peak = envelope.empty() ? 0.0 : *std::max_element(envelope.begin(), envelope.end());
  return peak > 0 ? 20.0 * std::log10(peak) : kSilenceLufs;
}

}  // namespace vantorix::audio
