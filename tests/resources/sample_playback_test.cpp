// Playing samples by name, and only near the local tank.

#include <gtest/gtest.h>

#include "combat/player_tank.h"
#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FormHarness;

// Only "ex" and "rocket" are loaded; every other sample name stays known but unloaded.
class SamplePlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Form->WaveList.Load(WaveList::IndexOf("ex"), "ex.wav");
    h.Form->WaveList.Load(WaveList::IndexOf("rocket"), "rocket.wav");
  }
  FormHarness h;
};

// Name lookup ignores case, each call plays exactly one copy, and success writes nothing to the
// log.
TEST_F(SamplePlaybackTest, PlaysByNameIgnoringCaseOneCopyPerCall) {
  h.Form->PlaySample("ex");
  h.Form->PlaySample("EX");
  h.Form->PlaySample("Ex");
  h.Form->PlaySample("rocket");
  EXPECT_EQ(h.Fake.Sound->Played, (std::vector<std::string>{"ex.wav", "ex.wav", "ex.wav", "rocket.wav"}));
  EXPECT_TRUE(h.LogLines().empty());
}

TEST_F(SamplePlaybackTest, AnUnknownNameIsLoggedAndPlaysNothing) {
  h.Form->PlaySample("kaboom");
  EXPECT_TRUE(h.Fake.Sound->Played.empty());
  EXPECT_EQ(h.LogLines(), std::vector<std::string>{"ERROR -> Sample kaboom was not found"});
}

// "battle" is a sample name WaveList knows but that was never loaded. Unlike an unknown name, it
// plays nothing and logs nothing.
TEST_F(SamplePlaybackTest, AKnownButUnloadedSampleIsSilentWithoutComplaint) {
  h.Form->PlaySample("battle");
  EXPECT_TRUE(h.Fake.Sound->Played.empty());
  EXPECT_TRUE(h.LogLines().empty());
}

// The range is checked on each axis separately with a strict bound, so the heard area is a square.
// For example, (299.9, 299.9) is heard although its straight-line distance is about 424 pixels.
TEST_F(SamplePlaybackTest, NearMeansStrictlyInsideThreeHundredPixelsOnBothAxes) {
  h.Form->PlayerSprite->X = 1000;
  h.Form->PlayerSprite->Y = 2000;
  const struct {
    double dx, dy;
    bool heard;
  } cases[] = {
      {0, 0, true},          {299.9, 0, true},     {300, 0, false},     {-299.9, 0, true},
      {-300, 0, false},      {0, 299.9, true},     {0, 300, false},     {0, -299.9, true},
      {0, -300, false},      {299.9, 299.9, true}, {299.9, -300, false}, {-1000, 5, false},
  };
  // Played is cleared before each case, so the count belongs to that case alone.
  for (const auto& c : cases) {
    h.Fake.Sound->Played.clear();
    h.Form->PlaySampleNear("ex", 1000 + c.dx, 2000 + c.dy);
    EXPECT_EQ(h.Fake.Sound->Played.size(), c.heard ? 1u : 0u) << c.dx << ", " << c.dy;
  }
}

}  // namespace
}  // namespace vantorix
