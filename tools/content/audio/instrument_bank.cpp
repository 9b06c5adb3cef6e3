#include "instrument_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dsp.h"
#include "random_source.h"

namespace vantorix::audio {
namespace {

constexpr double kCycle = 32.0;  // samples per cycle of a melodic instrument
constexpr double kDrumRate = 7093789.2 / (113.0 * 2.0);  // B-3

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

ModSample Looped(const char* name, const std::vector<double>& wave, std::size_t loop_start, int volume) {
  ModSample s;
  s.name = name;
  s.data = ToEightBit(wave);
  s.volume = volume;
  s.loop_start = loop_start;
  s.loop_length = wave.size() - loop_start;
  return s;
}

std::vector<double> Seconds(double seconds) { return std::vector<double>(static_cast<std::size_t>(seconds * kDrumRate), 0.0); }

double Time(std::size_t i) { return static_cast<double>(i) / kDrumRate; }

// Two one-pole stages: a steep enough slope that the hats keep nothing
// of the noise's body below the corner.
class HighPass {
 public:
  double Process(double x, double cutoff_hz) {
    const double once = x - first_.Process(x, cutoff_hz, kDrumRate);
    return once - second_.Process(once, cutoff_hz, kDrumRate);
  }

 private:
  OnePoleLowPass first_;
  OnePoleLowPass second_;
};

// Six square waves at inharmonic ratios: the clangy ring of struck metal
// that noise alone lacks.
class MetalRing {
 public:
  explicit MetalRing(double base_hz) : base_hz_(base_hz) {}
  double Next() {
    static constexpr double kRatios[] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    double v = 0;
    for (std::size_t k = 0; k < phases_.size(); ++k) {
      phases_[k] = std::fmod(phases_[k] + base_hz_ * kRatios[k] / kDrumRate, 1.0);
      v += phases_[k] < 0.5 ? 1.0 : -1.0;
    }
    return v / 6.0;
  }

 private:
  double base_hz_;
  std::array<double, 6> phases_{0.0, 0.13, 0.29, 0.41, 0.58, 0.77};
};

std::vector<double> KickWave(const KitPlan& kit) {
  auto w = Seconds(kit.kick_decay * 2.2);
  RandomSource rng(kit.noise_seed + 1);
  double phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Time(i);
    phase += kTwoPi * (kit.kick_hz + 2.6 * kit.kick_hz * Decay(t, 0.028)) / kDrumRate;
    const double click = rng.Signed() * Decay(t, 0.0015);
    w[i] = std::tanh(1.6 * (std::sin(phase) * Decay(t, kit.kick_decay) + 0.4 * click));
  }
  return w;
}

std::vector<double> SnareWave(const KitPlan& kit) {
  auto w = Seconds(kit.snare_decay * 4.0);
  RandomSource rng(kit.noise_seed + 2);
  HighPass wires;
  double a = 0;
  double b = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Time(i);
    const double rattle = wires.Process(rng.Signed(), 2200.0) * Decay(t, kit.snare_decay);
    a += kTwoPi * kit.snare_hz / kDrumRate;
    b += kTwoPi * kit.snare_hz * 1.78 / kDrumRate;
    const double shell = (0.7 * std::sin(a) + 0.35 * std::sin(b)) * Decay(t, 0.035);
    w[i] = std::tanh(1.4 * (1.8 * rattle + shell));
  }
  return w;
}

std::vector<double> RimshotWave(const KitPlan& kit) {
  auto w = Seconds(0.12);
  RandomSource rng(kit.noise_seed + 3);
  HighPass crack;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Time(i);
    const double tone = 0.4 * std::sin(kTwoPi * kit.snare_hz * 4.3 * t) * Decay(t, 0.018);
    w[i] = tone + 0.8 * crack.Process(rng.Signed(), 3000.0) * Decay(t, 0.012);
  }
  return w;
}

std::vector<double> HatWave(const KitPlan& kit, double decay, std::uint64_t seed) {
  auto w = Seconds(std::max(0.08, decay * 5.0));
  RandomSource rng(seed);
  HighPass air;
  MetalRing metal(kit.metal_hz);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Time(i);
    const double source = rng.Signed() + 1.1 * metal.Next();
    w[i] = air.Process(source, kit.hat_cutoff_hz) * Attack(t, 0.0005) * Decay(t, decay);
  }
  return w;
}

