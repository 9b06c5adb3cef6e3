#include "drum_part.h"

#include <string>

#include "instrument_bank.h"

namespace vantorix::audio {
namespace {

// One letter per sixteenth: K kick, B kick with hat, S snare, X kick+snare,
// H hat, h soft hat, O open hat, r rimshot, g ghost snare, T high tom,
// M middle tom, t low tom, C crash with kick, . nothing.
std::string DrumBar(DrumStyle style, int bar, RandomSource& rng) {
  switch (style) {
    case DrumStyle::kNone:
      return "................";
    case DrumStyle::kSparse:
      return bar % 2 == 0 ? "K...h...h...r.h." : "K...h...h..rh.h.";
    case DrumStyle::kRock:
      return bar % 2 == 0 ? "B.h.S.h.K.K.S.h." : (rng.Chance(0.5) ? "B.h.S.hKK.h.S.hg" : "B.h.S.h.K.KhS.O.");
    case DrumStyle::kFourFloor:
      return bar % 2 == 0 ? "B.h.X.h.B.h.X.hh" : "B.h.X.hKB.h.X.O.";
    case DrumStyle::kBreak:
      return bar % 2 == 0 ? "K.h.S.hKh.K.S.hg" : "K.hKS.h.h.KgS.O.";
    case DrumStyle::kHalfTime:
      return bar % 2 == 0 ? "B.hhh.h.S.hhh.O." : "B.hhh.hKS.h.hhhg";
    case DrumStyle::kDriving:
      return bar % 2 == 0 ? "BhHhShHhBhKhShHh" : "BhHhShHKBhHhShSg";
    case DrumStyle::kShuffle:
      return bar % 2 == 0 ? "B..hS..hK..hS..h" : "B..hS..hK.KhS.Oh";
  }
  return "................";
}

// Later takes loosen the groove: open hats on the off-beats and rimshot
// or ghost notes in the gaps, different from take to take.
void Vary(std::string& steps, int take, RandomSource& rng) {
  if (take == 0) return;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i] == 'h' && i % 4 == 2 && rng.Chance(0.25 * take)) steps[i] = 'O';
    else if (steps[i] == '.' && i % 2 == 1 && rng.Chance(0.15)) steps[i] = take % 2 ? 'r' : 'g';
    else if (steps[i] == '.' && i % 4 == 2 && rng.Chance(0.3)) steps[i] = 'h';
  }
}

std::string FillEnding(RandomSource& rng) {
  static const char* kFills[] = {"S.SSTTtt", "SSSSTTtt", "S.S.TtTt", "SgSgSSSS", "TTMMttSS", "S.TTM.tX", "rrSSMMtt"};
  return kFills[rng.Below(7)];
}

std::string PickupEnding(RandomSource& rng) {
  static const char* kPickups[] = {"SgSS", "TMtt", "S.SS", "rrSS", "O.SS"};
  return kPickups[rng.Below(5)];
}

int HatVolume(char letter, int step) {
  // Small accents on the hats keep a repeated beat from sounding machine-flat.
  const int accent = (step % 4 == 2) ? 8 : 0;
  return (letter == 'H' ? 56 : 44) + accent;
}

}  // namespace

void WriteDrums(PatternWriter& out, const SectionPlan& section, int take, RandomSource& rng) {
  if (section.drums == DrumStyle::kNone) return;
  for (int bar = 0; bar < 4; ++bar) {
    std::string steps = DrumBar(section.drums, bar, rng);
    Vary(steps, take, rng);
    if (section.fill && bar == 3) steps.replace(8, 8, FillEnding(rng));
    // A second take marks the half-way point with a short pickup.
    if (take > 0 && bar == 1) steps.replace(12, 4, PickupEnding(rng));
    if (section.crash && bar == 0) steps[0] = 'C';
    if (take > 0 && bar == 2 && take % 2 == 0) steps[0] = 'C';
    for (int i = 0; i < kStepsPerBar; ++i) {
      const int row = bar * kStepsPerBar + i;
      const char letter = steps[static_cast<std::size_t>(i)];
      switch (letter) {
        case 'K': out.Note(kDrumPart, row, kDrumNote, kKick, 0); break;
        case 'B': out.Note(kDrumPart, row, kDrumNote, kKickHat, 0); break;
        case 'S': out.Note(kDrumPart, row, kDrumNote, kSnare, 0); break;
        case 'X': out.Note(kDrumPart, row, kDrumNote, kKickSnare, 0); break;
        case 'C': out.Note(kDrumPart, row, kDrumNote, kCrashKick, 0); break;
        case 'H':
        case 'h': out.Note(kDrumPart, row, kDrumNote, kClosedHat, 0, HatVolume(letter, i)); break;
        case 'O': out.Note(kDrumPart, row, kDrumNote, kOpenHat, 0, 50); break;
        case 'r': out.Note(kDrumPart, row, kDrumNote, kRimshot, 0, 36); break;
        case 'g': out.Note(kDrumPart, row, kDrumNote, kSnare, 0, 18); break;
        case 'T': out.Note(kDrumPart, row, kDrumNote, kTom, 0, 52); break;
        case 'M': out.Note(kDrumPart, row, kDrumNote - 3, kTom, 0, 54); break;
        case 't': out.Note(kDrumPart, row, kDrumNote - 6, kTom, 0, 56); break;
        default: break;
      }
    }
  }
}

}  // namespace vantorix::audio
