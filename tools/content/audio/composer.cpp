#include "composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "drum_part.h"
#include "instrument_bank.h"
#include "mix_level.h"
#include "pattern_writer.h"
#include "random_source.h"

namespace vantorix::audio {
namespace {

// ---- Bass --------------------------------------------------------------------

struct BassHit {
  int step;
  int interval;  // semitones above the chord root
  int length;
};

std::vector<BassHit> BassBar(BassStyle style, int take) {
  switch (style) {
    case BassStyle::kNone: return {};
    case BassStyle::kWhole:
      if (take > 0) return {{0, 0, 6}, {6, 0, 2}, {8, 7, 6}, {14, 12, 2}};
      return {{0, 0, 14}};
    case BassStyle::kEighths:
      if (take > 0) return {{0, 0, 2}, {2, 12, 2}, {4, 0, 2}, {6, 12, 2}, {8, 0, 2}, {10, 12, 2}, {12, 7, 2}, {14, 12, 2}};
      return {{0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {6, 0, 2}, {8, 0, 2}, {10, 0, 2}, {12, 0, 2}, {14, 12, 2}};
    case BassStyle::kSyncopated:
      if (take > 0) return {{0, 0, 2}, {3, 12, 3}, {6, 0, 2}, {8, 7, 3}, {11, 0, 3}, {14, 10, 2}};
      return {{0, 0, 3}, {3, 0, 3}, {6, 12, 2}, {8, 0, 2}, {10, 7, 2}, {12, 0, 2}, {14, 12, 2}};
    case BassStyle::kGallop:
      return {{0, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 2}, {6, 0, 1}, {7, 0, 1},
              {8, 0, 2}, {10, 0, 1}, {11, 0, 1}, {12, 7, 2}, {14, 12, 2}};
    case BassStyle::kWalking:
      return {{0, 0, 4}, {4, take > 0 ? 3 : 7, 4}, {8, take > 0 ? 7 : 12, 4}, {12, take > 0 ? 10 : 7, 4}};
  }
  return {};
}

void WriteBass(PatternWriter& out, const SectionPlan& section, int take, const Scale& scale) {
  if (section.bass == BassStyle::kNone) return;
  for (int bar = 0; bar < 4; ++bar) {
    const int root = scale.PitchClass(section.chords[static_cast<std::size_t>(bar)]);
    for (const BassHit& hit : BassBar(section.bass, take)) {
      out.Note(kBassPart, bar * kStepsPerBar + hit.step, root + hit.interval, kBass, hit.length);
    }
    // Later takes lean into the next chord from a step above its root.
    if (take > 0 && bar < 3) {
      const int next = scale.PitchClass(section.chords[static_cast<std::size_t>(bar) + 1]);
      out.Note(kBassPart, bar * kStepsPerBar + 15, next + (take % 2 ? 1 : 2), kBass, 1);
    }
  }
}

// ---- Chords ------------------------------------------------------------------

void WriteChords(PatternWriter& out, const SectionPlan& section, int take, const Scale& scale, RandomSource& rng) {
  if (section.harmony == ChordStyle::kNone) return;
  for (int bar = 0; bar < 4; ++bar) {
    const int degree = section.chords[static_cast<std::size_t>(bar)];
    const int root = scale.PitchClass(degree);
    // Voiced around the middle of the range so chord changes move little.
    // A later take lifts the voicing an octave for a brighter, wider lift.
    const int note = (root < 7 ? root + 12 : root) + (take >= 2 ? 12 : 0);
    const int pad = scale.ChordIsMinor(degree) ? kPadMinor : kPadMajor;
    const int first = bar * kStepsPerBar;
    switch (section.harmony) {
      case ChordStyle::kPad:
        out.Note(kChordPart, first, note, pad, 0);
        if (take % 2 == 1) {
          // Re-struck on the "and" of beat two, past the swell: a push.
          out.Note(kChordPart, first + 6, note, pad, 0, 40);
          out.Effect(kChordPart, first + 6, kEffectSampleOffset, 4);
        }
        break;
      case ChordStyle::kStabs: {
        const int extra = rng.Chance(0.5) ? 14 : 13;
        static const std::array<int, 5> kPlain = {0, 3, 6, 10, 0};
        static const std::array<int, 5> kOffbeat = {2, 4, 7, 10, 0};
        auto steps = take % 2 ? kOffbeat : kPlain;
        steps[4] = extra;
        for (int step : steps) {
          out.Note(kChordPart, first + step, note, pad, 2);
          // Skip the pad's swell so a stab starts hard.
          out.Effect(kChordPart, first + step, kEffectSampleOffset, 4);
        }
        break;
      }
      case ChordStyle::kPulse:
        for (int step = take % 2; step < kStepsPerBar; step += 2) {
          out.Note(kChordPart, first + step, note, pad, 1, step % 4 == 0 ? 46 : 34);
        }
        break;
      case ChordStyle::kNone:
        break;
    }
  }
}

// ---- Melody ------------------------------------------------------------------

struct MelodyNote {
  int step;  // 0..63 within the pattern
  int degree;
  int length;
  int voice = kLead;
};

constexpr int kLeadLow = 7;    // lowest degree the lead sings
constexpr int kLeadHigh = 17;  // highest

int NearestChordTone(int degree, int chord, RandomSource& rng) {
  int best = chord;
  int best_distance = 1000;
  for (int octave = -1; octave <= 3; ++octave) {
    for (int tone : {0, 2, 4}) {
      const int candidate = chord + tone + 7 * octave;
      if (candidate < kLeadLow || candidate > kLeadHigh) continue;
      const int distance = std::abs(candidate - degree) * 2 + (rng.Chance(0.3) ? 1 : 0);
      if (distance < best_distance) {
        best_distance = distance;
        best = candidate;
      }
    }
  }
  return best;
}

bool IsChordTone(int degree, int chord) {
  const int diff = ((degree - chord) % 7 + 7) % 7;
  return diff == 0 || diff == 2 || diff == 4;
}

int KeepInRange(int degree) {
  while (degree > kLeadHigh) degree -= 2;
  while (degree < kLeadLow) degree += 2;
  return degree;
}

// Onsets of a rhythm line: 'x' starts a note, '-' holds it, '.' rests.
std::vector<std::pair<int, int>> Onsets(const std::string& rhythm) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < static_cast<int>(rhythm.size()); ++i) {
    if (rhythm[static_cast<std::size_t>(i)] != 'x') continue;
    int length = 1;
    while (i + length < static_cast<int>(rhythm.size()) && rhythm[static_cast<std::size_t>(i + length)] == '-') ++length;
    out.emplace_back(i, length);
  }
  return out;
}

std::vector<MelodyNote> ComposeMelody(const SectionPlan& section, bool hook, RandomSource& tune, RandomSource& ending) {
  static const char* kVerseRhythms[] = {"x-x-x---x---x-x-", "x---x-x-x-----x-", "x--x--x-x-------",
                                        "x-x-x-x-x---x---"};
  static const char* kHookRhythms[] = {"x-xx-x-xx-x-x---", "x--x--x-x-x-x-x-", "x-x-x--xx-x-x---",
                                       "xx-x-x-xx-x-x-x-"};
  static const char* kCadences[] = {"x-x-x-------....", "x---x-------....", "x-x---x-------..",
                                    "x-----x-x-------"};
  const auto& pool = hook ? kHookRhythms : kVerseRhythms;
  const std::string first_rhythm = pool[tune.Below(4)];
  const std::string second_rhythm = pool[tune.Below(4)];
  const std::string cadence = kCadences[(section.fill ? ending : tune).Below(4)];

  std::vector<MelodyNote> notes;
  int current = hook ? 13 : 10;
  // Bars 1 and 2: the motif, climbing then falling back.
  for (int bar = 0; bar < 2; ++bar) {
    const int chord = section.chords[static_cast<std::size_t>(bar)];
    for (auto [step, length] : Onsets(bar == 0 ? first_rhythm : second_rhythm)) {
      if (step % 8 == 0) {
        // Strong beats land on the chord, a step ahead in the phrase's direction.
        current = NearestChordTone(current + (bar == 0 ? 1 : -1), chord, tune);
      } else {
        // The motif climbs in its first bar and falls back in its second;
        // a hook leaps further than a verse line.
        static const int kRising[] = {1, 1, 2, -1, 1, 2};
        static const int kRisingHook[] = {1, 2, 3, -1, 2, 1};
        int move = (hook ? kRisingHook : kRising)[tune.Below(6)];
        if (bar == 1) move = -move;
        current = KeepInRange(current + move);
      }
      notes.push_back({bar * kStepsPerBar + step, current, length});
    }
  }
  // Bar 3: the motif again, moved to follow the chord.
  {
    const int shift = std::clamp(section.chords[2] - section.chords[0], -3, 3);
    const std::size_t motif_notes = Onsets(first_rhythm).size();
    for (std::size_t i = 0; i < motif_notes; ++i) {
      MelodyNote n = notes[i];
      n.step += 2 * kStepsPerBar;
      n.degree = KeepInRange(n.degree + shift);
      if (n.step % 8 == 0 && !IsChordTone(n.degree, section.chords[2])) {
        n.degree = NearestChordTone(n.degree, section.chords[2], tune);
      }
      notes.push_back(n);
      current = n.degree;
    }
  }
  // Bar 4: the cadence, walking to the chord's root (or its third on a
  // section that leads on, so the ear expects more).
  {
    const int chord = section.chords[3];
    const auto onsets = Onsets(cadence);
    int target = NearestChordTone(current, chord, tune);
    const int wanted_tone = section.fill ? 2 : 0;
    for (int octave = -1; octave <= 3; ++octave) {
      const int candidate = chord + wanted_tone + 7 * octave;
      if (candidate >= kLeadLow && candidate <= kLeadHigh && std::abs(candidate - current) <= 4) target = candidate;
    }
    for (std::size_t i = 0; i < onsets.size(); ++i) {
      const int remaining = static_cast<int>(onsets.size() - 1 - i);
      int degree = target;
      if (remaining > 0) degree = KeepInRange(target + (current > target ? remaining : -remaining));
      notes.push_back({3 * kStepsPerBar + onsets[i].first, degree, onsets[i].second});
    }
  }
  return notes;
}

void WriteMelody(PatternWriter& out, const std::vector<MelodyNote>& notes, const Scale& scale) {
  for (const MelodyNote& n : notes) {
    out.Note(kLeadPart, n.step, scale.Note(n.degree), n.voice, n.length);
    // Long notes get a singer's vibrato once they have settled.
    if (n.length >= 6) {
      for (int r = n.step + 3; r < n.step + n.length; ++r) out.Effect(kLeadPart, r, kEffectVibrato, 0x34);
    }
  }
}

// The second half of the tune becomes a reply: the opening motif turned
// upside down, sung by the answering lead and brought home to the last
// chord's root.
std::vector<MelodyNote> Answered(const std::vector<MelodyNote>& notes, const SectionPlan& section, RandomSource& rng) {
  std::vector<MelodyNote> out;
  for (const MelodyNote& n : notes) {
    if (n.step < 2 * kStepsPerBar) out.push_back(n);
  }
  if (out.empty()) return notes;
  const int pivot = out.front().degree;
  const std::size_t call_notes = out.size();
  for (std::size_t i = 0; i < call_notes; ++i) {
    MelodyNote reply = out[i];
    reply.step += 2 * kStepsPerBar;
    reply.degree = KeepInRange(2 * pivot - reply.degree - 2);
    reply.voice = kAnswerLead;
    const int chord = section.chords[static_cast<std::size_t>(reply.step / kStepsPerBar)];
    if (reply.step % 8 == 0) reply.degree = NearestChordTone(reply.degree, chord, rng);
    out.push_back(reply);
  }
  MelodyNote& last = out.back();
  last.degree = NearestChordTone(last.degree, section.chords[3], rng);
  return out;
}

// Passing notes split the longer notes, and the two leads trade halves.
std::vector<MelodyNote> Ornamented(const std::vector<MelodyNote>& notes, RandomSource& rng) {
  std::vector<MelodyNote> out;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    MelodyNote n = notes[i];
    n.voice = n.step < 2 * kStepsPerBar ? kAnswerLead : kLead;
    if (n.length >= 4 && i + 1 < notes.size()) {
      const int half = n.length / 2;
      const int toward = notes[i + 1].degree > n.degree ? 1 : -1;
      out.push_back({n.step, n.degree, half, n.voice});
      out.push_back({n.step + half, KeepInRange(n.degree + toward * (rng.Chance(0.5) ? 1 : 2)), n.length - half, n.voice});
    } else {
      out.push_back(n);
    }
  }
  return out;
}

