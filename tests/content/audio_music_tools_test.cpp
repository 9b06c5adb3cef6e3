// The music build's own player and meters: modules read back as written,
// the play order with its speed, tempo, breaks and jumps, the offline
// player's pitch, loops and effects, and the loudness, brightness and
// repetition meters the build's music check relies on.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "loudness.h"
#include "mix_level.h"
#include "mod_module.h"
#include "mod_reader.h"
#include "mod_renderer.h"
#include "mod_timeline.h"
#include "music_checks.h"
#include "random_source.h"

namespace vantorix::audio {
namespace {

// kC2 and kC3 are note numbers twelve apart; the renderer tests expect kC2 to sound an octave
// below kC3, at period 428 against 214.
constexpr int kC2 = 12;
constexpr int kC3 = 24;

// A looped 32-byte square cycle: one cycle per 32 samples, so its pitch
// is the written note's.
ModSample SquareCycle(int volume = 64) {
  // Sixteen bytes of +64 then sixteen of -64. A full-volume channel playing it peaks at 64/128 =
  // 0.5, which is the 0.5 the renderer tests expect. loop_length 32 makes the whole cycle repeat.
  ModSample s;
  s.name = "square";
  for (int i = 0; i < 32; ++i) s.data.push_back(static_cast<std::int8_t>(i < 16 ? 64 : -64));
  s.volume = volume;
  s.loop_length = 32;
  return s;
}

// A song with one empty pattern played once. Tests that need more resize patterns or rewrite order
// afterwards.
ModSong OnePatternSong(std::vector<ModSample> samples) {
  ModSong song;
  song.title = "fixture";
  song.samples = std::move(samples);
  song.patterns.resize(1);
  song.order = {0};
  return song;
}

// The fields are set in the order note, sample, effect, param. Tests write note -1 with sample 0
// for a cell that only carries an effect.
ModCell Note(int note, int sample, int effect = 0, int param = 0) { return {note, sample, effect, param}; }

// Rising zero crossings per second over [from, to).
double Frequency(const std::vector<float>& signal, int rate, std::size_t from, std::size_t to) {
  // A sample counts as a crossing when its predecessor is at or below zero and it is positive, so
  // a square wave gives one per cycle. For example, 100 crossings over 44100 samples at 44100 Hz
  // give 100 Hz.
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += signal[i - 1] <= 0 && signal[i] > 0;
  return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

// This is the largest absolute sample in [from, to), or 0 for an empty range. Tests compare it to
// exactly 0.0 to prove silence.
double PeakBetween(const std::vector<float>& signal, std::size_t from, std::size_t to) {
  double peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<double>(signal[i])));
  return peak;
}

// ---- Play order ---------------------------------------------------------------

TEST(ModTimeline, SecondsBeforeLoopFollowSpeedTempoBreaksAndJumps) {
  // Each case gives an order, the effects written into it and the seconds SecondsBeforeLoop must
  // report.
  struct Case {
    const char* what;
    std::vector<int> order;
    // (pattern, row, effect, param) commands written on channel 0
    std::vector<std::array<int, 4>> commands;
    double seconds;
  };
  // Six ticks a row, and each tick lasts 2.5/125 = 0.02 s, so one row is 0.12 s.
  const double row = 6 * 2.5 / 125;  // default speed and tempo
  // The expected seconds are traced row by row. A speed change at row 32 gives 32 rows at 0.12 s
  // plus 32 rows at 0.24 s, 11.52 s in all. D32 on row 0 plays that row, then rows 32..63 of the
  // next pattern, 33 rows. B00 on pattern 1 row 7 returns to the start after 64 + 8 rows. F00 on
  // row 9 stops before that row plays.
  const std::vector<Case> cases = {
      {"two patterns at the default pace", {0, 1}, {}, 128 * row},
      {"one pattern played twice", {0, 0}, {}, 128 * row},
      {"speed 3 halves every row", {0}, {{0, 0, 0xF, 3}}, 64 * row / 2},
      {"tempo 250 halves every row", {0}, {{0, 0, 0xF, 250}}, 64 * row / 2},
      {"speed change half-way", {0}, {{0, 32, 0xF, 12}}, 32 * row + 32 * row * 2},
      {"break to the next pattern after row 15", {0, 1}, {{0, 15, 0xD, 0}}, 16 * row + 64 * row},
      {"break into row 32 of the next (decimal 0x32)", {0, 1}, {{0, 0, 0xD, 0x32}}, 1 * row + 32 * row},
      {"jump back to the start loops there", {0, 1}, {{1, 7, 0xB, 0}}, 64 * row + 8 * row},
      {"F00 ends the song", {0, 1}, {{0, 9, 0xF, 0}}, 9 * row},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModSong song = OnePatternSong({SquareCycle()});
    // Two patterns always exist, so orders naming pattern 1 are valid even when the case writes no
    // command there.
    song.patterns.resize(2);
    song.order = c.order;
    for (const auto& [pattern, r, effect, param] : c.commands) {
      // Note -1 and sample 0 leave only the effect to act on channel 0.
      song.patterns[static_cast<std::size_t>(pattern)].rows[static_cast<std::size_t>(r)][0] = {-1, 0, effect, param};
    }
    // The 1e-9 tolerance means the time must be computed from the pattern data exactly, not
    // measured from a render.
    EXPECT_NEAR(SecondsBeforeLoop(song), c.seconds, 1e-9);
  }
}

// ---- Reading modules back -----------------------------------------------------

TEST(ModReader, ReadsBackWhatEncodeWrote) {
  // Sample 1 is a looped square at volume 40 and sample 2 a six-byte one-shot, so both loop
  // settings and volumes are checked.
  ModSong song = OnePatternSong({SquareCycle(40)});
  ModSample one_shot;
  one_shot.name = "hit";
  one_shot.data = {0, 0, 90, -90, 45, -45};
  one_shot.volume = 33;
  song.samples.push_back(one_shot);
  song.patterns.resize(2);
  song.patterns[0].rows[0][0] = Note(kC3, 1, 0xF, 5);
  // Cells spread over several rows, channels and both patterns, each with a different effect, show
  // that positions and fields survive encoding.
  song.patterns[0].rows[17][3] = Note(35, 2, 0xC, 20);
  song.patterns[1].rows[63][2] = Note(0, 1, 0x4, 0x34);
  // The order starts with pattern 1 and repeats it, so the decoder must keep the order as written
  // and not sort or deduplicate it.
  song.order = {1, 0, 1};
  song.restart = 1;

  // This is a full encode/decode round trip. Sample names are not compared afterwards.
  const ModSong back = DecodeMod(EncodeMod(song));
  EXPECT_EQ(back.title, song.title);
  EXPECT_EQ(back.order, song.order);
  EXPECT_EQ(back.restart, song.restart);
  ASSERT_EQ(back.samples.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) {
    EXPECT_EQ(back.samples[s].data, song.samples[s].data);
    EXPECT_EQ(back.samples[s].volume, song.samples[s].volume);
    EXPECT_EQ(back.samples[s].loop_start, song.samples[s].loop_start);
    EXPECT_EQ(back.samples[s].loop_length, song.samples[s].loop_length);
  }
  ASSERT_EQ(back.patterns.size(), 2u);
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t r = 0; r < kModRows; ++r) {
      for (std::size_t c = 0; c < kModChannels; ++c) {
        const ModCell& a = song.patterns[p].rows[r][c];
        const ModCell& b = back.patterns[p].rows[r][c];
        // All four fields go into one expectation so a mismatch reports its pattern, row and
        // channel.
        EXPECT_TRUE(a.note == b.note && a.sample == b.sample && a.effect == b.effect && a.param == b.param)
            << "pattern " << p << " row " << r << " channel " << c;
      }
    }
  }
}

