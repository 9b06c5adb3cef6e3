/*
 * Converts between MonoSound and the bytes of a RIFF WAVE file, and wraps that in file read and
 * write. EncodeWave emits one fixed 44-byte header (RIFF, a 16-byte fmt chunk, data) and then
 * little-endian 16-bit samples. DecodeWave walks the chunk list, needs the fmt chunk before the
 * data chunk, and averages all channels into one float per frame. The small Put and Get helpers
 * fix the byte order as little-endian whatever the host's order.
 */
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vantorix::audio {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Reads a little-endian 32-bit value with unchecked indexing, so the caller must ensure at + 4 <=
// in.size().
std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
         static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}
std::uint16_t GetU16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}
// Unlike GetU32 this checks bounds, so a tag cut off by the end of the buffer compares unequal
// instead of reading past it.
bool TagAt(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
  return at + 4 <= in.size() && std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::uint8_t> EncodeWave(const MonoSound& sound) {
  // Two bytes per sample, so 22050 samples give 44100 data bytes. The RIFF size is this plus the
  // 36 header bytes that follow the RIFF size field.
  const auto data_bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  PutTag(out, "RIFF");
  PutU32(out, 36 + data_bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(sound.rate));
  // Byte rate is rate times block align, where block align is 2 bytes for one 16-bit channel. The
  // next two fields are that block align and the 16 bits per sample.
  PutU32(out, static_cast<std::uint32_t>(sound.rate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, data_bytes);
  for (float s : sound.samples) {
    // Clamping first keeps the rounded value within [-32767, 32767], so the int16_t cast cannot
    // overflow. For example 0.5 gives 16383.5, which rounds away from zero to 16384, and 1.7
    // clamps to 32767.
    const double scaled = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
  }
  return out;
}

MonoSound DecodeWave(const std::vector<std::uint8_t>& in) {
  if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) {
    throw std::runtime_error("not a RIFF WAVE file");
  }
  int channels = 0;
  int bits = 0;
  MonoSound sound;
  std::size_t at = 12;
  // Each chunk is an 8-byte header (tag, then size) followed by its body. The loop ends once fewer
  // than 8 bytes remain.
  while (at + 8 <= in.size()) {
    std::size_t size = GetU32(in, at + 4);
    const std::size_t body = at + 8;
    // Some writers that stream to a pipe leave the size open; take the rest.
    if (size > in.size() - body) size = in.size() - body;
    // A fmt chunk shorter than 16 bytes is passed over as unknown, and a later data chunk then
    // fails the channels and bits check. Bits per sample sits at offset 14 of the fmt body.
    if (TagAt(in, at, "fmt ") && size >= 16) {
      if (GetU16(in, body) != 1) throw std::runtime_error("WAVE file is not PCM");
      channels = GetU16(in, body + 2);
      sound.rate = static_cast<int>(GetU32(in, body + 4));
      bits = GetU16(in, body + 14);
    } else if (TagAt(in, at, "data")) {
      // Channels and bits stay 0 until a fmt chunk has been read, so a data chunk that comes first
      // is rejected here.
      if (channels < 1 || bits != 16) throw std::runtime_error("WAVE file is not 16-bit PCM");
      // Only whole frames are kept: with 2 channels and a 10-byte body, frames is 2 and the last 2
      // bytes are ignored.
      const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
      sound.samples.resize(frames);
      for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
          sum += static_cast<std::int16_t>(GetU16(in, body + (f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2));
        }
        // Takes the mean of the channels and divides by 32768, so the int16 range maps onto [-1,
        // 1). Stereo samples 1000 and 3000 give 2000 / 32768, about 0.061.
        sound.samples[f] = static_cast<float>(sum / channels / 32768.0);
      }
      // Decoding returns at the first data chunk, and nothing after it is read.
      return sound;
    }
    // An odd-sized body is followed by one pad byte, so a 5-byte body moves the cursor on by 14 (8
    // + 5 + 1).
    at = body + size + (size & 1);
  }
  throw std::runtime_error("WAVE file has no data chunk");
}

void WriteWaveFile(const std::string& path, const MonoSound& sound) {
  const auto bytes = EncodeWave(sound);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This is checked only after the write, so a failed open is also reported here through the
  // stream's fail state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

MonoSound ReadWaveFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  // Reads the whole file into memory. The extra parentheses stop the declaration from parsing as a
  // function.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeWave(bytes);
}

}  // namespace vantorix::audio
