#pragma once
// Building blocks shared by the effect, voice and instrument synthesis.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vantorix::audio {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One-pole smoother: cheap, stable for any cutoff, good for noise colour.
class OnePoleLowPass {
 public:
  double Process(double x, double cutoff_hz, double rate) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoff_hz / rate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0;
};

// Two-pole resonant filter whose cutoff may change every sample (sweeps in
// the whoosh and the explosion).  State-variable form stays stable while
// the cutoff moves, which a biquad with recomputed coefficients does not.
class SweepFilter {
 public:
  struct Out {
    double low, band, high;
  };
  Out Process(double x, double cutoff_hz, double q, double rate) {
    // Run twice per sample (the filter sees double the rate) and keep the
    // cutoff and damping in the range where this form cannot blow up.
    const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoff_hz, rate * 0.15) / (2.0 * rate));
    const double damp = 1.0 / std::max(q, 0.7);
    Out out{};
    for (int pass = 0; pass < 2; ++pass) {
      low_ += f * band_;
      const double high = x - low_ - damp * band_;
      band_ += f * high;
      out = {low_, band_, high};
    }
    return out;
  }

 private:
  double low_ = 0;
  double band_ = 0;
};

// Removes DC and rumble below the cutoff.
class DcBlocker {
 public:
  double Process(double x, double cutoff_hz, double rate) {
    const double r = std::exp(-kTwoPi * cutoff_hz / rate);
    const double y = x - x_ + r * y_;
    x_ = x;
    y_ = y;
    return y;
  }

 private:
  double x_ = 0;
  double y_ = 0;
};

inline double Decay(double t, double time_constant) { return std::exp(-t / time_constant); }

// Linear rise over `attack` seconds, then 1.
inline double Attack(double t, double attack) { return t >= attack ? 1.0 : t / attack; }

double PeakOf(const std::vector<float>& samples);

// Scales so the loudest sample reaches `peak` (linear, 0..1).
void NormalisePeak(std::vector<float>& samples, double peak);

// Short fades at both ends so a sample never starts or stops with a click.
void FadeEdges(std::vector<float>& samples, int rate, double fade_in_seconds, double fade_out_seconds);

double DecibelsToLinear(double db);

}  // namespace vantorix::audio
