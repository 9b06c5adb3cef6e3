#include "announcer_voice.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "level_control.h"

namespace vantorix::audio {

MonoSound TrimSilence(const MonoSound& sound, double threshold) {
  const auto& s = sound.samples;
  std::size_t first = 0;
  while (first < s.size() && std::abs(s[first]) < threshold) ++first;
  std::size_t last = s.size();
  while (last > first && std::abs(s[last - 1]) < threshold) --last;
  MonoSound out;
  out.rate = sound.rate;
  out.samples.assign(s.begin() + static_cast<std::ptrdiff_t>(first), s.begin() + static_cast<std::ptrdiff_t>(last));
  return out;
}

void LiftBand(std::vector<float>& samples, int rate, double centre_hz, double gain_db, double q) {
  const double a = std::pow(10.0, gain_db / 40.0);
  const double w = kTwoPi * centre_hz / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha / a;
  const double b0 = (1.0 + alpha * a) / a0, b1 = -2.0 * std::cos(w) / a0, b2 = (1.0 - alpha * a) / a0;
  const double a1 = b1, a2 = (1.0 - alpha / a) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& s : samples) {
    const double x = s;
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    s = static_cast<float>(y);
  }
}

MonoSound MakeAnnouncerLine(const MonoSound& spoken) {
  // The synthesiser speaks at the announcer's pace and pitch already:
  // slowing the recording down would also pull the consonants' hiss down
  // out of the band that carries them.
  MonoSound voice = TrimSilence(spoken, 0.01);
  NormalisePeak(voice.samples, 1.0);
  const int rate = voice.rate;

  // Grit: a little soft saturation blended with the clean voice, like a
  // stadium loudspeaker; more of it masks the consonants.
  DcBlocker dc;
  for (float& s : voice.samples) {
    const double clean = dc.Process(s, 90.0, rate);
    const double driven = std::tanh(2.5 * clean) / std::tanh(2.5);
    s = static_cast<float>(0.3 * driven + 0.7 * clean);
  }
  // Presence: the 3-6 kHz band where "s", "sh" and "t" are told apart,
  // which the game's music and explosions leave fairly free.
  LiftBand(voice.samples, rate, 4500.0, 7.0, 0.8);

  // Hall: a darkened feedback echo plus a short slap from the near wall,
  // both low enough that the next syllable is not smeared.
  const auto echo_delay = static_cast<std::size_t>(0.145 * rate);
  const auto slap_delay = static_cast<std::size_t>(0.037 * rate);
  const auto tail = static_cast<std::size_t>(0.5 * rate);
  std::vector<float> wet(voice.samples.size() + tail, 0.0f);
  std::copy(voice.samples.begin(), voice.samples.end(), wet.begin());
  std::vector<double> echo(wet.size(), 0.0);
  OnePoleLowPass darken;
  for (std::size_t i = 0; i < wet.size(); ++i) {
    const double dry = wet[i];
    const double slap = i >= slap_delay ? 0.12 * wet[i - slap_delay] : 0.0;
    const double fed = i >= echo_delay ? echo[i - echo_delay] : 0.0;
    echo[i] = darken.Process(dry + 0.3 * fed, 2500.0, rate);
    wet[i] = static_cast<float>(dry + slap + 0.18 * fed);
  }

  MonoSound out;
  out.rate = rate;
  out.samples = std::move(wet);
  out = TrimSilence(out, 0.002);
  FadeEdges(out.samples, rate, 0.002, 0.04);
  LevelToLoudness(out.samples, rate, {kAnnouncerLoudnessLufs});
  return out;
}

}  // namespace vantorix::audio
