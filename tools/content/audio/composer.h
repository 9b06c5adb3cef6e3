#pragma once
// Writes the patterns of a song from its plan: drums, bass, chords and a
// melody built from motifs that repeat and vary like a composed tune.

#include "mod_module.h"
#include "song_plan.h"

namespace vantorix::audio {

constexpr int kSpeed = 6;  // ticks per row

ModSong ComposeSong(const SongPlan& plan);

// Seconds of one pass through the order list at the plan's tempo.
double PlayingSeconds(const SongPlan& plan);

}  // namespace vantorix::audio
