// The preview mix's duck follows the game's: a line ducks the music from
// the mixing buffer it starts in to the one it ends in, effects never do,
// and overlapping lines keep it down until the last ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview_timeline.h"

namespace vantorix::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 1024;

std::vector<std::size_t> DuckedIndices(const std::vector<Cue>& cues,
                                       const std::vector<std::size_t>& frames) {
  const auto ducked = DuckedBuffers(cues, frames, kRate, kFrames, 12);
  std::vector<std::size_t> out;
  for (std::size_t b = 0; b < ducked.size(); ++b)
    if (ducked[b]) out.push_back(b);
  return out;
}

TEST(PreviewDuck, LineDucksFromTheBufferItStartsInToTheOneItEndsIn) {
  // 10 ms in: the play lands at the start of buffer 1; 3000 frames end in buffer 3.
  EXPECT_EQ(DuckedIndices({{0.01, "rush"}}, {3000}), (std::vector<std::size_t>{1, 2, 3}));
  // Exactly one buffer long, starting on a boundary: that buffer only.
  EXPECT_EQ(DuckedIndices({{2.0 * kFrames / kRate, "mines"}}, {kFrames}),
            (std::vector<std::size_t>{2}));
}

TEST(PreviewDuck, EffectsNeverDuck) {
  EXPECT_TRUE(
      DuckedIndices({{0.0, "ex"}, {0.0, "m"}, {0.05, "rock"}}, {40000, 4000, 20000}).empty());
}

TEST(PreviewDuck, OverlappingLinesJoinAndLinesPastTheEndAreCut) {
  EXPECT_EQ(DuckedIndices({{0.0, "battle"}, {0.03, "rush"}, {0.0, "ex"}}, {2048, 2048, 9000}),
            (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(DuckedIndices({{10.0 * kFrames / kRate, "health"}}, {10 * kFrames}),
            (std::vector<std::size_t>{10, 11}));
}

TEST(PreviewCues, AnnouncerLinesAndEveryKindOfFightSoundAppear) {
  std::vector<std::string> names;
  for (const Cue& cue : PreviewCues()) {
    EXPECT_GE(cue.seconds, 0.0);
    EXPECT_LT(cue.seconds, kPreviewSeconds - 2.0) << cue.name << " would be cut off";
    names.push_back(cue.name);
  }
  for (const char* wanted :
       {"m", "m1", "m2", "m3", "rock", "ex", "flame", "g", "battle", "eliminated"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

}  // namespace
}  // namespace vantorix::audio
