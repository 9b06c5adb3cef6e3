#include "effect_synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dsp.h"
#include "level_control.h"
#include "random_source.h"

namespace vantorix::audio {
namespace {

constexpr double kRate = kEffectRate;

MonoSound Silence(double seconds) {
  MonoSound sound;
  sound.rate = kEffectRate;
  sound.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
  return sound;
}

// A decaying metallic whine: the bullet spinning off a hard surface.
void AddWhine(std::vector<float>& out, double start, double from_hz, double to_hz, double glide,
              double decay, double level, RandomSource& rng) {
  double phase = 0;
  double wobble_phase = rng.Unit() * kTwoPi;
  const auto first = static_cast<std::size_t>(start * kRate);
  for (std::size_t i = first; i < out.size(); ++i) {
    const double t = static_cast<double>(i - first) / kRate;
    const double hz = to_hz + (from_hz - to_hz) * Decay(t, glide);
    wobble_phase += kTwoPi * 23.0 / kRate;
    phase += kTwoPi * hz * (1.0 + 0.012 * std::sin(wobble_phase)) / kRate;
    const double env = Attack(t, 0.004) * Decay(t, decay);
    const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase + 0.5) + 0.1 * std::sin(3.1 * phase);
    out[i] += static_cast<float>(level * env * tone);
  }
}

// The hard transient of a bullet meeting something.
void AddClick(std::vector<float>& out, double length, double level, double brightness, RandomSource& rng) {
  OnePoleLowPass smooth;
  const auto n = std::min(out.size(), static_cast<std::size_t>(length * kRate));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Signed();
    const double bright = noise - smooth.Process(noise, brightness, kRate);
    out[i] += static_cast<float>(level * bright * Decay(t, length / 4.0));
  }
}

}  // namespace

MonoSound MakeExplosion() {
  // Most speakers the game is played on give nothing below 100 Hz, so the
  // blast's weight sits in a 150-800 Hz roar and a thump that falls only
  // to 70 Hz; the sub-bass rumble is a small part, cut below 60 Hz.
  MonoSound sound = Silence(1.7);
  RandomSource rng(0xE4);
  SweepFilter blast_filter;
  SweepFilter roar_filter;
  OnePoleLowPass rumble_filter;
  OnePoleLowPass rumble_filter2;
  DcBlocker sub_cut;
  DcBlocker sub_cut2;
  OnePoleLowPass crackle_filter;
  double crackle_level = 0;
  const double crackle_fade = std::exp(-1.0 / (0.004 * kRate));
  double thump_phase = 0;
  double brown = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Thump: a falling sine, the pressure wave.
    const double thump_hz = 70.0 + 110.0 * Decay(t, 0.06);
    thump_phase += kTwoPi * thump_hz / kRate;
    const double thump = std::sin(thump_phase) * Attack(t, 0.003) * Decay(t, 0.16);
    // Blast: noise whose brightness closes as the fireball cools, never
    // darker than the roar under it.
    const double cutoff = 650.0 + 3200.0 * Decay(t, 0.1);
    const double blast = blast_filter.Process(rng.Signed(), cutoff, 0.8, kRate).low * Attack(t, 0.004) *
                         (0.75 * Decay(t, 0.25) + 0.25 * Decay(t, 0.8));
    // Roar: band of noise around a few hundred hertz, sinking as it fades.
    const double roar_hz = 240.0 + 220.0 * Decay(t, 0.3);
    const double roar = roar_filter.Process(rng.Signed(), roar_hz, 1.6, kRate).band * Attack(t, 0.015) *
                        (0.6 * Decay(t, 0.3) + 0.4 * Decay(t, 0.75));
    // Rumble: brown noise rolling on after the blast.
    brown = 0.995 * brown + 0.05 * rng.Signed();
    const double rumble = rumble_filter2.Process(rumble_filter.Process(brown, 200.0, kRate), 200.0, kRate) *
                          Attack(t, 0.05) * Decay(t, 0.5);
    // Debris crackle, thinning out: tiny noise bursts rather than single
    // samples, which would click instead of crackle.
    if (t > 0.05 && rng.Chance(0.004 * Decay(t, 0.35))) crackle_level = 0.5 + 0.5 * rng.Unit();
    crackle_level *= crackle_fade;
    const double crackle = crackle_filter.Process(rng.Signed(), 2500.0, kRate) * crackle_level * 2.0;
    const double mix = 0.9 * thump + 1.3 * blast + 2.6 * roar + 2.2 * rumble + 0.35 * crackle * Decay(t, 0.4);
    const double cut = sub_cut2.Process(sub_cut.Process(mix, 60.0, kRate), 60.0, kRate);
    sound.samples[i] = static_cast<float>(std::tanh(1.4 * cut));
  }
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.3);
  return sound;
}

