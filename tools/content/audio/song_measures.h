#pragma once
// One module played offline and measured: how long before it repeats, how
// much of it is a near copy of itself, how bright its drums are, how loud
// it is, and which instruments it plays.

#include <set>
#include <string>
#include <vector>

#include "mod_module.h"
#include "mod_renderer.h"

namespace vantorix::audio {

constexpr int kMeasureRate = 22050;
constexpr int kDrumChannel = 0;  // where the game's songs keep their drums

struct SongMeasures {
  double loop_seconds = 0;
  double near_copy_share = 0;
  double drum_energy_above_2k = 0;  // share of the drum channel's energy
  double mix_energy_above_2k = 0;
  double loudness_lufs = 0;         // Amiga stereo, integrated
  std::set<int> instruments;        // sample numbers the patterns play
};

// The sample numbers a pass of the song plays.
std::set<int> InstrumentsPlayed(const ModSong& song);

// The measures the build checks: loop, near copies and loudness.
SongMeasures MeasureForCheck(const ModSong& song, const RenderedSong& rendered);
// Those and the brightness and instruments the report adds.
SongMeasures MeasureSong(const ModSong& song, const RenderedSong& rendered);

// How many of `song`'s played instruments sound exactly like one that
// some song in `others` plays.
int SharedInstruments(const ModSong& song, const std::vector<const ModSong*>& others);

}  // namespace vantorix::audio
