#pragma once
// What every part of a composed song writes with: the channel each part
// plays on, the song's scale, and a pen that puts notes into a pattern.

#include <array>
#include <cmath>

#include "mod_module.h"

namespace vantorix::audio {

constexpr int kDrumPart = 0;
constexpr int kBassPart = 1;
constexpr int kChordPart = 2;
constexpr int kLeadPart = 3;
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

  // An effect on a row that has none yet.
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

}  // namespace vantorix::audio
