/*
 * Finds the colours a level's drivable ground is mostly made of. It samples the picture wherever
 * the collision picture is white, reduces that sample to eight colours, then keeps each colour
 * whose share reaches min_share.
 */
#include "ground_colours.h"

#include "quantise.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vantorix::content {

std::vector<GroundColour> DominantGroundColours(const Raster& picture, const Raster& collision, double min_share) {
  // Both pictures are read at the same (x, y), so they must match in size.
  if (picture.Width() != collision.Width() || picture.Height() != collision.Height())
    throw std::runtime_error("level picture and collision picture differ in size");
  std::vector<Rgb> sample;
  constexpr Rgb kDrivable{255, 255, 255};
  for (int y = 0; y < picture.Height(); y += 2)
    for (int x = 0; x < picture.Width(); x += 2)
      if (collision.Get(x, y) == kDrivable) sample.push_back(picture.Get(x, y));
  if (sample.empty()) return {};

  // The sample is laid out as a one-row raster so that LimitColours can work on it.
  Raster strip(static_cast<int>(sample.size()), 1);
  for (size_t i = 0; i < sample.size(); ++i) strip.Set(static_cast<int>(i), 0, sample[i]);
  LimitColours(strip, 8);
  std::map<uint32_t, size_t> counts;
  for (Rgb c : strip.Pixels()) ++counts[PackRgb(c)];

  std::vector<GroundColour> out;
  for (const auto& [packed, count] : counts) {
    // The share is counted after reduction. For example, 400 of 1000 samples mapped to one colour
    // give a share of 0.4.
    double share = static_cast<double>(count) / static_cast<double>(sample.size());
    if (share >= min_share) out.push_back({UnpackRgb(packed), share});
  }
  std::sort(out.begin(), out.end(), [](const GroundColour& a, const GroundColour& b) { return a.share > b.share; });
  return out;
}

}  // namespace vantorix::content