MonoSound MakeGunShot() {
  MonoSound sound = Silence(0.17);
  RandomSource rng(0x6A);
  OnePoleLowPass crack_low;
  SweepFilter crack_band;
  OnePoleLowPass tail_low;
  double body_phase = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Signed();
    const double high = noise - crack_low.Process(noise, 900.0, kRate);
    const double band = crack_band.Process(noise, 2400.0, 1.2, kRate).band;
    const double crack = (0.7 * high + 0.9 * band) * Attack(t, 0.0007) * Decay(t, 0.014);
    body_phase += kTwoPi * (85.0 + 110.0 * Decay(t, 0.012)) / kRate;
    const double body = std::sin(body_phase) * Attack(t, 0.001) * Decay(t, 0.028);
    const double tail = tail_low.Process(noise, 1400.0, kRate) * Decay(t, 0.05);
    sound.samples[i] = static_cast<float>(std::tanh(1.8 * (crack + 0.55 * body + 0.5 * tail)));
  }
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.03);
  return sound;
}

MonoSound MakeLongRicochet() {
  MonoSound sound = Silence(0.6);
  RandomSource rng(0x31);
  AddClick(sound.samples, 0.012, 0.9, 1500.0, rng);
  AddWhine(sound.samples, 0.006, 3300.0, 1650.0, 0.22, 0.16, 0.55, rng);
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.08);
  return sound;
}

MonoSound MakeShortRicochet() {
  MonoSound sound = Silence(0.35);
  RandomSource rng(0x32);
  AddClick(sound.samples, 0.008, 0.8, 2200.0, rng);
  AddWhine(sound.samples, 0.004, 4300.0, 2900.0, 0.08, 0.07, 0.5, rng);
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.06);
  return sound;
}

MonoSound MakeBulletImpact() {
  // A round going into dirt or a wall: a dull thud with grit, no whine.
  MonoSound sound = Silence(0.22);
  RandomSource rng(0x33);
  AddClick(sound.samples, 0.01, 0.6, 800.0, rng);
  OnePoleLowPass grit_low;
  double thud_phase = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    thud_phase += kTwoPi * (140.0 + 160.0 * Decay(t, 0.01)) / kRate;
    const double thud = std::sin(thud_phase) * Attack(t, 0.001) * Decay(t, 0.035);
    const double grit = grit_low.Process(rng.Signed(), 2500.0, kRate) * Decay(t, 0.05);
    sound.samples[i] += static_cast<float>(0.8 * thud + 0.5 * grit);
  }
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.04);
  return sound;
}

MonoSound MakeFlameBurst() {
  // Fired every few frames while the trigger is held: overlapping copies
  // must melt into one roar, so soft edges and no sharp attack.
  MonoSound sound = Silence(0.42);
  RandomSource rng(0xF1);
  SweepFilter roar;
  OnePoleLowPass flutter_low;
  OnePoleLowPass flutter_low2;
  OnePoleLowPass hiss_low;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Signed();
    const double flutter = 0.6 + 6.0 * flutter_low2.Process(flutter_low.Process(rng.Signed(), 30.0, kRate), 30.0, kRate);
    const double body = roar.Process(noise, 520.0, 0.9, kRate).low;
    const double hiss = noise - hiss_low.Process(noise, 3000.0, kRate);
    const double env = Attack(t, 0.05) * std::min(1.0, (0.42 - t) / 0.18);
    sound.samples[i] = static_cast<float>(env * (std::max(0.2, flutter) * body * 2.2 + 0.06 * hiss));
  }
  return sound;
}

