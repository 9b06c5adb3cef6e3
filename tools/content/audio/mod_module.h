#pragma once
// ProTracker modules ("M.K.", 4 channels, 31 samples) as plain data, and
// their encoding into the byte layout every module player reads.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::audio {

constexpr int kModChannels = 4;
constexpr int kModRows = 64;
constexpr int kModMaxSamples = 31;
constexpr int kModNoteCount = 36;  // C-1 .. B-3
constexpr int kModMaxPatterns = 64;

// Playback rate of a sample played at C-2 (and at C-3) on a PAL machine:
// instruments are synthesised at these rates so that their written pitch
// is the pitch heard.
constexpr double kRateAtC2 = 7093789.2 / (428.0 * 2.0);
constexpr double kRateAtC3 = 7093789.2 / (214.0 * 2.0);

// Amiga period of note 0..35 (0 = C-1).
int NotePeriod(int note);

struct ModSample {
  std::string name;
  std::vector<std::int8_t> data;
  int volume = 64;  // 0..64
  // A sample loops from loop_start for loop_length bytes; 0 = plays once.
  std::size_t loop_start = 0;
  std::size_t loop_length = 0;
};

struct ModCell {
  int note = -1;    // 0..35, or -1 for no note
  int sample = 0;   // 1..31, 0 keeps the channel's sample
  int effect = 0;   // 0x0..0xF
  int param = 0;    // 0x00..0xFF
};

struct ModPattern {
  std::array<std::array<ModCell, kModChannels>, kModRows> rows{};
};

struct ModSong {
  std::string title;
  std::vector<ModSample> samples;  // at most 31; sample number = index + 1
  std::vector<ModPattern> patterns;
  std::vector<int> order;          // pattern numbers, 1..128 entries
  int restart = 0;                 // order position to loop back to
};

// Throws std::invalid_argument when the song breaks a format limit.
std::vector<std::uint8_t> EncodeMod(const ModSong& song);

}  // namespace vantorix::audio
