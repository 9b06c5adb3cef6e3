// The loudness meter the samples are levelled by: the K-weighting curve,
// the calibration tone, the gates, the short-sample rule, the true peak
// between samples, and the band shares used to judge the explosion and
// the announcer.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "band_energy.h"
#include "level_control.h"
#include "loudness.h"

namespace vantorix::audio {
namespace {

std::vector<float> Sine(double hz, double dbfs, double seconds, int rate, double phase = 0) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  const double amplitude = std::pow(10.0, dbfs / 20.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
  }
  return out;
}

// The same with 50 ms fades, so the start and end add no overshoot of
// their own.
std::vector<float> FadedSine(double hz, double dbfs, double seconds, int rate, double phase) {
  auto out = Sine(hz, dbfs, seconds, rate, phase);
  const auto fade = static_cast<std::size_t>(0.05 * rate);
  for (std::size_t i = 0; i < fade; ++i) {
    const auto gain = static_cast<float>(static_cast<double>(i) / fade);
    out[i] *= gain;
    out[out.size() - 1 - i] *= gain;
  }
  return out;
}

std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(KWeighting, MatchesThePublishedCoefficientsAt48kHz) {
  const KWeightingFilter filter(48000);
  const auto& shelf = filter.Shelf();
  EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-9);
  const auto& high_pass = filter.HighPass();
  EXPECT_NEAR(high_pass.a1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(high_pass.a2, 0.99007225036621, 1e-9);
}

TEST(Loudness, CalibrationToneReadsMinus23AtEveryRateTheGameUses) {
  for (int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    const auto tone = Sine(997, -20, 5.0, rate);
    EXPECT_NEAR(IntegratedLoudness(tone, rate), -23.0, 0.1);
    EXPECT_NEAR(MeanLoudness(tone, rate), -23.0, 0.1);
    // The same tone in both channels of a stereo mix is twice the power.
    EXPECT_NEAR(IntegratedLoudness({tone, tone}, rate), -20.0, 0.1);
  }
}

TEST(Loudness, KWeightingFavoursPresenceOverRumble) {
  const int rate = 22050;
  // Equal sample level, very different loudness: the curve is what makes a
  // sub-bass explosion measure (and sound) quiet.
  EXPECT_LT(IntegratedLoudness(Sine(30, -20, 3.0, rate), rate), -23.0 - 5.0);
  EXPECT_GT(IntegratedLoudness(Sine(4000, -20, 3.0, rate), rate), -23.0 + 3.0);
}

TEST(Loudness, GatesDropSilenceAndQuietPassages) {
  const int rate = 22050;
  const auto loud = Sine(997, -20, 4.0, rate);
  struct Case {
    const char* what;
    std::vector<float> tail;
    double expected;
  };
  const Case cases[] = {
      // Below the absolute gate: ignored, not averaged in (that would read -26).
      {"silence", std::vector<float>(loud.size(), 0.0f), -23.0},
      {"far below the absolute gate", Sine(997, -80, 4.0, rate), -23.0},
      // Above -70 but more than 10 LU under the loud part: the relative gate.
      {"under the relative gate", Sine(997, -40, 4.0, rate), -23.0},
      // Within 10 LU: counted, so the mean of the two powers.
      {"within the relative gate", Sine(997, -26, 4.0, rate),
       -23.0 + 10.0 * std::log10((1.0 + 0.251189) / 2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(IntegratedLoudness(Join(loud, c.tail), rate), c.expected, 0.15);
  }
}

TEST(Loudness, SilenceAndTooShortSoundsHaveNoGatedLoudness) {
  const int rate = 22050;
  EXPECT_EQ(IntegratedLoudness(std::vector<float>(rate * 3, 0.0f), rate), kSilenceLufs);
  EXPECT_EQ(IntegratedLoudness(Sine(997, -80, 3.0, rate), rate), kSilenceLufs);
  EXPECT_EQ(IntegratedLoudness(Sine(997, -20, 0.3, rate), rate), kSilenceLufs);
  EXPECT_EQ(MeanLoudness({}, rate), kSilenceLufs);
  EXPECT_EQ(TruePeakDb(std::vector<float>(100, 0.0f)), kSilenceLufs);
}

TEST(Loudness, ShortSamplesAreRatedOverTheirOwnLength) {
  const int rate = 22050;
  // A 0.15 s burst reads as loud as the same tone held; padded into a
  // 400 ms block it would read 4 dB quieter.
  EXPECT_NEAR(SampleLoudness(Sine(997, -20, 0.15, rate), rate), -23.0, 0.2);
  // A long sample is gated: of its second of silence only the three blocks
  // that still hold a quarter to three quarters of tone count (7 full
  // blocks, then 0.75, 0.5, 0.25); the ungated mean is 3 dB lower.
  const auto shot_then_silence = Join(Sine(997, -20, 1.0, rate), std::vector<float>(rate, 0.0f));
  EXPECT_NEAR(SampleLoudness(shot_then_silence, rate), -23.0 + 10.0 * std::log10(8.5 / 10.0), 0.1);
  EXPECT_NEAR(MeanLoudness(shot_then_silence, rate), -26.0, 0.1);
}

TEST(TruePeak, FindsThePeakBetweenTheSamples) {
  const int rate = 22050;
  // A quarter-rate sine sampled 45 degrees off its crests: every sample is
  // at 0.707 of the crest, the wave between them reaches the crest.
  const auto between = FadedSine(rate / 4.0, -6.0, 0.5, rate, std::numbers::pi / 4.0);
  const auto on_crest = FadedSine(rate / 4.0, -6.0, 0.5, rate, std::numbers::pi / 2.0);
  double sample_peak = 0;
  for (float s : between) sample_peak = std::max(sample_peak, std::abs(static_cast<double>(s)));
  EXPECT_NEAR(20.0 * std::log10(sample_peak), -9.0, 0.1);
  EXPECT_NEAR(TruePeakDb(between), -6.0, 0.2);
  EXPECT_NEAR(TruePeakDb(on_crest), -6.0, 0.2);
  EXPECT_NEAR(TruePeakDb(FadedSine(997, -1.0, 0.5, rate, 0)), -1.0, 0.05);
}

TEST(Levelling, ReachesTheLoudnessAndKeepsTheTruePeakUnderTheCeiling) {
  const int rate = 22050;
  // A hard crack on a quiet roar: at -14 LUFS its crack alone would pass
  // full scale, so the limiter must take it down while the roar rises.
  auto crack_on_roar = Sine(300, -30, 1.5, rate);
  for (std::size_t i = 0; i < 200; ++i)
    crack_on_roar[i] += static_cast<float>((i % 2 ? 0.9 : -0.9) * (1.0 - i / 200.0));
  struct Case {
    const char* what;
    std::vector<float> sound;
    double target;
  };
  const Case cases[] = {
      {"quiet tone raised", Sine(997, -40, 1.0, rate), -20.0},
      {"loud tone lowered", Sine(997, -3, 1.0, rate), -24.0},
      {"short shot", Sine(2000, -30, 0.12, rate), -20.0},
      {"crack on a roar", crack_on_roar, -14.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sound = c.sound;
    LevelToLoudness(sound, rate, {c.target});
    EXPECT_NEAR(SampleLoudness(sound, rate), c.target, 0.3);
    EXPECT_LE(TruePeakDb(sound), kTruePeakCeilingDb);
  }
}

TEST(Levelling, LimiterTakesOnlyThePeaksDown) {
  const int rate = 22050;
  auto sound = Sine(200, -12, 1.0, rate);
  sound[rate / 2] = 0.95f;  // one spike in the middle
  LimitPeaks(sound, rate, 0.5);
  double peak = 0;
  for (float s : sound) peak = std::max(peak, std::abs(static_cast<double>(s)));
  EXPECT_LE(peak, 0.5 + 1e-6);
  // Far from the spike the tone keeps its level (-12 dBFS is 0.251).
  double early = 0;
  for (int i = 0; i < rate / 4; ++i)
    early = std::max(early, std::abs(static_cast<double>(sound[static_cast<std::size_t>(i)])));
  EXPECT_NEAR(early, 0.251, 0.002);
}

TEST(BandEnergy, SplitsTwoTonesByBand) {
  const int rate = 22050;
  std::vector<float> mix = Sine(60, -12, 2.0, rate);
  const auto high = Sine(5000, -12, 2.0, rate);
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += high[i];
  EXPECT_NEAR(BandEnergyShare(mix, rate, 0, 100), 0.5, 0.02);
  EXPECT_NEAR(BandEnergyShare(mix, rate, 4000, 8000), 0.5, 0.02);
  EXPECT_NEAR(BandEnergyShare(mix, rate, 150, 800), 0.0, 0.01);
  EXPECT_EQ(BandEnergyShare(std::vector<float>(3000, 0.0f), rate, 0, 100), 0.0);
}

}  // namespace
}  // namespace vantorix::audio