TEST(ModReader, RefusesWhatIsNotAModule) {
  // 500 zero bytes must be refused with invalid_argument rather than read as an empty song.
  EXPECT_THROW(DecodeMod(std::vector<std::uint8_t>(500, 0)), std::invalid_argument);
  auto bytes = EncodeMod(OnePatternSong({SquareCycle()}));
  bytes.resize(bytes.size() - 10);  // cut into the sample data
  // A file shorter than its header promises must throw, not return a shortened sample.
  EXPECT_THROW(DecodeMod(bytes), std::invalid_argument);
}

// ---- Offline player -------------------------------------------------------------

TEST(ModRenderer, PlaysNotesAtTheirAmigaPitchAndLastsTheSongsLength) {
  constexpr int kRate = 44100;
  ModSong song = OnePatternSong({SquareCycle()});
  // Only channel 1 gets notes, so channel 0 can be checked for silence.
  song.patterns[0].rows[0][1] = Note(kC3, 1);
  // Row 32 is the middle of the 64-row pattern, so Frames()/2 separates the two notes.
  song.patterns[0].rows[32][1] = Note(kC2, 1);
  const RenderedSong out = RenderMod(song, kRate);
  // The rendered length must match the timeline to within one frame.
  EXPECT_NEAR(static_cast<double>(out.Frames()), SecondsBeforeLoop(song) * kRate, 1.0);
  // C-3 is period 214: 3546894.6 / 214 samples a second, 32 to a cycle.
  const double c3 = 3546894.6 / 214.0 / 32.0;
  const std::size_t half = out.Frames() / 2;
  EXPECT_NEAR(Frequency(out.channels[1], kRate, 0, half), c3, c3 * 0.01);
  EXPECT_NEAR(Frequency(out.channels[1], kRate, half, out.Frames()), c3 / 2, c3 * 0.01);
  EXPECT_EQ(PeakBetween(out.channels[0], 0, out.Frames()), 0.0) << "a channel without notes stays silent";
}

