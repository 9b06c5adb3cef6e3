/*
 * Splits a signal into Hann-windowed frames, runs an in-place radix-2 FFT on each, and returns
 * each frame's power per frequency bin. PowerFrames builds the window and the table of twiddle
 * factors once, then reuses a single buffer for every frame.
 */
#include "spectrum.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace vantorix::audio {
namespace {

// In-place radix-2 FFT; the length must be a power of two, `turns` holds
// exp(-2 pi i k / length) for k below length / 2.
void Fft(std::vector<std::complex<double>>& a, const std::vector<std::complex<double>>& turns) {
  const std::size_t n = a.size();
  // Bit-reversal reordering: for n = 8, index 1 (001) swaps with 4 (100) and 3 with 6; i < j keeps
  // each pair from being swapped twice.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    // Takes every stride-th twiddle: at len = n that is all of them, and at len = 2 only turns[0],
    // which is 1.
    const std::size_t stride = n / len;
    for (std::size_t i = 0; i < n; i += len) {
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * turns[k * stride];
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

std::vector<std::vector<double>> PowerFrames(const std::vector<float>& signal, std::size_t frame,
                                             std::size_t hop, bool pad_short) {
  std::vector<double> hann(frame);
  // Divides by frame, not frame - 1, so the window is the periodic form used for overlapping
  // frames.
  for (std::size_t i = 0; i < frame; ++i) hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / frame);
  std::vector<std::complex<double>> turns(frame / 2);
  for (std::size_t k = 0; k < frame / 2; ++k) turns[k] = std::polar(1.0, -2.0 * std::numbers::pi * k / frame);
  std::vector<std::vector<double>> frames;
  std::vector<std::complex<double>> buffer(frame);
  // Only whole frames are taken, unless pad_short is set, in which case a first frame is always
  // made, zero-padded if the signal is short. For example, 4096 samples with frame 1024 and hop
  // 512 give starts 0 to 3072, which is 7 frames.
  for (std::size_t start = 0; start + frame <= signal.size() || (pad_short && start == 0); start += hop) {
    for (std::size_t i = 0; i < frame; ++i) buffer[i] = start + i < signal.size() ? signal[start + i] * hann[i] : 0.0;
    Fft(buffer, turns);
    std::vector<double> power(frame / 2 + 1);
    // Keeps bins 0 to frame / 2 inclusive, from DC up to half the sample rate; the bins above that
    // mirror these for a real signal.
    for (std::size_t k = 0; k <= frame / 2; ++k) power[k] = std::norm(buffer[k]);
    frames.push_back(std::move(power));
  }
  return frames;
}

}  // namespace vantorix::audio
