/*
 * Decides whether a sound file is a PCM RIFF WAVE that can become a sample, returning a reason
 * when it cannot and an empty string when it can. WaveFileProblem opens the file and hands the
 * stream to WaveProblem. WaveProblem measures the stream's length, checks the 12-byte header with
 * IsRiffWaveHeader, then walks the chunks at absolute offsets through ReadAt. The "fmt " fields
 * are judged by FormatProblem, and the walk ends at the first "data" chunk, which counts only when
 * a format chunk came before it.
 */
#include "platform/wave_format.h"

#include <cstring>
#include <fstream>

namespace vantorix {
namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kPcmFormatSize = 16;  // the fields every "fmt " chunk has

// WAVE fields are stored little-endian.
uint32_t Le16(const uint8_t* bytes) { return bytes[0] | (bytes[1] << 8); }
uint32_t Le32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool ReadAt(std::istream& in, uint64_t at, uint8_t* out, size_t count) {
  // clear resets a failure left by an earlier short read so that the seek and the read can work.
  in.clear();
  in.seekg(static_cast<std::streamoff>(at));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
}

std::string FormatProblem(const uint8_t* fields) {
  const uint32_t format = Le16(fields);
  const uint32_t channels = Le16(fields + 2);
  const uint32_t rate = Le32(fields + 4);
  // Bits per sample sit at offset 14, after format, channels, rate, byte rate and block align.
  const uint32_t bits = Le16(fields + 14);
  if (format != kPcmFormat) return "not PCM (format " + std::to_string(format) + ")";
  if (channels != 1 && channels != 2) return std::to_string(channels) + " channels";
  if (bits != 8 && bits != 16) return std::to_string(bits) + " bits a sample";
  if (rate < kMinWaveRate || rate > kMaxWaveRate) return "sample rate " + std::to_string(rate) + " Hz";
  return "";
}

}  // namespace

bool IsRiffWaveHeader(const uint8_t* bytes, size_t size) {
  return bytes != nullptr && size >= kRiffHeaderSize && std::memcmp(bytes, "RIFF", 4) == 0 &&
         std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

std::string WaveProblem(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return "cannot be read";
  const uint64_t size = static_cast<uint64_t>(end);

  uint8_t header[kRiffHeaderSize] = {};
  if (!ReadAt(in, 0, header, sizeof header) || !IsRiffWaveHeader(header, sizeof header))
    return "not a RIFF WAVE file";

  bool haveFormat = false;
  // Stops when fewer than 8 bytes remain for a chunk header; body is then at most size, so size -
  // body below cannot wrap.
  for (uint64_t at = kRiffHeaderSize; at + kChunkHeaderSize <= size;) {
    uint8_t chunk[kChunkHeaderSize] = {};
    if (!ReadAt(in, at, chunk, sizeof chunk)) return "cannot be read";
    const uint64_t body = at + kChunkHeaderSize;
    // Example: in a 100-byte file a chunk at 90 has its body at 98, so any length above 2 is
    // refused.
    const uint64_t length = Le32(chunk + 4);
    // A chunk may not claim more than the file holds.
    if (length > size - body) return "a chunk runs past the end of the file";
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fields[kPcmFormatSize] = {};
      // Only the first 16 bytes are read; a longer format chunk is accepted and its extra bytes
      // are skipped by the step to the next chunk.
      if (length < kPcmFormatSize || !ReadAt(in, body, fields, sizeof fields)) return "format chunk is too short";
      if (std::string problem = FormatProblem(fields); !problem.empty()) return problem;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A data chunk ends the walk whatever follows it, so later chunks are never checked.
      return haveFormat ? "" : "data chunk before the format chunk";
    }
    at = body + length + (length & 1);  // chunks start at even offsets
  }
  // Reached when the chunks run out before any data chunk.
  return haveFormat ? "no data chunk" : "no format chunk";
}

std::string WaveFileProblem(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot be read";
  return WaveProblem(file);
}

}  // namespace vantorix