TEST(ModRenderer, OneShotsStopAtTheirEndAndLoopsKeepSounding) {
  constexpr int kRate = 22050;
  ModSample hit;
  // Four hundred bytes of 64 with the first two zeroed and no loop length set. The peak inside it
  // is 64/128 = 0.5.
  hit.data.assign(400, 64);
  hit.data[0] = hit.data[1] = 0;
  ModSong song = OnePatternSong({hit, SquareCycle()});
  song.patterns[0].rows[0][0] = Note(kC3, 1);
  song.patterns[0].rows[0][1] = Note(kC3, 2);
  const RenderedSong out = RenderMod(song, kRate);
  // 400 bytes at C-3's 16574 bytes a second last about 24 ms.
  const auto end = static_cast<std::size_t>(400.0 / (3546894.6 / 214.0) * kRate);
  // A 10-frame margin each side keeps the zeroed start and the edge of the sample out of the
  // window.
  EXPECT_NEAR(PeakBetween(out.channels[0], 10, end - 10), 0.5, 0.01);
  EXPECT_EQ(PeakBetween(out.channels[0], end + 10, out.Frames()), 0.0);
  // The looped square must still sound at full level in the song's last 1000 frames.
  EXPECT_NEAR(PeakBetween(out.channels[1], out.Frames() - 1000, out.Frames()), 0.5, 0.01);
}

TEST(ModRenderer, VolumeCommandsSlidesAndSampleOffsets) {
  constexpr int kRate = 22050;
  ModSample ramp;  // silent for its first 256 bytes, loud after
  ramp.data.assign(1024, 100);
  std::fill(ramp.data.begin(), ramp.data.begin() + 256, 0);
  ModSong song = OnePatternSong({SquareCycle(), ramp});
  // The square's volume of 64 set to 32 halves its 0.5 peak to 0.25.
  song.patterns[0].rows[0][0] = Note(kC3, 1, 0xC, 32);   // half volume
  song.patterns[0].rows[0][1] = Note(kC3, 1, 0xA, 0x02);  // slides down 2 a tick
  song.patterns[0].rows[0][2] = Note(kC3, 2, 0x9, 0x01);  // starts 256 bytes in
  song.patterns[0].rows[0][3] = Note(kC3, 2);
  const RenderedSong out = RenderMod(song, kRate);
  // 22050 × 0.02 = 441 frames to a tick.
  const auto tick = static_cast<std::size_t>(kRate * 2.5 / 125);
  EXPECT_NEAR(PeakBetween(out.channels[0], 0, tick), 0.25, 0.01);
  // The window ends one frame early so it stays inside tick 0, before any slide.
  EXPECT_NEAR(PeakBetween(out.channels[1], 0, tick - 1), 0.5, 0.01);
  // Ticks 1..5 take the volume from 64 to 54.
  EXPECT_NEAR(PeakBetween(out.channels[1], 5 * tick + 5, 6 * tick - 5), 0.5 * 54 / 64, 0.01);
  // With the offset, frame 2 already reads the loud part: 100/128 is about 0.78.
  EXPECT_NEAR(std::abs(out.channels[2][2]), 100.0 / 128, 0.01) << "the offset skips the silent start";
  // Frame 2 of the ramp without an offset still falls in its zeroed start.
  EXPECT_EQ(out.channels[3][2], 0.0f) << "without an offset the sample starts at its beginning";
}

