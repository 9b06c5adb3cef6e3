#pragma once
// RIFF WAVE files as the game loads them: 16-bit PCM, mono.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::audio {

struct MonoSound {
  int rate = 22050;
  std::vector<float> samples;  // nominally in [-1, 1]
};

// Writes 16-bit PCM mono; values outside [-1, 1] are clamped.
void WriteWaveFile(const std::string& path, const MonoSound& sound);

// Reads a 16-bit PCM WAVE file, mixing several channels down to one.
// Throws std::runtime_error when the file is not such a file.
MonoSound ReadWaveFile(const std::string& path);

std::vector<std::uint8_t> EncodeWave(const MonoSound& sound);
MonoSound DecodeWave(const std::vector<std::uint8_t>& bytes);

}  // namespace vantorix::audio