MonoSound MakeRocketLaunch() {
  MonoSound sound = Silence(1.2);
  RandomSource rng(0x40);
  SweepFilter whoosh;
  OnePoleLowPass rumble_low;
  OnePoleLowPass rumble_low2;
  double pop_phase = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double noise = rng.Signed();
    // Ignition: a short pop before the motor catches.
    pop_phase += kTwoPi * (70.0 + 120.0 * Decay(t, 0.02)) / kRate;
    const double pop = std::sin(pop_phase) * Attack(t, 0.002) * Decay(t, 0.05);
    // The motor's hiss rises as it leaves the tube, then falls away.
    const double centre = 600.0 + 2200.0 * (t < 0.22 ? t / 0.22 : Decay(t - 0.22, 0.35));
    const double hiss = whoosh.Process(noise, centre, 2.0, kRate).band;
    const double hiss_env = Attack(t, 0.12) * Decay(std::max(0.0, t - 0.15), 0.38);
    const double rumble = rumble_low2.Process(rumble_low.Process(noise, 220.0, kRate), 220.0, kRate) *
                          Attack(t, 0.03) * Decay(t, 0.3);
    sound.samples[i] = static_cast<float>(std::tanh(0.9 * pop + 1.8 * hiss * hiss_env + 5.0 * rumble));
  }
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.25);
  return sound;
}

MonoSound MakeGrenadeLaunch() {
  // Hollow "thoomp" of the launcher tube with a metallic clink of the action.
  MonoSound sound = Silence(0.4);
  RandomSource rng(0x9E);
  OnePoleLowPass pop_low;
  double tube_phase = 0;
  double clink_a = 0;
  double clink_b = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    tube_phase += kTwoPi * (65.0 + 170.0 * Decay(t, 0.025)) / kRate;
    const double tube = std::sin(tube_phase) * Attack(t, 0.002) * Decay(t, 0.075);
    const double pop = pop_low.Process(rng.Signed(), 1800.0, kRate) * Decay(t, 0.012);
    double clink = 0;
    if (t > 0.07) {
      const double tc = t - 0.07;
      clink_a += kTwoPi * 2150.0 / kRate;
      clink_b += kTwoPi * 3370.0 / kRate;
      clink = (std::sin(clink_a) + 0.6 * std::sin(clink_b)) * Decay(tc, 0.03);
    }
    sound.samples[i] = static_cast<float>(1.0 * tube + 1.2 * pop + 0.12 * clink);
  }
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.06);
  return sound;
}

MonoSound MakePickupChime() {
  // Rising arpeggio of bell tones: C6, E6, G6, C7.
  MonoSound sound = Silence(0.75);
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int n = 0; n < 4; ++n) {
    const double start = 0.055 * n;
    const auto first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < sound.samples.size(); ++i) {
      const double t = static_cast<double>(i - first) / kRate;
      const double f = notes[n];
      const double bell = std::sin(kTwoPi * f * t) * Decay(t, 0.2) +
                          0.3 * std::sin(kTwoPi * f * 2.756 * t) * Decay(t, 0.06) +
                          0.15 * std::sin(kTwoPi * f * 0.5 * t) * Decay(t, 0.25);
      sound.samples[i] += static_cast<float>(Attack(t, 0.003) * bell * (n == 3 ? 1.0 : 0.8));
    }
  }
  FadeEdges(sound.samples, kEffectRate, 0.0, 0.1);
  return sound;
}

const std::vector<EffectRecipe>& EffectRecipes() {
  // Loudness, not peak, sets the level, so a short crack and a long roar
  // of the same number sound equally loud.  The explosion leads; the gun,
  // ricochets and flame repeat many times a second and sit lowest, since
  // their overlapping copies add up; the announcer (-16 LUFS) stays above
  // all but the explosion.
  static const std::vector<EffectRecipe> recipes = {
      {"ex", -14.0, &MakeExplosion},      {"g", -19.0, &MakeGrenadeLaunch},
      {"m", -20.0, &MakeGunShot},         {"m1", -21.0, &MakeLongRicochet},
      {"m2", -21.0, &MakeShortRicochet},  {"m3", -22.0, &MakeBulletImpact},
      {"flame", -20.0, &MakeFlameBurst},  {"item", -19.0, &MakePickupChime},
      {"rock", -18.0, &MakeRocketLaunch},
  };
  return recipes;
}

MonoSound MakeEffect(const std::string& name) {
  for (const auto& recipe : EffectRecipes()) {
    if (recipe.name == name) {
      MonoSound sound = recipe.make();
      LevelToLoudness(sound.samples, sound.rate, {recipe.loudness_lufs});
      return sound;
    }
  }
  throw std::invalid_argument("no effect named " + name);
}

}  // namespace vantorix::audio
