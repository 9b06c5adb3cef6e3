// The song composer and its bands: every take of a section is its own
// pattern with its own tempo and key, later takes answer the tune on the
// second lead, each song is mixed to the shared loudness, and a kit plan
// makes a band of its own with hats that are mostly air.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "composer.h"
#include "instrument_bank.h"
#include "mix_level.h"
#include "mod_renderer.h"
#include "loudness.h"
#include "music_checks.h"

namespace vantorix::audio {
namespace {

constexpr int kLeadChannel = 3;
constexpr int kBassChannel = 1;

KitPlan TestKit() { return {77, 50, 0.15, 185, 0.065, 6500, 420, 0.22, 105, 0.4, LeadVoice::kPulse, 0.6, LeadVoice::kSoft, 0.4, 0.5}; }

// A verse played as written, answered, moved up a whole tone, and slowed.
SongPlan Fixture() {
  const SectionPlan verse{{0, 5, 2, 6}, DrumStyle::kRock, BassStyle::kEighths, ChordStyle::kStabs, LeadStyle::kMelody, 1, true, false};
  return {"TEST.MOD", "Test", 5, 120, 9, true, TestKit(), {verse}, {{0}, {0, 1}, {0, 0, 2}, {0, 0, 0, 90}}};
}

std::set<int> SamplesOn(const ModPattern& pattern, int channel, int first_row, int last_row) {
  std::set<int> used;
  for (int row = first_row; row <= last_row; ++row) {
    const ModCell& cell = pattern.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
    if (cell.note >= 0) used.insert(cell.sample);
  }
  return used;
}

// Which sample each row of a channel starts, 0 where none starts.
std::vector<int> HitsOn(const ModPattern& pattern, int channel) {
  std::vector<int> hits;
  for (const auto& row : pattern.rows) {
    const ModCell& cell = row[static_cast<std::size_t>(channel)];
    hits.push_back(cell.note >= 0 ? cell.sample : 0);
  }
  return hits;
}

std::vector<int> NotesOn(const ModPattern& pattern, int channel) {
  std::vector<int> notes;
  for (const auto& row : pattern.rows) {
    if (row[static_cast<std::size_t>(channel)].note >= 0) notes.push_back(row[static_cast<std::size_t>(channel)].note);
  }
  return notes;
}

int TempoOf(const ModPattern& pattern) {
  for (const ModCell& cell : pattern.rows[0]) {
    if (cell.effect == 0xF && cell.param >= 32) return cell.param;
  }
  return 0;
}

TEST(Composer, EveryTakeIsItsOwnPatternWithItsTempoAndKey) {
  const ModSong song = ComposeSong(Fixture());
  ASSERT_EQ(song.patterns.size(), 4u);
  EXPECT_EQ(song.order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(TempoOf(song.patterns[0]), 120);
  EXPECT_EQ(TempoOf(song.patterns[3]), 90) << "a take's own tempo";
  EXPECT_EQ(TempoOf(song.patterns[2]), 120) << "the song's tempo comes back";

  // The key change moves the bass line two semitones, note for note.
  const auto home = NotesOn(song.patterns[0], kBassChannel);
  const auto raised = NotesOn(song.patterns[2], kBassChannel);
  ASSERT_EQ(home.size(), raised.size());
  ASSERT_FALSE(home.empty());
  for (std::size_t i = 0; i < home.size(); ++i) EXPECT_EQ(((raised[i] - home[i]) % 12 + 12) % 12, 2) << "note " << i;

  EXPECT_NE(HitsOn(song.patterns[0], 0), HitsOn(song.patterns[1], 0)) << "a later take changes the groove";
  EXPECT_NE(NotesOn(song.patterns[0], kBassChannel), NotesOn(song.patterns[1], kBassChannel)) << "and the bass figure";
}

TEST(Composer, TheSecondTakeAnswersTheTuneOnTheSecondLead) {
  const ModSong song = ComposeSong(Fixture());
  EXPECT_EQ(SamplesOn(song.patterns[0], kLeadChannel, 0, 63), std::set<int>{kLead});
  EXPECT_EQ(SamplesOn(song.patterns[1], kLeadChannel, 0, 31), std::set<int>{kLead}) << "the call is the same tune";
  EXPECT_EQ(SamplesOn(song.patterns[1], kLeadChannel, 32, 63), std::set<int>{kAnswerLead});
  // The call is kept note for note.
  std::vector<int> call_written;
  std::vector<int> call_answered;
  for (int row = 0; row < 32; ++row) {
    call_written.push_back(song.patterns[0].rows[static_cast<std::size_t>(row)][kLeadChannel].note);
    call_answered.push_back(song.patterns[1].rows[static_cast<std::size_t>(row)][kLeadChannel].note);
  }
  EXPECT_EQ(call_written, call_answered);
}

TEST(Composer, SongsAreMixedToTheSharedLoudness) {
  const ModSong song = ComposeSong(Fixture());
  const RenderedSong rendered = RenderMod(song, 22050);
  EXPECT_NEAR(IntegratedLoudness({rendered.Left(), rendered.Right()}, rendered.rate), kSongLoudnessLufs, 0.5);
}

// One sample played alone on B-3, where the drums sound at their pitch.
std::vector<float> PlayAlone(const ModSample& sample) {
  ModSong song;
  song.samples = {sample};
  song.patterns.resize(1);
  song.patterns[0].rows[0][0] = {kDrumNote, 1, 0, 0};
  song.order = {0};
  return RenderMod(song, 44100).channels[0];
}

TEST(InstrumentBank, HatsAndCymbalsAreMostlyAirAndDrumsAreNot) {
  const auto bank = MakeInstrumentBank(TestKit());
  ASSERT_EQ(bank.size(), static_cast<std::size_t>(kInstrumentCount));
  for (int bright : {kClosedHat, kOpenHat}) {
    SCOPED_TRACE(bank[static_cast<std::size_t>(bright - 1)].name);
    EXPECT_GT(EnergyShareAbove(PlayAlone(bank[static_cast<std::size_t>(bright - 1)]), 44100, 2000.0), 0.8);
  }
  EXPECT_GT(EnergyShareAbove(PlayAlone(bank[kCrashKick - 1]), 44100, 2000.0), 0.3) << "the cymbal over its kick";
  EXPECT_LT(EnergyShareAbove(PlayAlone(bank[kKick - 1]), 44100, 2000.0), 0.05);
}

TEST(InstrumentBank, EveryKitPlanMakesABandOfItsOwn) {
  KitPlan other = TestKit();
  other.noise_seed = 78;
  other.kick_hz = 46;
  other.snare_hz = 200;
  other.metal_hz = 500;
  other.open_hat_decay = 0.3;
  other.tom_hz = 120;
  other.bass_brightness = 0.7;
  other.lead = LeadVoice::kSaw;
  other.answer = LeadVoice::kBell;
  other.pad_brightness = 0.8;
  const auto mine = MakeInstrumentBank(TestKit());
  const auto theirs = MakeInstrumentBank(other);
  ASSERT_EQ(mine.size(), theirs.size());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    SCOPED_TRACE(mine[i].name);
    EXPECT_NE(mine[i].data, theirs[i].data);
  }
}

}  // namespace
}  // namespace vantorix::audio
