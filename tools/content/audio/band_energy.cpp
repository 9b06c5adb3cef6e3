#include "band_energy.h"

#include "spectrum.h"

namespace vantorix::audio {

double BandEnergyShare(const std::vector<float>& samples, int rate, double low_hz, double high_hz) {
  constexpr std::size_t kFrame = 2048;
  std::vector<double> power(kFrame / 2 + 1, 0.0);
  // A sound shorter than a frame still gets one (zero-padded) frame.
  for (const auto& frame : PowerFrames(samples, kFrame, kFrame / 2, true))
    for (std::size_t bin = 0; bin < power.size(); ++bin) power[bin] += frame[bin];
  double total = 0;
  double band = 0;
  for (std::size_t bin = 1; bin < power.size(); ++bin) {  // DC is no sound
    const double hz = static_cast<double>(bin) * rate / kFrame;
    total += power[bin];
    if (hz >= low_hz && hz < high_hz) band += power[bin];
  }
  return total > 0 ? band / total : 0.0;
}

}  // namespace vantorix::audio
