// The level's collision map against shots, and pickups' animation.

#include <gtest/gtest.h>

#include "combat/projectiles.h"
#include "levels/level_fixture.h"
#include "platform/image_catalogue.h"

namespace vantorix {
namespace {

using testing::LevelHarness;

// A 100 x 100 level: free ground, with a wall square at (60, 60).
class CollisionMapTest : public ::testing::Test {
 protected:
  CollisionMapTest() {
    h.WriteLevel("Levels/WALLS.LEV", "ADDSP 10,10,0\n", {}, 100, 100, {{60, 60, 20, 20}});
    h.Start("WALLS");
    h.Form->DXSpriteEngine.ViewX = h.Form->DXSpriteEngine.ViewY = 0;
    // Solid pictures: white is not the key colour of any of them.
    // One pattern each, of the item's own pattern size.
    for (auto [image, size] : {std::pair{kImgShot, 4}, {kImgFlame, 24}, {kImgRocket, 32}, {kImgMine, 16}})
      h.Form->ImageList.SetPicture(image, Bitmap565(size, size, 0xFFFF));
  }
  template <class T>
  std::shared_ptr<T> Place(double x, double y, int image = kImgShot) {
    auto shot = h.Form->DXSpriteEngine.Create<T>(*h.Form, 1);
    shot->Image = image;
    shot->Width = shot->Height = 4;
    shot->X = x;
    shot->Y = y;
    return shot;
  }
  void CollideOnce() { h.Form->Level.CollisionMap->Advance(16); }
  LevelHarness h;
};

TEST_F(CollisionMapTest, WallsStopBulletsGrenadesAndFlamesButNotRocketsOrMines) {
  auto bulletOnWall = Place<TShot>(62, 62);
  auto bulletOnGround = Place<TShot>(20, 20);
  auto grenade = Place<TGrenade>(70, 70);
  grenade->Direction = 5;
  auto flame = Place<TFlame>(65, 61, kImgFlame);
  auto rocket = Place<TRocket>(66, 66, kImgRocket);
  auto mine = Place<TMine>(63, 70, kImgMine);
  CollideOnce();
  EXPECT_TRUE(bulletOnWall->Hit);
  EXPECT_FALSE(bulletOnGround->Hit);
  EXPECT_EQ(grenade->Direction, kStoppedGrenade);
  EXPECT_TRUE(flame->IsDead());
  EXPECT_FALSE(rocket->Hit);
  EXPECT_FALSE(rocket->IsDead());
  EXPECT_FALSE(mine->Triggered);
  EXPECT_FALSE(mine->IsDead());
}

TEST_F(CollisionMapTest, ABoxThatOnlyTouchesTheWallsEdgeIsNotStopped) {
  auto justOutside = Place<TShot>(56, 56);  // box 56..59, the wall starts at 60
  auto overlapping = Place<TShot>(57, 57);  // covers pixel (60, 60)
  CollideOnce();
  EXPECT_FALSE(justOutside->Hit);
  EXPECT_TRUE(overlapping->Hit);
}

TEST(Decore, PatternsCycleAtThirtyPerSecond) {
  LevelHarness h;
  h.Form->ImageList.SetPicture(kImgGGranate, Bitmap565(128, 32));  // four 32 x 32 patterns
  h.Form->ConsoleCommand("MAKEDECORE g_granate 0 0 1");
  auto pickup = std::dynamic_pointer_cast<TDecore>(h.Form->DXSpriteEngine.Sprites().back());
  ASSERT_NE(pickup, nullptr);
  std::vector<int> patterns;
  for (int frame = 0; frame < 10; ++frame) {
    pickup->Advance(16);  // 0.48 patterns a frame
    patterns.push_back(pickup->CurrentPattern());
  }
  // 0.48, 0.96, 1.44, ... 3.84, then past 4 it starts again at 0.
  EXPECT_EQ(patterns, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0}));
}

}  // namespace
}  // namespace vantorix