void WriteLongLine(PatternWriter& out, const SectionPlan& section, const Scale& scale, RandomSource& rng) {
  int current = 11;
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = section.chords[static_cast<std::size_t>(bar)];
    current = NearestChordTone(current + (rng.Chance(0.5) ? 1 : -1), chord, rng);
    const bool split = rng.Chance(0.4);
    const int first = bar * kStepsPerBar;
    std::vector<MelodyNote> notes = {{first, current, split ? 10 : 15, kAnswerLead}};
    if (split) notes.push_back({first + 10, NearestChordTone(current + 2, chord, rng), 5, kAnswerLead});
    WriteMelody(out, notes, scale);
  }
}

void WriteArpeggio(PatternWriter& out, const SectionPlan& section, int take, const Scale& scale) {
  static const int kShapes[][8] = {{0, 2, 4, 7, 9, 7, 4, 2}, {0, 4, 2, 7, 4, 9, 7, 11}, {7, 4, 2, 0, 2, 4, 7, 9}};
  const int* shape = kShapes[take % 3];
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = section.chords[static_cast<std::size_t>(bar)];
    const int base = chord < 4 ? chord + 7 : chord;
    for (int i = 0; i < 8; ++i) {
      out.Note(kLeadPart, bar * kStepsPerBar + 2 * i, scale.Note(base + shape[i]), kPluck, 0, i == 0 ? 48 : 36);
    }
  }
}

