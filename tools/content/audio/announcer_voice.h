#pragma once
// Turns a plain synthetic voice line into the arena announcer: a little
// loudspeaker grit, a hall echo kept short so the consonants stay clear,
// a lift of the 3-6 kHz band the "s" and "sh" live in, and a fixed loudness.

#include "wave_file.h"

namespace vantorix::audio {

// Above every effect but the explosion; the music ducks under it as well.
constexpr double kAnnouncerLoudnessLufs = -16.0;

MonoSound MakeAnnouncerLine(const MonoSound& spoken);

// Drops the quiet lead-in and tail the speech synthesiser leaves around a line.
MonoSound TrimSilence(const MonoSound& sound, double threshold);

// Boosts a band by `gain_db` (peaking filter, the usual equaliser bell).
void LiftBand(std::vector<float>& samples, int rate, double centre_hz, double gain_db, double q);

}  // namespace vantorix::audio
