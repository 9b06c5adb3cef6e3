/*
 * Turns a ModSong into the bytes of an M.K. module. The output is a fixed header (title, 31 sample
 * headers, order count, restart byte, 128 order entries and the tag), then every pattern's cells
 * in order, then the sample bodies. EncodeMod checks each limit before or while writing and throws
 * std::invalid_argument, so it returns no partial output. NotePeriod is the note-to-period map
 * that the reader and the renderer also use.
 */
#include "mod_module.h"

#include <algorithm>
#include <stdexcept>

namespace vantorix::audio {
namespace {

constexpr std::array<int, kModNoteCount> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

// Writes exactly `width` bytes: longer text is cut, and shorter text is padded with zero bytes.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// Only the low 16 bits are written, high byte first; EncodeMod's size checks keep lengths inside
// that range.
void PutWordBigEndian(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

int NotePeriod(int note) {
  if (note < 0 || note >= kModNoteCount) throw std::invalid_argument("note outside C-1..B-3");
  return kPeriods[static_cast<std::size_t>(note)];
}

std::vector<std::uint8_t> EncodeMod(const ModSong& song) {
  if (song.samples.size() > kModMaxSamples) throw std::invalid_argument("more than 31 samples");
  if (song.order.empty() || song.order.size() > 128) throw std::invalid_argument("order list must hold 1..128 entries");
  if (song.patterns.empty() || song.patterns.size() > kModMaxPatterns) throw std::invalid_argument("1..64 patterns");
  for (int p : song.order) {
    if (p < 0 || p >= static_cast<int>(song.patterns.size())) throw std::invalid_argument("order names a missing pattern");
  }
  // Every stored pattern must be reachable, or players count them wrong.
  for (std::size_t p = 0; p < song.patterns.size(); ++p) {
    // DecodeMod works out how many patterns are stored from the highest number in the order list,
    // so a stored pattern that the list never names could be left out of that count.
    if (std::find(song.order.begin(), song.order.end(), static_cast<int>(p)) == song.order.end()) {
      throw std::invalid_argument("pattern not in the order list");
    }
  }

  std::vector<std::uint8_t> out;
  PutText(out, song.title, 20);
  std::vector<std::vector<std::int8_t>> bodies;
  for (int i = 0; i < kModMaxSamples; ++i) {
    // Slots past the song's samples get an empty header: length 0 and a loop length of one word,
    // which the reader takes as no loop.
    if (i >= static_cast<int>(song.samples.size())) {
      PutText(out, "", 22);
      PutWordBigEndian(out, 0);
      out.push_back(0);
      out.push_back(0);
      PutWordBigEndian(out, 0);
      PutWordBigEndian(out, 1);
      continue;
    }
    const ModSample& s = song.samples[static_cast<std::size_t>(i)];
    std::vector<std::int8_t> body = s.data;
    // Lengths are stored in words, so an odd body gets one zero byte; the limit below is the
    // largest word count 16 bits can hold.
    if (body.size() & 1) body.push_back(0);
    if (body.size() > 2 * 65535) throw std::invalid_argument("sample longer than 128 KiB");
    if (s.loop_length > 0) {
      if ((s.loop_start | s.loop_length) & 1) throw std::invalid_argument("sample loop must be whole words");
      if (s.loop_start + s.loop_length > body.size()) throw std::invalid_argument("sample loop past its end");
    } else if (body.size() >= 2 && (body[0] != 0 || body[1] != 0)) {
      // Players repeat the first word after a one-shot ends: it must be silent.
      throw std::invalid_argument("one-shot sample must start with a silent word");
    }
    PutText(out, s.name, 22);
    PutWordBigEndian(out, body.size() / 2);
    out.push_back(0);  // finetune
    out.push_back(static_cast<std::uint8_t>(std::clamp(s.volume, 0, 64)));
    PutWordBigEndian(out, s.loop_length > 0 ? s.loop_start / 2 : 0);
    PutWordBigEndian(out, s.loop_length > 0 ? s.loop_length / 2 : 1);
    bodies.push_back(std::move(body));
  }
  out.push_back(static_cast<std::uint8_t>(song.order.size()));
  out.push_back(static_cast<std::uint8_t>(song.restart));
  // Unused order entries are written as 0, so the highest number in the list is still the last
  // stored pattern.
  for (int i = 0; i < 128; ++i) {
    out.push_back(i < static_cast<int>(song.order.size()) ? static_cast<std::uint8_t>(song.order[static_cast<std::size_t>(i)]) : 0);
  }
  PutText(out, "M.K.", 4);
  for (const ModPattern& pattern : song.patterns) {
    for (const auto& row : pattern.rows) {
      for (const ModCell& cell : row) {
        const int period = cell.note >= 0 ? NotePeriod(cell.note) : 0;
        if (cell.sample < 0 || cell.sample > kModMaxSamples || cell.effect < 0 || cell.effect > 15 || cell.param < 0 ||
            cell.param > 255) {
          throw std::invalid_argument("pattern cell out of range");
        }
        // A cell packs the sample's high nibble with the period's top four bits, then the period's
        // low byte, then the sample's low nibble with the effect, then the parameter. Sample 17
        // with period 428 gives 0x11, 0xAC, 0x10 | effect, param. A cell with no note writes
        // period 0.
        out.push_back(static_cast<std::uint8_t>((cell.sample & 0xF0) | (period >> 8)));
        out.push_back(static_cast<std::uint8_t>(period & 0xFF));
        out.push_back(static_cast<std::uint8_t>(((cell.sample & 0x0F) << 4) | cell.effect));
        out.push_back(static_cast<std::uint8_t>(cell.param));
      }
    }
  }
  // Bodies follow the patterns in sample order, padded as above, so the header lengths locate each
  // body.
  for (const auto& body : bodies) {
    for (std::int8_t b : body) out.push_back(static_cast<std::uint8_t>(b));
  }
  return out;
}

}  // namespace vantorix::audio
