/*
 * Defines the game's five song plans as data, each giving a file name, title, seed, tempo, tonic
 * pitch class and mode, kit settings, sections and an arrangement. Each arrangement entry names a
 * section by its position in the sections list, so reordering or inserting sections changes which
 * section every later take plays. SongBook builds the plans once and hands them out in a fixed
 * order, with the menu song first.
 */
#include "song_plan.h"

namespace vantorix::audio {
namespace {

using D = DrumStyle;
using B = BassStyle;
using C = ChordStyle;
using L = LeadStyle;
using V = LeadVoice;

// The same section again with a drum fill and an open cadence in its last
// bar, leading into whatever follows.
SectionPlan WithFill(SectionPlan section) {
  // Works on a copy, so the section it was given keeps its own flags; the crash is turned off even
  // when that section had one.
  section.fill = true;
  section.crash = false;
  return section;
}

// Arrangements below write takes as {section, take, transpose, tempo}.
// A section's second half is usually its next take, so a tune is answered
// rather than repeated; the last choruses move up a key.

SongPlan Theme() {
  // Menu song: A minor, moderate and wide, the tune the game is known by.
  const SectionPlan intro{{0, 5, 2, 6}, D::kNone, B::kWhole, C::kPad, L::kArpeggio, 0, false, false};
  // Same chords and tune as the intro, but with sparse drums and a fill in its last bar, leading
  // into the verse.
  const SectionPlan intro_beat{{0, 5, 2, 6}, D::kSparse, B::kWhole, C::kPad, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 5, 2, 6}, D::kRock, B::kEighths, C::kStabs, L::kMelody, 1, true, false};
  // Chords are scale degrees, so in A minor, with its steps 0, 2, 3, 5, 7, 8, 10, degrees 5, 6, 0,
  // 0 are F, G, A, A.
  const SectionPlan chorus{{5, 6, 0, 0}, D::kDriving, B::kSyncopated, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{3, 4, 5, 6}, D::kHalfTime, B::kWhole, C::kPad, L::kLong, 3, true, false};
  SectionPlan bridge_turn = WithFill(bridge);
  // Only the last bar differs from the bridge, degree 4 instead of 6, giving the second bridge
  // pattern a different close.
  bridge_turn.chords = {3, 4, 5, 4};
  const SectionPlan interlude{{3, 0, 4, 0}, D::kShuffle, B::kWalking, C::kPulse, L::kArpeggio, 4, true, true};
  const KitPlan kit{1100, 50, 0.15, 185, 0.065, 6500, 420, 0.22, 105, 0.4, V::kPulse, 0.6, V::kSoft, 0.4, 0.5};
  // Seed 11, 112 bpm, tonic 9 (A), minor. In the arrangement, {6, 0, 0, 100} plays the bridge
  // slowed to 100 bpm, and {4, 0, 2} plays the chorus two semitones up.
  return {"THEME.MOD", "Vantorix Theme", 11, 112, 9, true, kit,
          {intro, intro_beat, verse, WithFill(verse), chorus, WithFill(chorus), bridge, bridge_turn, interlude},
          {{0}, {1, 1}, {2}, {3, 1}, {4}, {5, 1}, {6, 0, 0, 100}, {7, 1, 0, 100}, {2, 2}, {3, 1},
           {4, 2}, {5, 1}, {8}, {8, 1}, {6, 2}, {7, 3}, {4, 0, 2}, {5, 1, 2}, {4, 2, 2}, {1, 2}}};
}

SongPlan SteelRain() {
  // E minor, four on the floor.
  const SectionPlan intro{{0, 0, 5, 6}, D::kSparse, B::kEighths, C::kNone, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 3, 5, 4}, D::kFourFloor, B::kEighths, C::kPulse, L::kMelody, 1, true, false};
  const SectionPlan chorus{{0, 6, 5, 6}, D::kFourFloor, B::kSyncopated, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{5, 3, 6, 4}, D::kHalfTime, B::kWhole, C::kPad, L::kLong, 3, true, false};
  SectionPlan bridge_turn = WithFill(bridge);
  bridge_turn.chords = {5, 3, 6, 6};
  const SectionPlan outro{{0, 0, 5, 6}, D::kFourFloor, B::kEighths, C::kPulse, L::kArpeggio, 0, true, true};
  const SectionPlan breakdown{{3, 4, 0, 0}, D::kBreak, B::kGallop, C::kStabs, L::kNone, 4, true, true};
  const KitPlan kit{2300, 45, 0.13, 200, 0.05, 8000, 540, 0.18, 120, 0.8, V::kSaw, 0.7, V::kBell, 0.4, 0.7};
  // Seed 23, 140 bpm, tonic 4 (E), minor. The breakdown, section 8, plays as two takes, and from
  // {1, 1, 2} on the verse and chorus run two semitones up before the bridge and outro return to
  // the home key.
  return {"STEELRAN.MOD", "Steel Rain", 23, 140, 4, true, kit,
          {intro, verse, WithFill(verse), chorus, WithFill(chorus), bridge, bridge_turn, outro, breakdown},
          {{0}, {0, 1}, {1}, {2, 1}, {3}, {4, 1}, {1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 0, 0, 128}, {6, 1, 0, 128},
           {8}, {8, 1}, {1, 1, 2}, {2, 2, 2}, {3, 0, 2}, {4, 1, 2}, {3, 2, 2}, {4, 1, 2}, {5, 2}, {6, 3}, {7}, {7, 1}}};
}

