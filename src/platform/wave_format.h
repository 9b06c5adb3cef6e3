#pragma once
// What a sound file must be before it becomes a sample.  Samples come from
// archives that players pass around, and the mixer converts each one to its
// own rate and format in memory, so a file at 1 Hz would grow by the ratio
// of the rates.  Only plain PCM within the ranges below is accepted.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace vantorix {

// Sample rates outside this range are refused.  The game's own samples are
// 22050 Hz; the range covers every rate sound tools offer.
inline constexpr uint32_t kMinWaveRate = 4000;
inline constexpr uint32_t kMaxWaveRate = 192000;

// True when the bytes begin a RIFF WAVE file ("RIFF", a length, "WAVE").
bool IsRiffWaveHeader(const uint8_t* bytes, size_t size);

// Walks the chunks of a RIFF WAVE file up to its data chunk.  Returns why
// the file cannot be a sample, or an empty string when it can: a "fmt "
// chunk of PCM, 1 or 2 channels, 8 or 16 bits, a rate in the range above,
// followed by a "data" chunk that lies wholly inside the file.
std::string WaveProblem(std::istream& in);
std::string WaveFileProblem(const std::string& path);

}  // namespace vantorix
