#include "instrument_bank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp.h"
#include "random_source.h"

namespace vantorix::audio {
namespace {

constexpr double kCycle = 32.0;  // samples per cycle of a melodic instrument

std::vector<std::int8_t> ToEightBit(const std::vector<double>& wave, double peak = 0.94) {
  double loudest = 0;
  for (double v : wave) loudest = std::max(loudest, std::abs(v));
  const double gain = loudest > 0 ? peak * 127.0 / loudest : 0.0;
  std::vector<std::int8_t> out;
  out.reserve(wave.size());
  for (double v : wave) out.push_back(static_cast<std::int8_t>(std::clamp(std::lround(v * gain), -128L, 127L)));
  return out;
}

// One-shots start with a silent word (see EncodeMod) and fade out to zero.
ModSample OneShot(const char* name, std::vector<double> wave, int volume) {
  wave.insert(wave.begin(), 2, 0.0);
  for (std::size_t i = 0; i < 32 && i < wave.size(); ++i) wave[wave.size() - 1 - i] *= static_cast<double>(i) / 32.0;
  ModSample s;
  s.name = name;
  s.data = ToEightBit(wave);
  s.volume = volume;
  return s;
}

std::vector<double> Seconds(double seconds, double rate) {
  return std::vector<double>(static_cast<std::size_t>(seconds * rate), 0.0);
}

std::vector<double> KickWave() {
  auto w = Seconds(0.32, kRateAtC3);
  RandomSource rng(101);
  double phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRateAtC3;
    phase += kTwoPi * (47.0 + 120.0 * Decay(t, 0.028)) / kRateAtC3;
    const double click = rng.Signed() * Decay(t, 0.0015);
    w[i] = std::tanh(1.6 * (std::sin(phase) * Decay(t, 0.15) + 0.4 * click));
  }
  return w;
}

std::vector<double> SnareWave() {
  auto w = Seconds(0.26, kRateAtC3);
  RandomSource rng(102);
  OnePoleLowPass low;
  double a = 0;
  double b = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRateAtC3;
    const double noise = rng.Signed();
    const double rattle = (noise - 0.6 * low.Process(noise, 1200.0, kRateAtC3)) * Decay(t, 0.065);
    a += kTwoPi * 185.0 / kRateAtC3;
    b += kTwoPi * 330.0 / kRateAtC3;
    const double shell = (0.7 * std::sin(a) + 0.35 * std::sin(b)) * Decay(t, 0.035);
    w[i] = std::tanh(1.3 * (rattle + shell));
  }
  return w;
}

std::vector<double> HatWave() {
  auto w = Seconds(0.09, kRateAtC3);
  RandomSource rng(103);
  OnePoleLowPass low;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRateAtC3;
    const double noise = rng.Signed();
    w[i] = (noise - low.Process(noise, 4500.0, kRateAtC3)) * Decay(t, 0.02);
  }
  return w;
}

std::vector<double> CymbalWave() {
  auto w = Seconds(1.3, kRateAtC3);
  RandomSource rng(104);
  OnePoleLowPass low;
  // A few inharmonic partials give the shimmer plain noise lacks.
  const double partials[] = {3120.0, 4270.0, 5390.0, 6610.0};
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRateAtC3;
    const double noise = rng.Signed();
    double ring = 0;
    for (double p : partials) ring += std::sin(kTwoPi * p * t + p);
    w[i] = ((noise - low.Process(noise, 3500.0, kRateAtC3)) + 0.08 * ring) * Attack(t, 0.002) * Decay(t, 0.42);
  }
  return w;
}

std::vector<double> TomWave() {
  auto w = Seconds(0.35, kRateAtC3);
  RandomSource rng(105);
  double phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRateAtC3;
    phase += kTwoPi * (105.0 + 60.0 * Decay(t, 0.05)) / kRateAtC3;
    w[i] = std::sin(phase) * Decay(t, 0.12) + 0.15 * rng.Signed() * Decay(t, 0.01);
  }
  return w;
}

std::vector<double> Mix(const std::vector<double>& a, const std::vector<double>& b, double gain_b) {
  std::vector<double> out(std::max(a.size(), b.size()), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) out[i] += a[i];
  for (std::size_t i = 0; i < b.size(); ++i) out[i] += gain_b * b[i];
  return out;
}

// Band-limited saw of a given brightness at a phase in cycles.
double SoftSaw(double phase_cycles, int harmonics, double rolloff) {
  double v = 0;
  for (int k = 1; k <= harmonics; ++k) {
    v += std::sin(kTwoPi * k * phase_cycles) / k * std::exp(-(k - 1) * rolloff);
  }
  return v;
}