TEST(ModRenderer, VibratoBendsThePitchAroundTheNote) {
  constexpr int kRate = 44100;
  ModSong song = OnePatternSong({SquareCycle()});
  // Only row 0 starts C-2. Rows 1..15 repeat the vibrato without a note, so it keeps bending the
  // same note.
  for (int row = 0; row < 16; ++row) song.patterns[0].rows[static_cast<std::size_t>(row)][0] = Note(row == 0 ? kC2 : -1, row == 0 ? 1 : 0, 0x4, 0x4F);
  // Row 16 sets volume 0; the measurements stop before it.
  song.patterns[0].rows[16][0] = Note(-1, 0, 0xC, 0);
  const RenderedSong out = RenderMod(song, kRate);
  const auto tick = static_cast<std::size_t>(kRate * 2.5 / 125);
  double lowest = 1e9;
  double highest = 0;
  // Windows two ticks long (1764 frames) step over the first 16 rows of 6 ticks each. Each gives
  // one local frequency.
  for (std::size_t t = 0; t + 2 * tick <= 16 * 6 * tick; t += 2 * tick) {
    const double f = Frequency(out.channels[0], kRate, t, t + 2 * tick);
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
  }
  // Period 428 gives about 259 Hz.
  const double c2 = 3546894.6 / 428.0 / 32.0;
  // The pitch must swing at least 3% below and 3% above C-2.
  EXPECT_LT(lowest, c2 * 0.97);
  EXPECT_GT(highest, c2 * 1.03);
  // Over all 16 rows the average must stay within 2% of C-2, so the bend stays centred on the
  // note.
  EXPECT_NEAR(Frequency(out.channels[0], kRate, 0, 16 * 6 * tick), c2, c2 * 0.02);
}

// ---- Meters -----------------------------------------------------------------------

std::vector<float> Sine(double hz, double amplitude, double seconds, int rate) {
  // The length is seconds × rate samples, starting at phase zero.
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  }
  return out;
}

TEST(SongLoudness, StereoRendersReadAsTheirReferenceTones) {
  struct Case {
    const char* what;
    int rate;
    std::vector<std::vector<float>> channels;
    double lufs;
  };
  const std::vector<float> silence(10 * 48000, 0.0f);
  // 997 Hz at full scale, the usual reference tone, ten seconds long.
  const auto full = Sine(997, 1.0, 10, 48000);
  std::vector<float> tone_then_silence = full;
  tone_then_silence.insert(tone_then_silence.end(), silence.begin(), silence.end());
  std::vector<float> tone_then_whisper = full;
  const auto whisper = Sine(997, 0.03, 10, 48000);  // 30 dB down: under the relative gate
  tone_then_whisper.insert(tone_then_whisper.end(), whisper.begin(), whisper.end());
  // One full-scale channel of two reads -3.01 LUFS. Doubling it onto both channels adds 3 dB,
  // giving 0. An amplitude of 0.1 is 20 dB lower. The 22050 Hz case checks that the weighting
  // adapts to the rate. Without gating, ten seconds of silence would halve the mean energy and
  // read about -6 instead of -3.01.
  const std::vector<Case> cases = {
      {"full-scale 1 kHz on one channel of two", 48000, {full, silence}, -3.01},
      {"the same on both channels", 48000, {full, full}, 0.0},
      {"20 dB down", 48000, {Sine(997, 0.1, 10, 48000), silence}, -23.01},
      {"at the music's 22050 Hz", 22050, {Sine(997, 1.0, 10, 22050), std::vector<float>(10 * 22050, 0.0f)}, -3.01},
      {"silence after the tone is gated out", 48000, {tone_then_silence}, -3.01},
      {"a whisper after the tone is gated out", 48000, {tone_then_whisper}, -3.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(IntegratedLoudness(c.channels, c.rate), c.lufs, 0.1);
  }
  // Pure silence passes no gate, so the result must not be a finite number.
  EXPECT_TRUE(std::isinf(IntegratedLoudness({silence}, 48000)));
  // The weighting hears little of deep rumble.
  EXPECT_LT(IntegratedLoudness({Sine(25, 1.0, 10, 48000)}, 48000), -3.01 - 6.0);
}

TEST(MusicChecks, EnergyShareAboveACutoff) {
  constexpr int kRate = 22050;
  // The two tones have equal amplitude and lie on opposite sides of the 2000 Hz cutoff. Their sum
  // should therefore split its energy about half and half.
  const auto low = Sine(500, 0.5, 4, kRate);
  const auto high = Sine(5000, 0.5, 4, kRate);
  std::vector<float> both(low.size());
  for (std::size_t i = 0; i < both.size(); ++i) both[i] = low[i] + high[i];
  EXPECT_LT(EnergyShareAbove(low, kRate, 2000), 0.01);
  EXPECT_GT(EnergyShareAbove(high, kRate, 2000), 0.99);
  EXPECT_NEAR(EnergyShareAbove(both, kRate, 2000), 0.5, 0.02);
}

// Noise whose colour and level change every 100 ms at random: music-like
// in that no stretch of it resembles another unless it was copied.
std::vector<float> Bursts(std::uint64_t seed, double seconds, int rate) {
  RandomSource rng(seed);
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  // A burst is rate/10 samples, which is 2205 at 22050 Hz.
  const auto burst = static_cast<std::size_t>(rate / 10);
  double level = 0;
  double smooth = 0;
  double colour = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i % burst == 0) {
      // Each burst draws a new level (0.05 plus half a Unit draw) and a new colour.
      level = 0.05 + 0.5 * rng.Unit();
      colour = rng.Unit();
    }
    // colour is the smoothing factor of a one-pole filter on the signed noise. Larger values
    // follow the noise more closely and sound brighter; smaller ones smooth it more.
    smooth += colour * (rng.Signed() - smooth);
    out[i] = static_cast<float>(level * smooth);
  }
  return out;
}

