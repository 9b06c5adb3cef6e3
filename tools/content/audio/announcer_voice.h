#pragma once
// Turns a plain synthetic voice line into the arena announcer: deeper,
// slower, a little grit and a hall echo, at a fixed peak level.

#include "wave_file.h"

namespace vantorix::audio {

constexpr double kAnnouncerPeakDb = -6.0;

MonoSound MakeAnnouncerLine(const MonoSound& spoken);

// Drops the quiet lead-in and tail the speech synthesiser leaves around a line.
MonoSound TrimSilence(const MonoSound& sound, double threshold);

// Plays the sound back `factor` times as fast (below 1: lower and slower).
MonoSound ChangeSpeed(const MonoSound& sound, double factor);

}  // namespace vantorix::audio
