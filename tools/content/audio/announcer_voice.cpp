#include "announcer_voice.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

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

MonoSound ChangeSpeed(const MonoSound& sound, double factor) {
  MonoSound out;
  out.rate = sound.rate;
  const auto& in = sound.samples;
  if (in.size() < 4) return sound;
  const auto length = static_cast<std::size_t>(static_cast<double>(in.size() - 3) / factor);
  out.samples.resize(length);
  auto at = [&in](std::ptrdiff_t i) {
    return static_cast<double>(in[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(in.size()) - 1))]);
  };
  for (std::size_t i = 0; i < length; ++i) {
    // Cubic (Catmull-Rom) interpolation keeps the voice free of the
    // metallic edge linear interpolation would add.
    const double pos = static_cast<double>(i) * factor;
    const auto k = static_cast<std::ptrdiff_t>(pos);
    const double f = pos - static_cast<double>(k);
    const double p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const double v = p1 + 0.5 * f * (p2 - p0 + f * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + f * (3.0 * (p1 - p2) + p3 - p0)));
    out.samples[i] = static_cast<float>(v);
  }
  return out;
}

MonoSound MakeAnnouncerLine(const MonoSound& spoken) {
  MonoSound voice = ChangeSpeed(TrimSilence(spoken, 0.01), 0.88);
  NormalisePeak(voice.samples, 1.0);
  const int rate = voice.rate;

  // Grit: soft saturation blended with the clean voice, like a stadium
  // loudspeaker pushed a little too hard.
  DcBlocker dc;
  for (float& s : voice.samples) {
    const double clean = dc.Process(s, 70.0, rate);
    const double driven = std::tanh(3.0 * clean) / std::tanh(3.0);
    s = static_cast<float>(0.55 * driven + 0.45 * clean);
  }

  // Hall: a darkened feedback echo plus a short slap from the near wall.
  const auto echo_delay = static_cast<std::size_t>(0.145 * rate);
  const auto slap_delay = static_cast<std::size_t>(0.037 * rate);
  const auto tail = static_cast<std::size_t>(0.7 * rate);
  std::vector<float> wet(voice.samples.size() + tail, 0.0f);
  std::copy(voice.samples.begin(), voice.samples.end(), wet.begin());
  std::vector<double> echo(wet.size(), 0.0);
  OnePoleLowPass darken;
  for (std::size_t i = 0; i < wet.size(); ++i) {
    const double dry = wet[i];
    const double slap = i >= slap_delay ? 0.22 * wet[i - slap_delay] : 0.0;
    const double fed = i >= echo_delay ? echo[i - echo_delay] : 0.0;
    echo[i] = darken.Process(dry + 0.38 * fed, 3200.0, rate);
    wet[i] = static_cast<float>(dry + slap + 0.3 * fed);
  }

  MonoSound out;
  out.rate = rate;
  out.samples = std::move(wet);
  out = TrimSilence(out, 0.002);
  FadeEdges(out.samples, rate, 0.002, 0.04);
  NormalisePeak(out.samples, DecibelsToLinear(kAnnouncerPeakDb));
  return out;
}

}  // namespace vantorix::audio
