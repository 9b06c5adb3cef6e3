#include "composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "instrument_bank.h"
#include "random_source.h"

namespace vantorix::audio {
namespace {

constexpr int kDrumChannel = 0;
constexpr int kBassChannel = 1;
constexpr int kChordChannel = 2;
constexpr int kLeadChannel = 3;
constexpr int kStepsPerBar = 16;
constexpr int kEffectVibrato = 0x4;
constexpr int kEffectSampleOffset = 0x9;
constexpr int kEffectVolume = 0xC;
constexpr int kEffectSpeed = 0xF;

class Scale {
 public:
  Scale(int key, bool minor) : key_base_(key <= 5 ? key : key - 12), minor_(minor) {}

  // Semitones above C-1 of a scale degree; degree 0 is the tonic in the
  // lowest octave (kept low enough that every part fits C-1..B-3).
  int Note(int degree) const {
    const int octave = static_cast<int>(std::floor(degree / 7.0));
    const int step = degree - 7 * octave;
    return key_base_ + 12 * octave + Steps()[static_cast<std::size_t>(step)];
  }
  int PitchClass(int degree) const { return ((Note(degree) % 12) + 12) % 12; }
  bool ChordIsMinor(int degree) const { return ((Note(degree + 2) - Note(degree)) % 12) == 3; }

 private:
  const std::array<int, 7>& Steps() const {
    static const std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static const std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    return minor_ ? kMinor : kMajor;
  }
  int key_base_;
  bool minor_;
};

class PatternWriter {
 public:
  explicit PatternWriter(ModPattern& pattern) : pattern_(pattern) {}

  // A note that sounds for `length` rows: silenced afterwards unless
  // something else starts there.
  void Note(int channel, int row, int note, int sample, int length, int volume = -1) {
    if (row < 0 || row >= kModRows) return;
    // A part that wanders past the format's three octaves is folded back
    // by octaves rather than dropped.
    while (note >= kModNoteCount) note -= 12;
    while (note < 0) note += 12;
    ModCell& cell = At(channel, row);
    cell = ModCell{note, sample, 0, 0};
    if (volume >= 0) {
      cell.effect = kEffectVolume;
      cell.param = volume;
    }
    const int end = row + length;
    if (length > 0 && end < kModRows) {
      ModCell& after = At(channel, end);
      if (after.note < 0 && after.effect == 0 && after.param == 0) {
        after.effect = kEffectVolume;
        after.param = 0;
      }
    }
  }

  void Effect(int channel, int row, int effect, int param) {
    if (row < 0 || row >= kModRows) return;
    ModCell& cell = At(channel, row);
    if (cell.effect == 0 && cell.param == 0) {
      cell.effect = effect;
      cell.param = param;
    }
  }

  void ForceEffect(int channel, int row, int effect, int param) {
    At(channel, row).effect = effect;
    At(channel, row).param = param;
  }

