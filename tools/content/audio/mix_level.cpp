#include "mix_level.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "loudness.h"
#include "mod_renderer.h"
#include "song_measures.h"

namespace vantorix::audio {
namespace {

constexpr int kEffectVolume = 0xC;

double Loudness(const ModSong& song) {
  const RenderedSong rendered = RenderMod(song, kMeasureRate);
  return IntegratedLoudness({rendered.Left(), rendered.Right()}, rendered.rate);
}

// Scales every volume by `gain`; false when a volume had to stop at 64.
bool Scale(ModSong& song, double gain) {
  bool exact = true;
  auto scale = [&](int volume) {
    const auto scaled = static_cast<int>(std::lround(volume * gain));
    exact = exact && scaled <= 64;
    return std::clamp(scaled, 0, 64);
  };
  for (ModSample& sample : song.samples) sample.volume = scale(sample.volume);
  for (ModPattern& pattern : song.patterns) {
    for (auto& row : pattern.rows) {
      for (ModCell& cell : row) {
        if (cell.effect == kEffectVolume) cell.param = scale(cell.param);
      }
    }
  }
  return exact;
}

}  // namespace

double MatchLoudness(ModSong& song, double target_lufs) {
  // Loudness follows gain in decibels, so one measurement sets the gain;
  // only volumes that had to stop at 64 call for a second look.
  const double before = Loudness(song);
  if (!std::isfinite(before)) return before;  // silence cannot be made louder
  const ModSong original = song;
  const double gain = std::pow(10.0, (target_lufs - before) / 20.0);
  if (Scale(song, gain)) return target_lufs;
  const double reached = Loudness(song);
  song = original;
  Scale(song, gain * std::pow(10.0, (target_lufs - reached) / 20.0));
  return Loudness(song);
}

}  // namespace vantorix::audio