SongPlan IronHorizon() {
  // D major, bright and marching.
  const SectionPlan intro{{0, 4, 5, 3}, D::kNone, B::kNone, C::kPad, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 4, 5, 3}, D::kRock, B::kSyncopated, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{3, 4, 0, 5}, D::kDriving, B::kEighths, C::kPad, L::kHook, 2, true, false};
  SectionPlan chorus_turn = WithFill(chorus);
  chorus_turn.chords = {3, 4, 0, 0};
  const SectionPlan bridge{{5, 3, 0, 4}, D::kHalfTime, B::kWhole, C::kPad, L::kLong, 3, true, false};
  const SectionPlan march{{0, 3, 4, 4}, D::kShuffle, B::kWalking, C::kPulse, L::kMelody, 4, true, true};
  const KitPlan kit{3700, 55, 0.12, 230, 0.08, 6000, 360, 0.3, 95, 0.3, V::kSquare, 0.5, V::kOrgan, 0.5, 0.4};
  // Seed 37, 128 bpm, tonic 2 (D), major. The bridge slows to 116 bpm, the last run rises one
  // semitone, and the song ends on the intro's third take in that raised key.
  return {"IRONHRZN.MOD", "Iron Horizon", 37, 128, 2, false, kit,
          {intro, verse, WithFill(verse), chorus, chorus_turn, bridge, WithFill(bridge), march},
          {{0}, {0, 1}, {1}, {2, 1}, {3}, {4, 1}, {1, 2}, {2, 1}, {3, 2}, {4, 1}, {7}, {7, 1},
           {5, 0, 0, 116}, {6, 1, 0, 116}, {1, 1, 1}, {2, 2, 1}, {3, 0, 1}, {4, 1, 1}, {3, 2, 1}, {4, 1, 1}, {0, 2, 1}}};
}

SongPlan ScorchedEarth() {
  // C minor, fast, galloping bass.
  const SectionPlan intro{{0, 0, 6, 6}, D::kSparse, B::kGallop, C::kNone, L::kNone, 0, true, true};
  const SectionPlan verse{{0, 0, 5, 6}, D::kDriving, B::kGallop, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{3, 5, 6, 0}, D::kFourFloor, B::kSyncopated, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{0, 5, 0, 6}, D::kHalfTime, B::kWhole, C::kPulse, L::kLong, 3, true, false};
  const SectionPlan outro{{0, 0, 6, 6}, D::kDriving, B::kGallop, C::kPad, L::kArpeggio, 0, true, true};
  const SectionPlan charge{{5, 6, 3, 4}, D::kBreak, B::kEighths, C::kStabs, L::kHook, 4, true, true};
  const KitPlan kit{4100, 48, 0.14, 170, 0.07, 7500, 610, 0.16, 110, 0.9, V::kSaw, 0.9, V::kPulse, 0.2, 0.8};
  // Seed 41, 150 bpm, tonic 0 (C), minor. The bridge drops to 136 bpm, and the charge, section 8,
  // returns two semitones up just before the outro.
  return {"SCORCHED.MOD", "Scorched Earth", 41, 150, 0, true, kit,
          {intro, verse, WithFill(verse), chorus, WithFill(chorus), bridge, WithFill(bridge), outro, charge},
          {{0}, {0, 1}, {1}, {2, 1}, {3}, {4, 1}, {1, 2}, {2, 1}, {3, 2}, {4, 1}, {8}, {8, 1},
           {5, 0, 0, 136}, {6, 1, 0, 136}, {5, 2}, {6, 1}, {1, 1, 2}, {2, 2, 2}, {3, 0, 2}, {4, 1, 2},
           {3, 2, 2}, {4, 1, 2}, {8, 2, 2}, {7}, {7, 1}}};
}

SongPlan LastTankStanding() {
  // G minor, broken beat.
  const SectionPlan intro{{0, 5, 3, 4}, D::kNone, B::kWhole, C::kPad, L::kArpeggio, 0, false, false};
  const SectionPlan intro_beat{{0, 5, 3, 4}, D::kBreak, B::kWhole, C::kPad, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 5, 3, 4}, D::kBreak, B::kSyncopated, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{2, 6, 0, 0}, D::kDriving, B::kEighths, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{3, 0, 3, 4}, D::kHalfTime, B::kEighths, C::kPulse, L::kLong, 3, true, false};
  const SectionPlan stand{{5, 3, 6, 4}, D::kShuffle, B::kWalking, C::kStabs, L::kMelody, 4, true, true};
  const KitPlan kit{5300, 52, 0.16, 210, 0.06, 7000, 470, 0.25, 100, 0.5, V::kBell, 0.6, V::kSquare, 0.3, 0.3};
  // Seed 53, 124 bpm, tonic 7 (G), minor. The bridge plays at 112 bpm, and the closing {1, 2} is
  // the beat intro's third take.
  return {"LASTTANK.MOD", "Last Tank Standing", 53, 124, 7, true, kit,
          {intro, intro_beat, verse, WithFill(verse), chorus, WithFill(chorus), bridge, WithFill(bridge), stand},
          {{0}, {1, 1}, {2}, {3, 1}, {4}, {5, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 1}, {6, 0, 0, 112}, {7, 1, 0, 112},
           {8}, {8, 1}, {2, 1, 2}, {3, 2, 2}, {4, 0, 2}, {5, 1, 2}, {4, 2, 2}, {5, 1, 2}, {1, 2}}};
}

}  // namespace

const std::vector<SongPlan>& SongBook() {
  // A function-local static, so the five plans are built on the first call and every later call
  // returns the same vector.
  static const std::vector<SongPlan> songs = {Theme(), SteelRain(), IronHorizon(), ScorchedEarth(), LastTankStanding()};
  return songs;
}

}  // namespace vantorix::audio
