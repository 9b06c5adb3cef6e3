/*
 * Renders a module by walking its rows with WalkSong and driving four Voice states that persist
 * from row to row. For each row, StartRow applies the cell's sample, note and row-start effects.
 * Then, for each tick, Tick advances slides and vibrato on every tick after the first, and Play
 * writes that tick's frames with period and volume held fixed. The RenderedSong mixdowns sum the
 * per-channel buffers with fixed gains.
 */
#include "mod_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mod_timeline.h"

namespace vantorix::audio {
namespace {

constexpr double kPalClock = 7093789.2 / 2.0;  // Paula's sample clock divided by the period
constexpr int kEffectVibrato = 0x4;
constexpr int kEffectSampleOffset = 0x9;
constexpr int kEffectVolumeSlide = 0xA;
constexpr int kEffectVolume = 0xC;

// One channel's state: a cell without a sample or a note keeps the previous sample, period and
// volume.
struct Voice {
  const ModSample* sample = nullptr;
  double position = 0;  // in sample bytes
  bool playing = false;
  int period = 0;
  int volume = 0;
  int vibrato_speed = 0;
  int vibrato_depth = 0;
  int vibrato_phase = 0;  // 0..63, one vibrato cycle
  int effect = 0;
  int param = 0;
};

void StartRow(Voice& v, const ModCell& cell, const ModSong& song) {
  v.effect = cell.effect;
  v.param = cell.param;
  // Sample numbers beyond the song's samples are ignored. Choosing a sample resets the voice to
  // that sample's own volume, even when the cell has no note.
  if (cell.sample >= 1 && cell.sample <= static_cast<int>(song.samples.size())) {
    v.sample = &song.samples[static_cast<std::size_t>(cell.sample - 1)];
    v.volume = v.sample->volume;
  }
  if (cell.note >= 0 && v.sample != nullptr) {
    v.period = NotePeriod(cell.note);
    // A 9xx offset starts `param` × 256 bytes in, so 904 starts at byte 1024; an offset at or past
    // the end leaves the voice silent.
    v.position = cell.effect == kEffectSampleOffset ? cell.param * 256.0 : 0.0;
    v.playing = v.position < static_cast<double>(v.sample->data.size());
    v.vibrato_phase = 0;
  }
  // Cxx is applied after the sample's own volume, so it wins on the same row.
  if (cell.effect == kEffectVolume) v.volume = std::min(cell.param, 64);
  if (cell.effect == kEffectVibrato) {
    // A zero nibble keeps the previous speed or depth.
    if (cell.param >> 4) v.vibrato_speed = cell.param >> 4;
    if (cell.param & 0x0F) v.vibrato_depth = cell.param & 0x0F;
  }
}

// Effects that act on every tick after the row's first.
void Tick(Voice& v) {
  if (v.effect == kEffectVolumeSlide) {
    const int up = v.param >> 4;
    const int down = v.param & 0x0F;
    // When both nibbles are set, the up nibble wins. The slide moves one step on each tick after
    // the first, so A20 at speed 6 adds 10.
    v.volume = std::clamp(v.volume + (up ? up : -down), 0, 64);
  } else if (v.effect == kEffectVibrato) {
    v.vibrato_phase = (v.vibrato_phase + v.vibrato_speed) & 63;
  }
}

int SoundingPeriod(const Voice& v) {
  if (v.effect != kEffectVibrato) return v.period;
  const double sine = std::sin(2.0 * std::numbers::pi * v.vibrato_phase / 64.0);
  // Vibrato bends the period: depth 4 swings it by up to 8 (255 × 4 / 128, rounded). The bend
  // stops as soon as a row carries another effect, because `effect` changes.
  return v.period + static_cast<int>(std::lround(sine * 255.0 * v.vibrato_depth / 128.0));
}

// Linear interpolation between sample bytes, wrapping inside the loop.
void Play(Voice& v, std::vector<float>& out, std::size_t frames, int rate) {
  if (!v.playing || v.sample == nullptr || v.period <= 0) {
    out.insert(out.end(), frames, 0.0f);
    return;
  }
  const auto& data = v.sample->data;
  const double loop_start = static_cast<double>(v.sample->loop_start);
  const double loop_length = static_cast<double>(v.sample->loop_length);
  const double end = loop_length > 0 ? loop_start + loop_length : static_cast<double>(data.size());
  // Bytes advanced per output frame: at period 428 and 44100 frames a second, 3546894.6 / 428 /
  // 44100 gives about 0.188.
  const double step = kPalClock / SoundingPeriod(v) / rate;
  // At volume 64, a sample byte of ±128 maps to about ±1.
  const float gain = static_cast<float>(v.volume / 64.0 / 128.0);
  for (std::size_t i = 0; i < frames; ++i) {
    if (!v.playing) {
      out.push_back(0.0f);
      continue;
    }
    const auto at = static_cast<std::size_t>(v.position);
    const double frac = v.position - static_cast<double>(at);
    std::size_t next = at + 1;
    // Inside a loop, the byte after the loop's last one is its first, so interpolation crosses the
    // seam; a one-shot reads 0 past its end.
    if (loop_length > 0 && static_cast<double>(next) >= end) next = v.sample->loop_start;
    const double a = data[at];
    const double b = next < data.size() ? data[next] : 0.0;
    out.push_back(static_cast<float>((a + (b - a) * frac) * gain));
    v.position += step;
    if (v.position >= end) {
      // The overshoot is kept modulo the loop length, so a step longer than a short loop still
      // lands inside it.
      if (loop_length > 0) v.position = loop_start + std::fmod(v.position - loop_start, loop_length);
      else v.playing = false;
    }
  }
}

std::vector<float> Sum(const RenderedSong& song, std::initializer_list<int> channels, float gain) {
  // Channels all have the same length, because RenderMod writes the same frame count to each on
  // every tick.
  std::vector<float> out(song.Frames(), 0.0f);
  for (int c : channels) {
    const auto& in = song.channels[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += gain * in[i];
  }
  return out;
}

}  // namespace

std::vector<float> RenderedSong::Mono() const { return Sum(*this, {0, 1, 2, 3}, 0.25f); }
std::vector<float> RenderedSong::Left() const { return Sum(*this, {0, 3}, 0.5f); }
std::vector<float> RenderedSong::Right() const { return Sum(*this, {1, 2}, 0.5f); }

RenderedSong RenderMod(const ModSong& song, int rate) {
  RenderedSong out;
  out.rate = rate;
  std::array<Voice, kModChannels> voices{};
  // The length of one pass sizes the buffers up front, so they do not regrow during the walk.
  const auto expected = static_cast<std::size_t>(SecondsBeforeLoop(song) * rate) + 1;
  for (auto& channel : out.channels) channel.reserve(expected);
  double owed = 0;  // fractions of an output frame carried from tick to tick
  WalkSong(song, [&](const PlayedRow& r) {
    const auto& cells = song.patterns[static_cast<std::size_t>(r.pattern)].rows[static_cast<std::size_t>(r.row)];
    for (std::size_t c = 0; c < kModChannels; ++c) StartRow(voices[c], cells[c], song);
    for (int tick = 0; tick < r.speed; ++tick) {
      if (tick > 0) {
        for (Voice& v : voices) Tick(v);
      }
      // A tick lasts 2.5 / tempo seconds, and the fraction of a frame left over is carried
      // forward. At 44100 and tempo 130 a tick owes 848.08 frames: it writes 848 and keeps 0.08
      // for the next.
      owed += rate * RowSeconds(1, r.tempo);
      const auto frames = static_cast<std::size_t>(owed);
      owed -= static_cast<double>(frames);
      // Each channel gets the same frame count on every tick, which keeps the four buffers
      // aligned.
      for (std::size_t c = 0; c < kModChannels; ++c) Play(voices[c], out.channels[c], frames, rate);
    }
  });
  return out;
}

}  // namespace vantorix::audio