std::vector<double> CymbalWave(const KitPlan& kit) {
  auto w = Seconds(1.3);
  RandomSource rng(kit.noise_seed + 5);
  HighPass air;
  MetalRing low_metal(kit.metal_hz * 0.61);
  MetalRing high_metal(kit.metal_hz * 1.37);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Time(i);
    const double source = rng.Signed() + 0.5 * low_metal.Next() + 0.4 * high_metal.Next();
    w[i] = air.Process(source, kit.hat_cutoff_hz * 0.7) * Attack(t, 0.002) * Decay(t, 0.38);
  }
  return w;
}

std::vector<double> TomWave(const KitPlan& kit) {
  auto w = Seconds(0.35);
  RandomSource rng(kit.noise_seed + 6);
  double phase = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = Time(i);
    phase += kTwoPi * (kit.tom_hz + 0.55 * kit.tom_hz * Decay(t, 0.05)) / kDrumRate;
    w[i] = std::sin(phase) * Decay(t, 0.12) + 0.15 * rng.Signed() * Decay(t, 0.01);
  }
  return w;
}

// Two drums struck together, each first brought to full scale so that
// `gain_b` is the real balance between them (a filtered hat comes out of
// its synthesis far quieter than a kick).
std::vector<double> Mix(const std::vector<double>& a, const std::vector<double>& b, double gain_b) {
  auto peak = [](const std::vector<double>& w) {
    double p = 0;
    for (double v : w) p = std::max(p, std::abs(v));
    return p > 0 ? p : 1.0;
  };
  const double scale_a = 1.0 / peak(a);
  const double scale_b = gain_b / peak(b);
  std::vector<double> out(std::max(a.size(), b.size()), 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) out[i] += scale_a * a[i];
  for (std::size_t i = 0; i < b.size(); ++i) out[i] += scale_b * b[i];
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

ModSample Bass(const KitPlan& kit) {
  // A short bright attack settles into one steady looped cycle.
  constexpr int kBassCycle = 64;
  constexpr int kAttackCycles = 8;
  const double rolloff = 0.45 - 0.3 * kit.bass_brightness;
  std::vector<double> w;
  for (int c = 0; c <= kAttackCycles; ++c) {
    const double extra = c < kAttackCycles ? std::exp(-c / 2.5) : 0.0;
    for (int i = 0; i < kBassCycle; ++i) {
      const double ph = static_cast<double>(i) / kBassCycle;
      const double body = SoftSaw(ph, 24, std::max(0.05, rolloff - 0.22 * extra)) + 0.6 * std::sin(kTwoPi * ph);
      w.push_back(std::tanh((1.0 + kit.bass_brightness) * body));
    }
  }
  return Looped("bass", w, static_cast<std::size_t>(kAttackCycles * kBassCycle), 30);
}

// One cycle of a lead voice at a phase in cycles; `slow` runs 0..1 over
// the whole loop for voices that move while a note is held.
double LeadCycle(LeadVoice voice, double colour, double ph, double slow) {
  switch (voice) {
    case LeadVoice::kPulse: {
      // The width breathes across the loop, keeping a held note alive.
      const double duty = 0.2 + 0.2 * colour + 0.1 * std::cos(kTwoPi * slow);
      double v = 0;
      for (int k = 1; k <= 9; ++k) {
        v += 2.0 / (k * std::numbers::pi) * std::sin(k * std::numbers::pi * duty) *
             std::cos(kTwoPi * k * (ph - duty / 2.0)) * std::exp(-(k - 1) * 0.08);
      }
      return v;
    }
    case LeadVoice::kSaw:
      // A second saw one cycle apart over the loop: a slow chorus beat.
      return SoftSaw(ph, 12, 0.3 - 0.22 * colour) + 0.7 * SoftSaw(ph + slow, 12, 0.3 - 0.22 * colour);
    case LeadVoice::kSquare: {
      double v = 0;
      for (int k = 1; k <= 15; k += 2) v += std::sin(kTwoPi * k * ph) / k * std::exp(-(k - 1) * (0.25 - 0.2 * colour));
      return v;
    }
    case LeadVoice::kSoft:
      return std::sin(kTwoPi * ph) + (0.2 + 0.3 * colour) * std::sin(2 * kTwoPi * ph + 0.3) + 0.12 * std::sin(3 * kTwoPi * ph);
    case LeadVoice::kBell:
      // Phase modulation at a whole ratio stays periodic in the cycle.
      return std::sin(kTwoPi * ph + (0.8 + 1.6 * colour) * std::sin(kTwoPi * 3.0 * ph));
    case LeadVoice::kOrgan: {
      static constexpr double kDrawbars[] = {1.0, 0.7, 0.0, 0.5, 0.0, 0.35, 0.0, 0.25};
      double v = 0;
      for (int k = 1; k <= 8; ++k) v += kDrawbars[k - 1] * (k > 2 ? colour + 0.3 : 1.0) * std::sin(kTwoPi * k * ph);
      return v;
    }
  }
  return 0;
}

ModSample Lead(const char* name, LeadVoice voice, double colour) {
  constexpr int kLoopCycles = 64;
  constexpr int kLoop = kLoopCycles * 32;
  std::vector<double> w(kLoop);
  for (int i = 0; i < kLoop; ++i) {
    const double slow = static_cast<double>(i) / kLoop;
    w[static_cast<std::size_t>(i)] = LeadCycle(voice, colour, std::fmod(i / kCycle, 1.0), slow);
  }
  return Looped(name, w, 0, voice == LeadVoice::kSoft || voice == LeadVoice::kBell ? 46 : 42);
}

ModSample Pluck(const KitPlan& kit) {
  const double rate = kRateAtC2;
  std::vector<double> w(static_cast<std::size_t>(1.1 * rate));
  const double damping = 2.6 - 1.2 * kit.pad_brightness;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double ph = static_cast<double>(i) / kCycle;
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * k * ph) / std::pow(k, 1.1) * std::exp(-t * (2.0 + damping * k));
    w[i] = v * Attack(t, 0.002);
  }
  return OneShot("pluck", w, 50);
}

