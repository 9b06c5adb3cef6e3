#pragma once
// Loudness as listeners hear it (ITU-R BS.1770: K-weighting, 400 ms blocks,
// gating) and the true peak a playback converter would reach between the
// samples.  The samples are levelled by these numbers instead of by their
// peaks, so a short crack and a long roar of the same loudness sound
// equally loud in the game.

#include <limits>
#include <vector>

namespace vantorix::audio {

// What silence (or anything below the absolute gate) measures.
constexpr double kSilenceLufs = -std::numeric_limits<double>::infinity();

// The two K-weighting stages (a high shelf for the head, a high pass for
// the ear's low-frequency roll-off) as one filter for one channel.
class KWeightingFilter {
 public:
  explicit KWeightingFilter(int rate);
  double Process(double x);

  struct Biquad {
    double b0, b1, b2, a1, a2;
  };
  const Biquad& Shelf() const { return shelf_; }
  const Biquad& HighPass() const { return high_pass_; }

 private:
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  static double Run(const Biquad& f, State& s, double x);

  Biquad shelf_{};
  Biquad high_pass_{};
  State shelf_state_;
  State high_pass_state_;
};

// Gated integrated loudness in LUFS of one or more channels of equal length
// and weight (mono, or the two channels of a stereo mix): 400 ms blocks
// overlapping by 75 %, absolute gate at -70 LUFS, relative gate 10 LU under
// the mean of the blocks that pass the first gate.  kSilenceLufs when no
// block passes or the sound is shorter than one block.
double IntegratedLoudness(const std::vector<std::vector<float>>& channels, int rate);
double IntegratedLoudness(const std::vector<float>& mono, int rate);

// Ungated loudness of the whole sound: the K-weighted mean square over its
// full length.
double MeanLoudness(const std::vector<float>& mono, int rate);

// The loudness a game sample is levelled by.  A sample of at least one
// 400 ms block gets the gated integrated loudness; a shorter one (a shot, a
// ricochet) cannot fill a block, so it gets the ungated mean over its own
// length: padding it to a block with silence would rate a 0.17 s shot
// several dB quieter than it sounds.
double SampleLoudness(const std::vector<float>& mono, int rate);

// Highest absolute value of the signal upsampled four times (windowed-sinc
// interpolation), in dBFS: catches the peaks between samples that a plain
// sample peak misses.  kSilenceLufs (minus infinity) for silence.
double TruePeakDb(const std::vector<float>& samples);

// For each sample, the highest absolute value at it and at the three
// upsampled points that follow it: what a limiter must hold down.
std::vector<double> TruePeakEnvelope(const std::vector<float>& samples);

}  // namespace vantorix::audio
