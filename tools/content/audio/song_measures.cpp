/*
 * Measures a module and its offline rendering: loop length, near-copy share and loudness for the
 * build check, plus the high-frequency energy shares and the set of played instruments for the
 * report. MeasureSong starts from MeasureForCheck, and InstrumentsPlayed walks the rows that
 * WalkSong visits.
 */
#include "song_measures.h"

#include "loudness.h"
#include "mod_timeline.h"
#include "music_checks.h"

namespace vantorix::audio {
namespace {

bool SoundsAlike(const ModSample& a, const ModSample& b) {
  // Exact equality of the sample data and the loop points; no other sample fields are compared.
  return a.data == b.data && a.loop_start == b.loop_start && a.loop_length == b.loop_length;
}

}  // namespace

std::set<int> InstrumentsPlayed(const ModSong& song) {
  std::set<int> played;
  WalkSong(song, [&](const PlayedRow& r) {
    for (const ModCell& cell : song.patterns[static_cast<std::size_t>(r.pattern)].rows[static_cast<std::size_t>(r.row)]) {
      // Sample number 0 means the cell names no sample, and numbers above the sample count are
      // ignored.
      if (cell.sample > 0 && cell.sample <= static_cast<int>(song.samples.size())) played.insert(cell.sample);
    }
  });
  return played;
}

SongMeasures MeasureForCheck(const ModSong& song, const RenderedSong& rendered) {
  SongMeasures m;
  m.loop_seconds = SecondsBeforeLoop(song);
  m.near_copy_share = NearCopyShare(rendered.Mono(), rendered.rate);
  m.loudness_lufs = IntegratedLoudness({rendered.Left(), rendered.Right()}, rendered.rate);
  return m;
}

SongMeasures MeasureSong(const ModSong& song, const RenderedSong& rendered) {
  SongMeasures m = MeasureForCheck(song, rendered);
  const auto mono = rendered.Mono();
  m.drum_energy_above_2k = EnergyShareAbove(rendered.channels[kDrumChannel], rendered.rate, 2000.0);
  m.mix_energy_above_2k = EnergyShareAbove(mono, rendered.rate, 2000.0);
  m.instruments = InstrumentsPlayed(song);
  return m;
}

int SharedInstruments(const ModSong& song, const std::vector<const ModSong*>& others) {
  int shared = 0;
  for (int number : InstrumentsPlayed(song)) {
    // Sample numbers start at 1, hence the minus one.
    const ModSample& mine = song.samples[static_cast<std::size_t>(number - 1)];
    bool found = false;
    for (const ModSong* other : others) {
      for (int theirs : InstrumentsPlayed(*other)) {
        // InstrumentsPlayed is walked again for every other song for each of this song's
        // instruments.
        found = found || SoundsAlike(mine, other->samples[static_cast<std::size_t>(theirs - 1)]);
      }
    }
    // Each instrument counts once, however many songs share it.
    shared += found;
  }
  return shared;
}

}  // namespace vantorix::audio
