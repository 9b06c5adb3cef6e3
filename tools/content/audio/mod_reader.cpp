/*
 * Parses the layout EncodeMod writes back into a ModSong. DecodeMod reads the title and order list
 * first, then the patterns, and only then the sample headers. Sample bodies start after the last
 * pattern, so the pattern count must be known before any body can be found. Periods become notes
 * through NoteOfPeriod. A wrong tag or cut-short input throws std::invalid_argument.
 */
#include "mod_reader.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vantorix::audio {
namespace {

// 20 title bytes plus 31 headers of 30 bytes end at 950. The order count and restart bytes, 128
// order entries and the four-byte tag then bring the header to 1084.
constexpr std::size_t kHeaderBytes = 1084;
constexpr std::size_t kSampleHeaderAt = 20;
constexpr std::size_t kSampleHeaderBytes = 30;
constexpr std::size_t kOrderCountAt = 950;
constexpr std::size_t kOrderAt = 952;
constexpr std::size_t kPatternBytes = kModRows * kModChannels * 4;

// Reads a big-endian 16-bit word; callers double it because the format stores lengths in words.
std::size_t Word(const std::vector<std::uint8_t>& m, std::size_t at) {
  return static_cast<std::size_t>(m[at] << 8 | m[at + 1]);
}

std::string Text(const std::vector<std::uint8_t>& m, std::size_t at, std::size_t width) {
  std::string text;
  // Stops at the first zero byte or at `width`, so the zero padding PutText writes is dropped.
  for (std::size_t i = 0; i < width && m[at + i] != 0; ++i) text.push_back(static_cast<char>(m[at + i]));
  return text;
}

// Hand-written modules may hold periods between the table's notes; they
// are heard as the nearest note.
int NoteOfPeriod(int period) {
  if (period == 0) return -1;
  int best = 0;
  // Only a strictly closer period replaces `best`, so ties keep the lower note. Period 416 is 12
  // from both 428 and 404 and reads as note 12. Periods past either end of the table snap to note
  // 0 or note 35.
  for (int note = 1; note < kModNoteCount; ++note) {
    if (std::abs(NotePeriod(note) - period) < std::abs(NotePeriod(best) - period)) best = note;
  }
  return best;
}

}  // namespace

ModSong DecodeMod(const std::vector<std::uint8_t>& m) {
  if (m.size() < kHeaderBytes || Text(m, 1080, 4) != "M.K.") throw std::invalid_argument("not an M.K. module");
  ModSong song;
  song.title = Text(m, 0, 20);
  const int length = m[kOrderCountAt];
  if (length < 1 || length > 128) throw std::invalid_argument("order list length outside 1..128");
  // A restart position past the order list falls back to position 0.
  song.restart = m[kOrderCountAt + 1] < length ? m[kOrderCountAt + 1] : 0;
  int highest = 0;
  // The pattern count comes from all 128 entries, not just the first `length`, so patterns named
  // only past the song's end are still stepped over before the sample bodies.
  for (std::size_t i = 0; i < 128; ++i) highest = std::max(highest, static_cast<int>(m[kOrderAt + i]));
  for (int i = 0; i < length; ++i) song.order.push_back(m[kOrderAt + static_cast<std::size_t>(i)]);

  const std::size_t pattern_count = static_cast<std::size_t>(highest) + 1;
  std::size_t body_at = kHeaderBytes + pattern_count * kPatternBytes;
  if (body_at > m.size()) throw std::invalid_argument("module cut short in its patterns");
  for (std::size_t p = 0; p < pattern_count; ++p) {
    ModPattern pattern;
    for (std::size_t row = 0; row < kModRows; ++row) {
      for (std::size_t ch = 0; ch < kModChannels; ++ch) {
        const std::size_t at = kHeaderBytes + p * kPatternBytes + (row * kModChannels + ch) * 4;
        ModCell& cell = pattern.rows[row][ch];
        // Inverse of EncodeMod's packing: the sample number's high nibble sits in byte 0 and its
        // low nibble in byte 2.
        cell.sample = (m[at] & 0xF0) | (m[at + 2] >> 4);
        cell.note = NoteOfPeriod((m[at] & 0x0F) << 8 | m[at + 1]);
        cell.effect = m[at + 2] & 0x0F;
        cell.param = m[at + 3];
      }
    }
    song.patterns.push_back(pattern);
  }

  for (std::size_t s = 0; s < kModMaxSamples; ++s) {
    const std::size_t at = kSampleHeaderAt + s * kSampleHeaderBytes;
    ModSample sample;
    sample.name = Text(m, at, 22);
    const std::size_t bytes = 2 * Word(m, at + 22);
    sample.volume = std::min<int>(m[at + 25], 64);
    const std::size_t loop_start = 2 * Word(m, at + 26);
    const std::size_t loop_length = 2 * Word(m, at + 28);
    // Bodies are taken in header order from body_at, which advances by each body's length.
    if (body_at + bytes > m.size()) throw std::invalid_argument("module cut short in its samples");
    sample.data.assign(reinterpret_cast<const std::int8_t*>(m.data() + body_at),
                       reinterpret_cast<const std::int8_t*>(m.data() + body_at + bytes));
    body_at += bytes;
    // A loop of one word is the format's way of saying "no loop".
    if (loop_length > 2 && loop_start + loop_length <= bytes) {
      sample.loop_start = loop_start;
      sample.loop_length = loop_length;
    }
    // Empty slots are kept here, so cell sample numbers still equal index + 1; only trailing
    // empties are dropped below.
    song.samples.push_back(std::move(sample));
  }
  // Trailing empty sample slots carry nothing a player needs.
  while (!song.samples.empty() && song.samples.back().data.empty()) song.samples.pop_back();
  return song;
}

}  // namespace vantorix::audio
