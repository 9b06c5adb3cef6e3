#pragma once
// Measures of a rendered song that tell whether it will wear thin:
// brightness and self-repetition (its loudness is measured by loudness.h).

#include <vector>

namespace vantorix::audio {

// Share of the signal's energy above `cutoff_hz`, 0..1.
double EnergyShareAbove(const std::vector<float>& signal, int rate, double cutoff_hz);

// How much of a song repeats itself.  The signal is cut into 4-second
// windows starting every second; a window has a near copy when some other
// stretch of the song that does not overlap it, starting on any 46 ms
// step, has a log-band spectrogram (20 bands from 60 Hz to 5 kHz, 186 ms
// frames) that correlates with it above `threshold`.  Each band is first
// measured against its own average over the song, so what is compared is
// how the sound moves, not the band's level.  Returns the share of
// windows with a near copy, 0..1.
struct RepetitionOptions {
  double window_seconds = 4.0;
  double hop_seconds = 1.0;
  // Exact repeats that start between two steps still correlate above 0.9;
  // unrelated music stays far below.
  double threshold = 0.9;
};
double NearCopyShare(const std::vector<float>& signal, int rate, const RepetitionOptions& options = {});

}  // namespace vantorix::audio
