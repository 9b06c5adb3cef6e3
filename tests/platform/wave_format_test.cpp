// The check a sound file passes before the mixer gets it: RIFF chunks are
// walked to the data, and the format must be one the mixer converts
// without the sample growing out of proportion.

#include "platform/wave_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "support/scratch_folder.h"

namespace vantorix {
namespace {

// Writes the low 16 bits of value as two bytes, low byte first; higher bits are dropped, so
// 0x12345 writes 0x45 then 0x23.
void PutLe16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
// Little-endian 32 bits as two 16-bit halves: 22050 (0x5622) becomes 0x22 0x56 0x00 0x00.
void PutLe32(std::string& out, uint32_t value) {
  PutLe16(out, value & 0xFFFF);
  PutLe16(out, value >> 16);
}
// Builds id, a four-byte length and the body; a given length replaces only the size field, so a
// chunk can claim more or fewer bytes than it holds. Odd bodies get no pad byte here; callers
// append it themselves.
std::string Chunk(const std::string& id, const std::string& body, std::optional<uint32_t> length = {}) {
  std::string out = id;
  PutLe32(out, length ? *length : static_cast<uint32_t>(body.size()));
  return out + body;
}

// A small WAVE file; every field can be set to a damaged value.
struct WaveFixture {
  uint32_t Format = 1;
  uint32_t Channels = 1;
  uint32_t Rate = 22050;
  uint32_t Bits = 16;
  std::string FormatExtra{};           // bytes after the 16 common fields
  // Left empty, the field holds the true size of the format body.
  std::optional<uint32_t> FormatLength{};
  std::string Before{};                // chunks in front of "fmt "
  uint32_t DataBytes = 64;
  std::optional<uint32_t> DataLength{};  // the data chunk's length field
  bool DataFirst = false;
  // Leaves the data chunk out entirely, so DataBytes and DataLength then have no effect.
  bool NoData = false;