void WriteLead(PatternWriter& out, const SectionPlan& section, int take, const SongPlan& plan, const Scale& scale) {
  // The tune's own generators do not depend on the take, so every take
  // keeps the same motif; only how it is answered or decorated changes.
  RandomSource tune(plan.seed * 1000 + static_cast<std::uint64_t>(section.melody_id));
  RandomSource ending(plan.seed * 1000 + 500 + static_cast<std::uint64_t>(section.melody_id));
  RandomSource variation(plan.seed * 1000 + 700 + static_cast<std::uint64_t>(section.melody_id * 10 + take));
  switch (section.lead) {
    case LeadStyle::kNone: break;
    case LeadStyle::kMelody:
    case LeadStyle::kHook: {
      auto notes = ComposeMelody(section, section.lead == LeadStyle::kHook, tune, ending);
      if (take % 3 == 1) notes = Answered(notes, section, variation);
      if (take % 3 == 2) notes = Ornamented(notes, variation);
      WriteMelody(out, notes, scale);
      break;
    }
    case LeadStyle::kLong:
      WriteLongLine(out, section, scale, take == 0 ? tune : variation);
      break;
    case LeadStyle::kArpeggio:
      WriteArpeggio(out, section, take, scale);
      break;
  }
}

ModPattern ComposeTake(const SongPlan& plan, const SectionTake& take, std::size_t index) {
  const SectionPlan& section = plan.sections.at(static_cast<std::size_t>(take.section));
  const Scale scale(((plan.key + take.transpose) % 12 + 12) % 12, plan.minor);
  ModPattern pattern;
  PatternWriter out(pattern);
  RandomSource groove(plan.seed * 7919 + index);
  WriteDrums(out, section, take.take, groove);
  WriteBass(out, section, take.take, scale);
  WriteChords(out, section, take.take, scale, groove);
  WriteLead(out, section, take.take, plan, scale);
  // Every pattern states speed and tempo, so a player that starts or
  // jumps anywhere in the song keeps time, and a slower bridge ends by
  // itself.
  out.ForceEffect(kDrumPart, 0, kEffectSpeed, kSpeed);
  out.ForceEffect(kBassPart, 0, kEffectSpeed, take.tempo > 0 ? take.tempo : plan.tempo);
  return pattern;
}

}  // namespace

ModSong ComposeSong(const SongPlan& plan) {
  if (plan.tempo < 32 || plan.tempo > 255) throw std::invalid_argument("tempo outside 32..255");
  for (const SectionTake& take : plan.arrangement) {
    if (take.tempo != 0 && (take.tempo < 32 || take.tempo > 255)) throw std::invalid_argument("tempo outside 32..255");
  }
  ModSong song;
  song.title = plan.title;
  song.samples = MakeInstrumentBank(plan.kit);
  // One pattern per take: nothing in a pass is played twice note for note.
  for (std::size_t i = 0; i < plan.arrangement.size(); ++i) {
    song.patterns.push_back(ComposeTake(plan, plan.arrangement[i], i));
    song.order.push_back(static_cast<int>(i));
  }
  // The band is mixed to the loudness every song shares, which keeps the
  // music under the effects and the announcer.
  MatchLoudness(song, kSongLoudnessLufs);
  song.restart = 0;
  return song;
}

}  // namespace vantorix::audio
