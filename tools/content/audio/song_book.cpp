#include "instrument_bank.h"
#include "song_plan.h"

namespace vantorix::audio {
namespace {

using D = DrumStyle;
using B = BassStyle;
using C = ChordStyle;
using L = LeadStyle;

// The same section again with a drum fill and an open cadence in its last
// bar, leading into whatever follows.
SectionPlan WithFill(SectionPlan section) {
  section.fill = true;
  section.crash = false;
  return section;
}

SongPlan Theme() {
  // Menu song: A minor, moderate and wide, the tune the game is known by.
  const SectionPlan intro{{0, 5, 2, 6}, D::kNone, B::kWhole, C::kPad, L::kArpeggio, 0, false, false};
  const SectionPlan intro_beat{{0, 5, 2, 6}, D::kSparse, B::kWhole, C::kPad, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 5, 2, 6}, D::kRock, B::kEighths, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{5, 6, 0, 0}, D::kDriving, B::kSyncopated, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{3, 4, 5, 6}, D::kHalfTime, B::kWhole, C::kPad, L::kLong, 3, true, false};
  SectionPlan bridge_turn = WithFill(bridge);
  bridge_turn.chords = {3, 4, 5, 4};
  return {"THEME.MOD", "Vantorix Theme", 11, 112, 9, true, kPulseLead,
          {intro, intro_beat, verse, WithFill(verse), chorus, WithFill(chorus), bridge, bridge_turn},
          {0, 1, 2, 3, 4, 5, 6, 7, 4, 5}};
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
  return {"STEELRAN.MOD", "Steel Rain", 23, 140, 4, true, kPulseLead,
          {intro, verse, WithFill(verse), chorus, WithFill(chorus), bridge, bridge_turn, outro},
          {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 7}};
}

SongPlan IronHorizon() {
  // D major, bright and marching.
  const SectionPlan intro{{0, 4, 5, 3}, D::kNone, B::kNone, C::kPad, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 4, 5, 3}, D::kRock, B::kSyncopated, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{3, 4, 0, 5}, D::kDriving, B::kEighths, C::kPad, L::kHook, 2, true, false};
  SectionPlan chorus_turn = WithFill(chorus);
  chorus_turn.chords = {3, 4, 0, 0};
  const SectionPlan bridge{{5, 3, 0, 4}, D::kHalfTime, B::kWhole, C::kPad, L::kLong, 3, true, false};
  return {"IRONHRZN.MOD", "Iron Horizon", 37, 128, 2, false, kSoftLead,
          {intro, verse, WithFill(verse), chorus, chorus_turn, bridge, WithFill(bridge)},
          {0, 1, 2, 3, 4, 1, 2, 5, 6, 3, 4}};
}

SongPlan ScorchedEarth() {
  // C minor, fast, galloping bass.
  const SectionPlan intro{{0, 0, 6, 6}, D::kSparse, B::kGallop, C::kNone, L::kNone, 0, true, true};
  const SectionPlan verse{{0, 0, 5, 6}, D::kDriving, B::kGallop, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{3, 5, 6, 0}, D::kFourFloor, B::kSyncopated, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{0, 5, 0, 6}, D::kHalfTime, B::kWhole, C::kPulse, L::kLong, 3, true, false};
  const SectionPlan outro{{0, 0, 6, 6}, D::kDriving, B::kGallop, C::kPad, L::kArpeggio, 0, true, true};
  return {"SCORCHED.MOD", "Scorched Earth", 41, 150, 0, true, kPulseLead,
          {intro, verse, WithFill(verse), chorus, WithFill(chorus), bridge, WithFill(bridge), outro},
          {0, 1, 2, 3, 4, 1, 2, 5, 6, 3, 4, 7}};
}

SongPlan LastTankStanding() {
  // G minor, broken beat.
  const SectionPlan intro{{0, 5, 3, 4}, D::kNone, B::kWhole, C::kPad, L::kArpeggio, 0, false, false};
  const SectionPlan intro_beat{{0, 5, 3, 4}, D::kBreak, B::kWhole, C::kPad, L::kArpeggio, 0, false, true};
  const SectionPlan verse{{0, 5, 3, 4}, D::kBreak, B::kSyncopated, C::kStabs, L::kMelody, 1, true, false};
  const SectionPlan chorus{{2, 6, 0, 0}, D::kDriving, B::kEighths, C::kPad, L::kHook, 2, true, false};
  const SectionPlan bridge{{3, 0, 3, 4}, D::kHalfTime, B::kEighths, C::kPulse, L::kLong, 3, true, false};
  return {"LASTTANK.MOD", "Last Tank Standing", 53, 124, 7, true, kPulseLead,
          {intro, intro_beat, verse, WithFill(verse), chorus, WithFill(chorus), bridge, WithFill(bridge)},
          {0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5}};
}

}  // namespace

const std::vector<SongPlan>& SongBook() {
  static const std::vector<SongPlan> songs = {Theme(), SteelRain(), IronHorizon(), ScorchedEarth(), LastTankStanding()};
  return songs;
}

}  // namespace vantorix::audio