  // Byte rate and block align are derived from Rate, Channels and Bits. With the defaults the file
  // is 108 bytes: a 24-byte format chunk, a 72-byte data chunk and "WAVE" make a RIFF length of
  // 100.
  std::string Build() const {
    std::string fields;
    PutLe16(fields, Format);
    PutLe16(fields, Channels);
    PutLe32(fields, Rate);
    PutLe32(fields, Rate * Channels * Bits / 8);
    PutLe16(fields, Channels * Bits / 8);
    PutLe16(fields, Bits);
    const std::string format = Chunk("fmt ", fields + FormatExtra, FormatLength);
    const std::string data = NoData ? "" : Chunk("data", std::string(DataBytes, '\x40'), DataLength);
    const std::string body = "WAVE" + Before + (DataFirst ? data + format : format + data);
    std::string out = "RIFF";
    // The RIFF length always matches the built body, so damage comes only from the inner fields.
    PutLe32(out, static_cast<uint32_t>(body.size()));
    return out + body;
  }
};

// WaveProblem reads from a stream; an empty result means the bytes passed, otherwise the text
// names the problem.
std::string ProblemOf(const std::string& bytes) {
  std::istringstream in(bytes);
  return WaveProblem(in);
}

TEST(WaveFormat, AcceptsPlainPcmWithinTheRanges) {
  struct Case {
    const char* what;
    WaveFixture wave;
  };
  // The pad byte after "abc" is added by hand because Chunk never pads; data of 7 bytes ends the
  // file on an odd length with no pad and still passes.
  const Case cases[] = {
      {"the game's own kind", {}},
      {"stereo 8-bit", {.Channels = 2, .Rate = 44100, .Bits = 8}},
      {"lowest rate", {.Rate = kMinWaveRate}},
      {"highest rate", {.Rate = kMaxWaveRate}},
      {"format chunk with an extension size", {.FormatExtra = std::string(2, '\0')}},
      {"odd-length chunk and its pad byte before the format", {.Before = Chunk("LIST", "abc") + '\0'}},
      {"empty data", {.DataBytes = 0}},
      {"data exactly to the end of the file", {.DataBytes = 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProblemOf(c.wave.Build()), "") << c.what;
}

// Only format 1 passes, and each case breaks a single field. The expected messages put
// kMinWaveRate - 1 at 3999 Hz and kMaxWaveRate + 1 at 192001 Hz.
TEST(WaveFormat, RefusesFormatsTheMixerWouldBlowUp) {
  struct Case {
    WaveFixture wave;
    const char* problem;
  };
  const Case cases[] = {
      {{.Rate = 1}, "sample rate 1 Hz"},
      {{.Rate = 0}, "sample rate 0 Hz"},
      {{.Rate = kMinWaveRate - 1}, "sample rate 3999 Hz"},
      {{.Rate = kMaxWaveRate + 1}, "sample rate 192001 Hz"},
      {{.Rate = 0xFFFFFFFFu}, "sample rate 4294967295 Hz"},
      {{.Channels = 0}, "0 channels"},
      {{.Channels = 3}, "3 channels"},
      {{.Bits = 4}, "4 bits a sample"},
      {{.Bits = 24}, "24 bits a sample"},
      {{.Format = 3, .Bits = 32}, "not PCM (format 3)"},
      {{.Format = 0xFFFE}, "not PCM (format 65534)"},
      {{.Format = 2}, "not PCM (format 2)"},
  };
  // The expected problem also labels the failing case.
  for (const Case& c : cases) EXPECT_EQ(ProblemOf(c.wave.Build()), c.problem) << c.problem;
}

// Chunk lengths are checked against the bytes actually present: a length of 11 over 10 bytes at
// the end of the file already counts as running past it.
TEST(WaveFormat, RefusesChunksThatDoNotAddUp) {
  struct Case {
    const char* what;
    WaveFixture wave;
    const char* problem;
  };
  const Case cases[] = {
      {"data one byte longer than the file", {.DataBytes = 10, .DataLength = 11},
       "a chunk runs past the end of the file"},
      {"data of 4 GiB", {.DataLength = 0xFFFFFFFFu}, "a chunk runs past the end of the file"},
      {"chunk before the format claiming too much", {.Before = Chunk("LIST", "ab", 0x7FFFFFF0u)},
       "a chunk runs past the end of the file"},
      {"format chunk of 14 bytes", {.FormatLength = 14, .DataBytes = 0}, "format chunk is too short"},
      {"data before the format", {.DataFirst = true}, "data chunk before the format chunk"},
      {"no data chunk", {.NoData = true}, "no data chunk"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProblemOf(c.wave.Build()), c.problem) << c.what;

  // The explicit length of 12 keeps the embedded zero bytes, which a plain C string would stop at;
  // a RIFF length of 4 covers only "WAVE", so no chunks follow.
  EXPECT_EQ(ProblemOf(std::string("RIFF\4\0\0\0WAVE", 12)), "no format chunk");
  EXPECT_EQ(ProblemOf(std::string("RIFF\4\0\0\0AVI ", 12)), "not a RIFF WAVE file");
  // Input shorter than the 12-byte header fails with the same message as a wrong form type.
  EXPECT_EQ(ProblemOf("RIFF"), "not a RIFF WAVE file");
  EXPECT_EQ(ProblemOf(""), "not a RIFF WAVE file");
}

// WaveFileProblem takes a path and gives the same messages as the stream check, plus "cannot be
// read" for a file that was never written.
TEST(WaveFormat, FilesAreCheckedLikeStreams) {
  testing::ScratchFolder folder;
  EXPECT_EQ(WaveFileProblem(folder.Write("ok.wav", WaveFixture{}.Build())), "");
  EXPECT_EQ(WaveFileProblem(folder.Write("slow.wav", WaveFixture{.Rate = 1}.Build())), "sample rate 1 Hz");
  EXPECT_EQ(WaveFileProblem(folder / "missing.wav"), "cannot be read");
}

}  // namespace
}  // namespace vantorix
