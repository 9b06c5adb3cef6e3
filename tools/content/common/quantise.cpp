/*
 * Counts and reduces a picture's colours. DistinctColours sorts the packed colours and drops
 * duplicates. LimitColours builds a histogram of the non-reserved colours, splits it into boxes by
 * a pixel-weighted median cut, and uses each box's weighted average as a palette entry. It then
 * maps every colour to its nearest entry under a green-weighted distance and repaints the picture.
 */
#include "quantise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace vantorix::content {

std::vector<Rgb> DistinctColours(const Raster& picture) {
  std::vector<uint32_t> packed;
  packed.reserve(picture.Pixels().size());
  for (Rgb c : picture.Pixels()) packed.push_back(PackRgb(c));
  std::sort(packed.begin(), packed.end());
  // Sorting first puts equal values next to each other, which std::unique needs.
  packed.erase(std::unique(packed.begin(), packed.end()), packed.end());
  std::vector<Rgb> out;
  out.reserve(packed.size());
  for (uint32_t v : packed) out.push_back(UnpackRgb(v));
  return out;
}

int CountColours(const Raster& picture) { return static_cast<int>(DistinctColours(picture).size()); }

namespace {

struct WeightedColour {
  Rgb colour;
  uint64_t count;
};

struct Box {
  std::vector<WeightedColour> colours;
  // Channel 0 is red, 1 is green, and any other value is blue.
  int Channel(const WeightedColour& w, int ch) const {
    return ch == 0 ? w.colour.r : ch == 1 ? w.colour.g : w.colour.b;
  }
  // Widest channel and its range.
  std::pair<int, int> Widest() const {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (const auto& w : colours)
      for (int ch = 0; ch < 3; ++ch) {
        lo[ch] = std::min(lo[ch], Channel(w, ch));
        hi[ch] = std::max(hi[ch], Channel(w, ch));
      }
    int best = 0;
    for (int ch = 1; ch < 3; ++ch)
      if (hi[ch] - lo[ch] > hi[best] - lo[best]) best = ch;
    return {best, hi[best] - lo[best]};
  }
  Rgb Average() const {
    double r = 0, g = 0, b = 0, n = 0;
    for (const auto& w : colours) {
      r += w.colour.r * static_cast<double>(w.count);
      g += w.colour.g * static_cast<double>(w.count);
      b += w.colour.b * static_cast<double>(w.count);
      n += static_cast<double>(w.count);
    }
    // Weights each colour by its pixel count and rounds half up.
    return Rgb{static_cast<uint8_t>(r / n + 0.5), static_cast<uint8_t>(g / n + 0.5),
               static_cast<uint8_t>(b / n + 0.5)};
  }
};

int Distance(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // Green counts most to the eye.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

void LimitColours(Raster& picture, int max_colours, const Rgb* reserved) {
  if (CountColours(picture) <= max_colours) return;
  std::map<uint32_t, uint64_t> histogram;
  for (Rgb c : picture.Pixels())
    if (!(reserved && c == *reserved)) ++histogram[PackRgb(c)];
  // The reserved colour takes one slot, so max_colours 256 with a reserved colour leaves room for
  // 255 boxes.
  int budget = max_colours - (reserved ? 1 : 0);
  std::vector<Box> boxes(1);
  for (const auto& [packed, count] : histogram) boxes[0].colours.push_back({UnpackRgb(packed), count});
  while (static_cast<int>(boxes.size()) < budget) {
    // Split the box with the widest spread, weighted by how many pixels it covers.
    int pick = -1;
    double best = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      // A box holding one colour cannot be split.
      if (boxes[i].colours.size() < 2) continue;
      uint64_t pixels = 0;
      for (const auto& w : boxes[i].colours) pixels += w.count;
      // The score is the range times the square root of the pixel count. A box spanning 100 levels
      // over 400 pixels scores 2000 and beats one spanning 150 levels over 100 pixels, which
      // scores 1500.
      double score = boxes[i].Widest().second * std::sqrt(static_cast<double>(pixels));
      if (score > best) {
        best = score;
        pick = static_cast<int>(i);
      }
    }
    // Distinct colours always differ in some channel, so this stops early only when every box
    // holds a single colour.
    if (pick < 0) break;
    Box& box = boxes[static_cast<size_t>(pick)];
    int ch = box.Widest().first;
    // stable_sort keeps colours with equal channel values in histogram order, so the split is the
    // same on every run.
    std::stable_sort(box.colours.begin(), box.colours.end(), [&](const WeightedColour& a, const WeightedColour& b) {
      return box.Channel(a, ch) < box.Channel(b, ch);
    });
    uint64_t total = 0;
    for (const auto& w : box.colours) total += w.count;
    uint64_t half = 0;
    size_t cut = 0;
    while (cut < box.colours.size() - 1 && half + box.colours[cut].count <= total / 2) half += box.colours[cut++].count;
    // If the first colour alone is heavier than half, the lower part would be empty. Forcing cut
    // to 1 keeps both parts non-empty.
    if (cut == 0) cut = 1;
    Box other;
    other.colours.assign(box.colours.begin() + static_cast<long>(cut), box.colours.end());
    box.colours.resize(cut);
    boxes.push_back(std::move(other));
  }
  std::vector<Rgb> palette;
  for (const Box& b : boxes) palette.push_back(b.Average());
  if (reserved) {
    // Keep averages off the reserved colour so nothing else turns into it.
    for (Rgb& p : palette)
      if (p == *reserved) p.g = static_cast<uint8_t>(p.g < 128 ? p.g + 4 : p.g - 4);
  }
  std::map<uint32_t, Rgb> mapping;
  for (const auto& entry : histogram) {
    Rgb c = UnpackRgb(entry.first);
    int best = std::numeric_limits<int>::max();
    // On a tie the first palette entry found is kept.
    Rgb chosen = palette[0];
    for (Rgb p : palette) {
      int d = Distance(c, p);
      if (d < best) {
        best = d;
        chosen = p;
      }
    }
    mapping[entry.first] = chosen;
  }
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      Rgb c = picture.Get(x, y);
      // Reserved pixels are skipped, since mapping holds no entry for them.
      if (reserved && c == *reserved) continue;
      picture.Set(x, y, mapping[PackRgb(c)]);
    }
}

}  // namespace vantorix::content