 private:
  ModCell& At(int channel, int row) {
    return pattern_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
  }
  ModPattern& pattern_;
};

// ---- Drums -----------------------------------------------------------------
// One letter per sixteenth: K kick, S snare, X kick+snare, H hat, h soft hat,
// g ghost snare, T high tom, t low tom, C crash with kick, . nothing.

std::string DrumBar(DrumStyle style, int bar, RandomSource& rng) {
  switch (style) {
    case DrumStyle::kNone:
      return "................";
    case DrumStyle::kSparse:
      return bar % 2 == 0 ? "K.......h......." : "K.......h...h.h.";
    case DrumStyle::kRock:
      return bar % 2 == 0 ? "K.h.S.h.K.K.S.h." : (rng.Chance(0.5) ? "K.h.S.hKK.h.S.hg" : "K.h.S.h.K.KhS.h.");
    case DrumStyle::kFourFloor:
      return bar % 2 == 0 ? "K.h.X.h.K.h.X.hh" : "K.h.X.hKK.h.X.hg";
    case DrumStyle::kBreak:
      return bar % 2 == 0 ? "K.h.S.hKh.K.S.hg" : "K.hKS.h.h.KgS.hh";
    case DrumStyle::kHalfTime:
      return bar % 2 == 0 ? "K.h.h.h.S.h.h.h." : "K.h.h.hKS.h.h.hg";
    case DrumStyle::kDriving:
      return bar % 2 == 0 ? "KhHhShHhKhKhShHh" : "KhHhShHKKhHhShSg";
  }
  return "................";
}

std::string FillEnding(RandomSource& rng) {
  static const char* kFills[] = {"S.SSTTtt", "SSSSTTtt", "S.S.TtTt", "SgSgSSSS"};
  return kFills[rng.Below(4)];
}

void WriteDrums(PatternWriter& out, const SectionPlan& section, RandomSource& rng) {
  if (section.drums == DrumStyle::kNone) return;
  for (int bar = 0; bar < 4; ++bar) {
    std::string steps = DrumBar(section.drums, bar, rng);
    if (section.fill && bar == 3) steps.replace(8, 8, FillEnding(rng));
    if (section.crash && bar == 0) steps[0] = 'C';
    for (int i = 0; i < kStepsPerBar; ++i) {
      const int row = bar * kStepsPerBar + i;
      // Small accents on the hats keep a repeated beat from sounding machine-flat.
      const int hat_accent = (i % 4 == 2) ? 8 : 0;
      switch (steps[static_cast<std::size_t>(i)]) {
        case 'K': out.Note(kDrumChannel, row, kDrumNote, kKick, 0); break;
        case 'S': out.Note(kDrumChannel, row, kDrumNote, kSnare, 0); break;
        case 'X': out.Note(kDrumChannel, row, kDrumNote, kKickSnare, 0); break;
        case 'C': out.Note(kDrumChannel, row, kDrumNote, kCrashKick, 0); break;
        case 'H': out.Note(kDrumChannel, row, kDrumNote, kHat, 0, 30 + hat_accent); break;
        case 'h': out.Note(kDrumChannel, row, kDrumNote, kHat, 0, 20 + hat_accent); break;
        case 'g': out.Note(kDrumChannel, row, kDrumNote, kSnare, 0, 18); break;
        case 'T': out.Note(kDrumChannel, row, kDrumNote, kTom, 0, 52); break;
        case 't': out.Note(kDrumChannel, row, kDrumNote - 5, kTom, 0, 56); break;
        default: break;
      }
    }
  }
}

// ---- Bass --------------------------------------------------------------------

struct BassHit {
  int step;
  int interval;  // semitones above the chord root
  int length;
};

std::vector<BassHit> BassBar(BassStyle style) {
  switch (style) {
    case BassStyle::kNone: return {};
    case BassStyle::kWhole: return {{0, 0, 14}};
    case BassStyle::kEighths:
      return {{0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {6, 0, 2}, {8, 0, 2}, {10, 0, 2}, {12, 0, 2}, {14, 12, 2}};
    case BassStyle::kSyncopated:
      return {{0, 0, 3}, {3, 0, 3}, {6, 12, 2}, {8, 0, 2}, {10, 7, 2}, {12, 0, 2}, {14, 12, 2}};
    case BassStyle::kGallop:
      return {{0, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 2}, {6, 0, 1}, {7, 0, 1},
              {8, 0, 2}, {10, 0, 1}, {11, 0, 1}, {12, 7, 2}, {14, 12, 2}};
  }
  return {};
}

void WriteBass(PatternWriter& out, const SectionPlan& section, const Scale& scale) {
  for (int bar = 0; bar < 4; ++bar) {
    const int root = scale.PitchClass(section.chords[static_cast<std::size_t>(bar)]);
    for (const BassHit& hit : BassBar(section.bass)) {
      out.Note(kBassChannel, bar * kStepsPerBar + hit.step, root + hit.interval, kBass, hit.length);
    }
  }
}

// ---- Chords ------------------------------------------------------------------

void WriteChords(PatternWriter& out, const SectionPlan& section, const Scale& scale, RandomSource& rng) {
  if (section.harmony == ChordStyle::kNone) return;
  for (int bar = 0; bar < 4; ++bar) {
    const int degree = section.chords[static_cast<std::size_t>(bar)];
    const int root = scale.PitchClass(degree);
    // Voiced around the middle of the range so chord changes move little.
    const int note = root < 7 ? root + 12 : root;
    const int pad = scale.ChordIsMinor(degree) ? kPadMinor : kPadMajor;
    const int first = bar * kStepsPerBar;
    switch (section.harmony) {
      case ChordStyle::kPad:
        out.Note(kChordChannel, first, note, pad, 0);
        break;
      case ChordStyle::kStabs: {
        const int extra = rng.Chance(0.5) ? 14 : 13;
        for (int step : {0, 3, 6, 10, extra}) {
          out.Note(kChordChannel, first + step, note, pad, 2);
          // Skip the pad's swell so a stab starts hard.
          out.Effect(kChordChannel, first + step, kEffectSampleOffset, 4);
        }
        break;
      }
      case ChordStyle::kPulse:
        for (int step = 0; step < kStepsPerBar; step += 2) {
          out.Note(kChordChannel, first + step, note, pad, 1, step % 4 == 0 ? 46 : 34);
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

void WriteMelody(PatternWriter& out, const std::vector<MelodyNote>& notes, const Scale& scale, int instrument) {
  for (const MelodyNote& n : notes) {
    out.Note(kLeadChannel, n.step, scale.Note(n.degree), instrument, n.length);
    // Long notes get a singer's vibrato once they have settled.
    if (n.length >= 6) {
      for (int r = n.step + 3; r < n.step + n.length; ++r) out.Effect(kLeadChannel, r, kEffectVibrato, 0x34);
    }
  }
}

void WriteLongLine(PatternWriter& out, const SectionPlan& section, const Scale& scale, int instrument, RandomSource& rng) {
  int current = 11;
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = section.chords[static_cast<std::size_t>(bar)];
    current = NearestChordTone(current + (rng.Chance(0.5) ? 1 : -1), chord, rng);
    const bool split = rng.Chance(0.4);
    const int first = bar * kStepsPerBar;
    std::vector<MelodyNote> notes = {{first, current, split ? 10 : 15}};
    if (split) notes.push_back({first + 10, NearestChordTone(current + 2, chord, rng), 5});
    WriteMelody(out, notes, scale, instrument);
  }
}

void WriteArpeggio(PatternWriter& out, const SectionPlan& section, const Scale& scale) {
  static const int kShape[] = {0, 2, 4, 7, 9, 7, 4, 2};
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = section.chords[static_cast<std::size_t>(bar)];
    const int base = chord < 4 ? chord + 7 : chord;
    for (int i = 0; i < 8; ++i) {
      out.Note(kLeadChannel, bar * kStepsPerBar + 2 * i, scale.Note(base + kShape[i]), kPluck, 0, i == 0 ? 48 : 36);
    }
  }
}

void WriteLead(PatternWriter& out, const SectionPlan& section, const SongPlan& plan, const Scale& scale) {
  RandomSource tune(plan.seed * 1000 + static_cast<std::uint64_t>(section.melody_id));
  RandomSource ending(plan.seed * 1000 + 500 + static_cast<std::uint64_t>(section.melody_id));
  switch (section.lead) {
    case LeadStyle::kNone: break;
    case LeadStyle::kMelody:
      WriteMelody(out, ComposeMelody(section, false, tune, ending), scale, plan.lead_instrument);
      break;
    case LeadStyle::kHook:
      WriteMelody(out, ComposeMelody(section, true, tune, ending), scale, plan.lead_instrument);
      break;
    case LeadStyle::kLong:
      WriteLongLine(out, section, scale, kSoftLead, tune);
      break;
    case LeadStyle::kArpeggio:
      WriteArpeggio(out, section, scale);
      break;
  }
}

ModPattern ComposeSection(const SongPlan& plan, const SectionPlan& section, std::size_t index) {
  const Scale scale(plan.key, plan.minor);
  ModPattern pattern;
  PatternWriter out(pattern);
  RandomSource groove(plan.seed * 7919 + index);
  WriteDrums(out, section, groove);
  WriteBass(out, section, scale);
  WriteChords(out, section, scale, groove);
  WriteLead(out, section, plan, scale);
  // Every pattern restates speed and tempo, so a player that starts or
  // jumps anywhere in the song still keeps time.
  out.ForceEffect(kDrumChannel, 0, kEffectSpeed, kSpeed);
  out.ForceEffect(kBassChannel, 0, kEffectSpeed, plan.tempo);
  return pattern;
}

}  // namespace

ModSong ComposeSong(const SongPlan& plan) {
  if (plan.tempo < 32 || plan.tempo > 255) throw std::invalid_argument("tempo outside 32..255");
  ModSong song;
  song.title = plan.title;
  song.samples = MakeInstrumentBank();
  for (std::size_t i = 0; i < plan.sections.size(); ++i) {
    song.patterns.push_back(ComposeSection(plan, plan.sections[i], i));
  }
  // The whole band a few decibels down, so the music sits under the
  // effects and the announcer instead of fighting them.
  constexpr int kMixNumerator = 3;
  constexpr int kMixDenominator = 4;
  for (ModSample& sample : song.samples) sample.volume = sample.volume * kMixNumerator / kMixDenominator;
  for (ModPattern& pattern : song.patterns) {
    for (auto& row : pattern.rows) {
      for (ModCell& cell : row) {
        if (cell.effect == kEffectVolume) cell.param = cell.param * kMixNumerator / kMixDenominator;
      }
    }
  }
  song.order = plan.arrangement;
  song.restart = 0;
  return song;
}

double PlayingSeconds(const SongPlan& plan) {
  const double row_seconds = kSpeed * 2.5 / plan.tempo;
  return static_cast<double>(plan.arrangement.size()) * kModRows * row_seconds;
}

}  // namespace vantorix::audio
