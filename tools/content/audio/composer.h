#pragma once
// Writes the patterns of a song from its plan: drums, bass, chords and a
// melody built from motifs that repeat, answer and vary like a composed
// tune, one pattern per section take, on the song's own band.

#include "mod_module.h"
#include "song_plan.h"

namespace vantorix::audio {

constexpr int kSpeed = 6;  // ticks per row

ModSong ComposeSong(const SongPlan& plan);

}  // namespace vantorix::audio