ModSample Bass() {
  // A short bright attack settles into one steady looped cycle.
  constexpr int kBassCycle = 64;
  constexpr int kAttackCycles = 8;
  std::vector<double> w;
  for (int c = 0; c <= kAttackCycles; ++c) {
    const double extra = c < kAttackCycles ? std::exp(-c / 2.5) : 0.0;
    for (int i = 0; i < kBassCycle; ++i) {
      const double ph = static_cast<double>(i) / kBassCycle;
      const double body = SoftSaw(ph, 10, 0.32 - 0.22 * extra) + 0.6 * std::sin(kTwoPi * ph);
      w.push_back(body);
    }
  }
  ModSample s;
  s.name = "bass";
  s.data = ToEightBit(w);
  s.volume = 44;
  s.loop_start = static_cast<std::size_t>(kAttackCycles * kBassCycle);
  s.loop_length = kBassCycle;
  return s;
}

ModSample PulseLead() {
  // The pulse width breathes slowly across the loop, which keeps a held
  // note alive the way a real analogue lead does.
  constexpr int kLoop = 64 * 32;
  std::vector<double> w(kLoop);
  for (int i = 0; i < kLoop; ++i) {
    const double duty = 0.33 + 0.12 * std::cos(kTwoPi * i / kLoop);
    const double ph = std::fmod(i / kCycle, 1.0);
    double v = 0;
    for (int k = 1; k <= 9; ++k) {
      v += 2.0 / (k * std::numbers::pi) * std::sin(k * std::numbers::pi * duty) * std::cos(kTwoPi * k * (ph - duty / 2.0)) *
           std::exp(-(k - 1) * 0.08);
    }
    w[static_cast<std::size_t>(i)] = v;
  }
  ModSample s;
  s.name = "pulse lead";
  s.data = ToEightBit(w);
  s.volume = 50;
  s.loop_length = kLoop;
  return s;
}

ModSample SoftLead() {
  constexpr int kLoop = 32;
  std::vector<double> w(kLoop);
  for (int i = 0; i < kLoop; ++i) {
    const double ph = i / kCycle;
    w[static_cast<std::size_t>(i)] = std::sin(kTwoPi * ph) + 0.32 * std::sin(2 * kTwoPi * ph + 0.3) + 0.12 * std::sin(3 * kTwoPi * ph);
  }
  ModSample s;
  s.name = "soft lead";
  s.data = ToEightBit(w);
  s.volume = 54;
  s.loop_length = kLoop;
  return s;
}

ModSample Pluck() {
  auto w = Seconds(1.1, kRateAtC2);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRateAtC2;
    const double ph = static_cast<double>(i) / kCycle;
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * k * ph) / std::pow(k, 1.1) * std::exp(-t * (2.0 + 2.2 * k));
    w[i] = v * Attack(t, 0.002);
  }
  return OneShot("pluck", w, 50);
}

// A triad held as one looped sample.  Just intervals (4:5:6 major,
// 10:12:15 minor) repeat exactly inside the loop; each voice is doubled a
// few cents sharp for a chorus shimmer, still a whole number of cycles.
ModSample Pad(const char* name, int third_cycles) {
  constexpr int kLoop = 2560;
  constexpr int kRootCycles = 80;  // 2560 / 32
  constexpr int kFade = 1024;
  const int voices[] = {kRootCycles, third_cycles, 120};
  std::vector<double> w(kFade + kLoop);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double pos = static_cast<double>(i) / kLoop;
    double v = 0;
    for (int cycles : voices) {
      v += SoftSaw(pos * cycles, 5, 0.35) + SoftSaw(pos * (cycles + 1) + 0.3, 5, 0.35);
    }
    // The part before the loop swells in; the loop itself is steady.
    w[i] = v * (i < kFade ? static_cast<double>(i) / kFade : 1.0);
  }
  ModSample s;
  s.name = name;
  s.data = ToEightBit(w);
  s.volume = 46;
  s.loop_start = kFade;
  s.loop_length = kLoop;
  return s;
}

}  // namespace

std::vector<ModSample> MakeInstrumentBank() {
  const auto kick = KickWave();
  const auto snare = SnareWave();
  std::vector<ModSample> bank;
  bank.push_back(OneShot("kick", kick, 64));
  bank.push_back(OneShot("snare", snare, 60));
  bank.push_back(OneShot("hat", HatWave(), 64));
  bank.push_back(OneShot("kick+snare", Mix(kick, snare, 0.9), 62));
  bank.push_back(OneShot("crash+kick", Mix(CymbalWave(), kick, 1.1), 60));
  bank.push_back(OneShot("tom", TomWave(), 60));
  bank.push_back(Bass());
  bank.push_back(PulseLead());
  bank.push_back(SoftLead());
  bank.push_back(Pluck());
  bank.push_back(Pad("pad minor", 96));
  bank.push_back(Pad("pad major", 100));
  return bank;
}

}  // namespace vantorix::audio