TEST(MusicChecks, NearCopyShareFindsRepeatsWhereverTheyStart) {
  constexpr int kRate = 22050;
  // Different seeds give unrelated material, 12 s each, so each join here is 24 s.
  const auto a = Bursts(1, 12, kRate);
  const auto b = Bursts(2, 12, kRate);
  // The first argument is taken by value, so joining never alters a or b.
  auto join = [](std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  // Of the 21 windows of 24 s, the 18 that lie inside one half have a copy
  // in the other; the three across the middle have none.
  EXPECT_LT(NearCopyShare(join(a, b), kRate), 0.05) << "nothing repeats";
  // 18 of 21 windows is about 0.86, safely above 0.75.
  EXPECT_GT(NearCopyShare(join(a, a), kRate), 0.75) << "the second half copies the first";
  // A copy that starts 300 ms off the one-second grid is still a copy.
  const std::vector<float> gap(static_cast<std::size_t>(0.3 * kRate), 0.0f);
  // The 0.3 s gap shifts the second copy off the one-second grid, so matching must search offsets.
  EXPECT_GT(NearCopyShare(join(join(a, gap), a), kRate), 0.75);
  // A B A: the 18 windows inside the two A parts out of 33.
  const double outer = NearCopyShare(join(join(a, b), a), kRate);
  EXPECT_GT(outer, 0.45);
  EXPECT_LT(outer, 0.65);
}

TEST(MixLevel, MatchLoudnessBringsASongToTheTarget) {
  ModSong song = OnePatternSong({SquareCycle(30)});
  // A note every 8 rows rises one step from kC2, and its volume command grows from 20 at row 0 to
  // 48 at row 56. This gives the meter varied levels to average.
  for (int row = 0; row < kModRows; row += 8) {
    song.patterns[0].rows[static_cast<std::size_t>(row)][0] = Note(kC2 + row / 8, 1, 0xC, 20 + row / 2);
  }
  for (double target : {-30.0, -18.0}) {
    SCOPED_TRACE(target);
    // Each target starts from an unchanged copy of the song.
    ModSong matched = song;
    MatchLoudness(matched, target);
    const RenderedSong out = RenderMod(matched, 22050);
    // Loudness is measured on the stereo render at its own rate and must land within 0.3 LU of the
    // target.
    EXPECT_NEAR(IntegratedLoudness({out.Left(), out.Right()}, out.rate), target, 0.3);
  }
}

}  // namespace
}  // namespace vantorix::audio
