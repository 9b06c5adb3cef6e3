#pragma once
// Short-time power spectra, the common ground of the sound measures: where
// an effect's energy sits, how bright a song is and how much it repeats.

#include <cstddef>
#include <vector>

namespace vantorix::audio {

// The power spectrum (bins 0..frame/2, bin k at k * rate / frame Hz) of
// each Hann-windowed frame of `frame` samples (a power of two), one every
// `hop` samples.  A signal shorter than one frame gets a single frame
// padded with silence when `pad_short` is set, and no frame otherwise.
std::vector<std::vector<double>> PowerFrames(const std::vector<float>& signal, std::size_t frame,
                                             std::size_t hop, bool pad_short = false);

}  // namespace vantorix::audio
