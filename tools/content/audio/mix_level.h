#pragma once
// Sets a composed song's overall level: every sample volume and volume
// command scaled together until the song, played offline, reaches a
// target loudness.  The game's music volume was set for songs at this
// level, so a new song must land on it whatever its band sounds like.

#include "mod_module.h"

namespace vantorix::audio {

// Integrated loudness every song is mixed to, in LUFS as IntegratedLoudness
// measures the Amiga stereo render (the songs of the first release sat
// between -13.4 and -12.4 on this meter).
constexpr double kSongLoudnessLufs = -13.2;

// Scales the song's volumes toward `target_lufs`; returns the loudness it
// expects to have reached.  Volumes are whole numbers, so the song lands
// within a few tenths of the target.
double MatchLoudness(ModSong& song, double target_lufs);

}  // namespace vantorix::audio