// A triad held as one looped sample.  Just intervals (4:5:6 major,
// 10:12:15 minor) repeat exactly inside the loop; each voice is doubled a
// few cents sharp for a chorus shimmer, still a whole number of cycles.
ModSample Pad(const char* name, int third_cycles, const KitPlan& kit) {
  constexpr int kLoop = 2560;
  constexpr int kRootCycles = 80;  // 2560 / 32
  constexpr int kFade = 1024;
  const int voices[] = {kRootCycles, third_cycles, 120};
  const double rolloff = 0.5 - 0.3 * kit.pad_brightness;
  std::vector<double> w(kFade + kLoop);
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double pos = static_cast<double>(i) / kLoop;
    double v = 0;
    for (int cycles : voices) {
      v += SoftSaw(pos * cycles, 7, rolloff) + SoftSaw(pos * (cycles + 1) + 0.3, 7, rolloff);
    }
    // The part before the loop swells in; the loop itself is steady.
    w[i] = v * (i < kFade ? static_cast<double>(i) / kFade : 1.0);
  }
  return Looped(name, w, kFade, 46);
}

}  // namespace

std::vector<ModSample> MakeInstrumentBank(const KitPlan& kit) {
  const auto kick = KickWave(kit);
  const auto snare = SnareWave(kit);
  const auto closed_hat = HatWave(kit, 0.05, kit.noise_seed + 4);
  std::vector<ModSample> bank;
  bank.push_back(OneShot("kick", kick, 50));
  bank.push_back(OneShot("snare", snare, 60));
  bank.push_back(OneShot("closed hat", closed_hat, 64));
  bank.push_back(OneShot("open hat", HatWave(kit, kit.open_hat_decay, kit.noise_seed + 7), 56));
  bank.push_back(OneShot("kick+snare", Mix(kick, snare, 0.9), 56));
  bank.push_back(OneShot("crash+kick", Mix(CymbalWave(kit), kick, 0.6), 60));
  bank.push_back(OneShot("tom", TomWave(kit), 60));
  bank.push_back(OneShot("kick+hat", Mix(kick, closed_hat, 1.1), 56));
  bank.push_back(OneShot("rimshot", RimshotWave(kit), 50));
  bank.push_back(Bass(kit));
  bank.push_back(Lead("lead", kit.lead, kit.lead_colour));
  bank.push_back(Lead("answer lead", kit.answer, kit.answer_colour));
  bank.push_back(Pluck(kit));
  bank.push_back(Pad("pad minor", 96, kit));
  bank.push_back(Pad("pad major", 100, kit));
  return bank;
}

}  // namespace vantorix::audio
