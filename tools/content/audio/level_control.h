#pragma once
// Sets a sample to a loudness instead of a peak, with a limiter that keeps
// the true peak under a ceiling when the loudness would push it over.

#include <vector>

namespace vantorix::audio {

// Every shipped sample stays at least this far under full scale, between
// the samples too, so a 16-bit converter never clips it on its own.
constexpr double kTruePeakCeilingDb = -1.0;

struct LevelTarget {
  double loudness_lufs;  // as SampleLoudness measures it
  double true_peak_ceiling_db = kTruePeakCeilingDb;
};

// Brings the samples to the target loudness.  When that would put the true
// peak above the ceiling, the peaks are limited (a short look-ahead gain
// dip, so the attack keeps its shape) and the loudness is set again; a
// sample whose peaks cannot be tamed that way ends at the ceiling, quieter
// than asked, and the build's level check reports it.
void LevelToLoudness(std::vector<float>& samples, int rate, const LevelTarget& target);

// Lowers the gain around every true peak above `ceiling` (linear) so none
// stays above it: 2 ms look-ahead ramp down, 60 ms recovery.
void LimitPeaks(std::vector<float>& samples, int rate, double ceiling);

}  // namespace vantorix::audio
