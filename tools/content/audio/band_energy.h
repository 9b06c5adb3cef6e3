#pragma once
// Where a sound's energy sits in frequency: used to check that the
// explosion carries a body laptop speakers can play and that the announcer
// keeps the hiss of its consonants.

#include <vector>

namespace vantorix::audio {

// Share (0..1) of the sound's energy between low_hz and high_hz, from an
// averaged power spectrum (Hann-windowed 2048-point frames, half overlap).
// 0 for silence.
double BandEnergyShare(const std::vector<float>& samples, int rate, double low_hz, double high_hz);

}  // namespace vantorix::audio
