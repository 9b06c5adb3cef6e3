// One-shot explosions: their patterns frame by frame, the frame that ends
// them, where they are drawn and on which layer.

#include <gtest/gtest.h>

#include <ostream>

#include "combat/combat_fixture.h"

namespace vantorix {
namespace {

using testing::CombatTest;
using testing::DrawnPattern;

class ExplosionTest : public CombatTest {
 protected:
  // The local tank stays out of the picture and the camera stays at 0, 0.
  ExplosionTest() { Form().Eliminated = true; }

  // One pass of the engine as the match frame runs it.
  void EngineFrame(int move_count) {
    h.Surface().Fill(0);
    Engine().MoveAll(move_count);
    Engine().PurgeDead();
    Engine().DrawAll();
  }
};

TEST_F(ExplosionTest, TwentyPatternsAt16MsShow0_0_1_2_3AndEndInThe26thFrame) {
  auto blast = Form().CreateExplosion(kImgExplode3, 320, 240);
  EXPECT_EQ(blast->FrameCount, 20);
  h.Surface().Fill(0);
  Engine().DrawAll();  // the frame that made it draws it before it moves
  std::vector<int> shown = {DrawnAt(320, 240) ? DrawnAt(320, 240)->Pattern : -1};
  for (int frame = 1; frame <= 25; ++frame) {
    EngineFrame(16);
    ASSERT_FALSE(blast->Finished) << frame;
    const auto drawn = DrawnAt(320, 240);
    shown.push_back(drawn ? drawn->Pattern : -1);
  }
  // 0, 0.8, 1.6, 2.4, ... 20.0 (never past 20 before the 26th frame).
  std::vector<int> expected = {0};
  for (int frame = 1; frame <= 25; ++frame) expected.push_back(frame * 4 / 5 < 20 ? frame * 4 / 5 : -1);
  expected[25] = 19;  // 25 x 0.8 adds up to a little under 20 in single precision
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(blast->Visible);
  EngineFrame(16);
  EXPECT_TRUE(blast->Finished);
  EXPECT_FALSE(blast->Visible);
  EXPECT_NEAR(blast->FramePos, 20.8f, 1e-4);
  // Purged at once, its Finished still readable through the holder.
  EXPECT_TRUE(All<TExplode>().empty());
  EXPECT_EQ(DrawnAt(320, 240), std::nullopt);
}

TEST_F(ExplosionTest, LandingExactlyOnThePatternCountDrawsNothingAndEndsNextFrame) {
  auto blast = Form().CreateExplosion(kImgExplode3, 320, 240);
  for (int frame = 1; frame <= 19; ++frame) EngineFrame(20);  // 1.0 a frame
  EXPECT_EQ(DrawnAt(320, 240), (DrawnPattern{kImgExplode3, 19}));
  EngineFrame(20);
  EXPECT_EQ(blast->FramePos, 20.0f);
  EXPECT_FALSE(blast->Finished);
  EXPECT_FALSE(blast->IsDead());
  EXPECT_EQ(DrawnAt(320, 240), std::nullopt);
  EngineFrame(1);
  EXPECT_TRUE(blast->Finished);
  EXPECT_TRUE(All<TExplode>().empty());
}

struct PlacementCase {
  const char* What;
  int Image;
  int Size;
  int Patterns;
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.What; }
};

class Placement : public ExplosionTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, CentredOnItsPointWithTheSizeOfItsPattern) {
  const PlacementCase& c = GetParam();
  auto blast = Form().CreateExplosion(c.Image, 300, 200);
  EXPECT_EQ(blast->Width, c.Size);
  EXPECT_EQ(blast->Height, c.Size);
  EXPECT_EQ(blast->FrameCount, c.Patterns);
  EXPECT_EQ(blast->FramePos, 0);
  EXPECT_EQ(blast->Z(), 10);
  EXPECT_TRUE(blast->Visible);
  EXPECT_FALSE(blast->Finished);
  h.Surface().Fill(0);
  Engine().DrawAll();
  const int left = 300 - c.Size / 2, top = 200 - c.Size / 2;
  EXPECT_EQ(DrawnAt(left, top), (DrawnPattern{c.Image, 0}));
  EXPECT_EQ(DrawnAt(left + c.Size - 1, top + c.Size - 1), (DrawnPattern{c.Image, 0}));
  EXPECT_EQ(DrawnAt(left - 1, top), std::nullopt);
  EXPECT_EQ(DrawnAt(left, top + c.Size), std::nullopt);
  // Its box starts at the point itself: with the box just right of the
  // screen nothing is drawn, though the left half of its picture would show.
  Engine().ViewX = 640 - 300;
  h.Surface().Fill(0);
  Engine().DrawAll();
  EXPECT_EQ(PixelsOf(c.Image), 0);
  Engine().ViewX = 639 - 300;
  h.Surface().Fill(0);
  Engine().DrawAll();
  EXPECT_EQ(PixelsOf(c.Image), (c.Size / 2 + 1) * c.Size);
}

INSTANTIATE_TEST_SUITE_P(
    Images, Placement,
    ::testing::Values(PlacementCase{"bullet_burst", kImgMgunExplode, 13, 5},
                      PlacementCase{"rocket_hit", kImgExplode3, 140, 20},
                      PlacementCase{"trail_puff", kImgRocketFlame, 52, 5}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.What; });

TEST_F(ExplosionTest, TrailPuffsLieUnderRocketsAndTanks) {
  Form().FireRocket(192, 77, 284, 184, false);  // the rocket's box at 300, 200
  auto rocket = Only<TRocket>();
  rocket->TrailTimer = 25;
  rocket->Advance(1);  // a puff at 300, 200
  auto puff = Only<TExplode>();
  EXPECT_EQ(puff->Z(), 2);
  h.Surface().Fill(0);
  Engine().DrawAll();
  EXPECT_EQ(DrawnAt(300, 200)->Image, kImgRocket);
  EXPECT_EQ(DrawnAt(300 - 26, 200 - 26)->Image, kImgRocketFlame);
}

TEST_F(CombatTest, ATanksDeathExplosionIsCentred16PixelsUpLeftOfItsCentre) {
  Tank().Health = 0;
  Frames(2);
  ASSERT_TRUE(Tank().DeathExplosion);
  auto blast = Tank().DeathExplosion;
  EXPECT_EQ(blast->ImageIndex, kImgExplode3);
  EXPECT_EQ(blast->X, 400);
  EXPECT_EQ(blast->Y, 300);
  // Drawn from (X - 70, Y - 70) on the screen: the camera shows the tank's
  // centre at (320, 240), its corner at (304, 224).
  EXPECT_EQ(DrawnAt(304 - 70, 224 - 70), (DrawnPattern{kImgExplode3, 0}));
  EXPECT_EQ(DrawnAt(304 + 69, 224 + 69), (DrawnPattern{kImgExplode3, 0}));
  EXPECT_EQ(DrawnAt(304 + 70, 224), std::nullopt);
}

}  // namespace
}  // namespace vantorix
