// Shots in flight: whole-pixel motion in every direction, lifetimes,
// grenades, mines and rockets going off, flames flickering, and what the
// level's collision map does to each kind.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

#include "combat/combat_fixture.h"

namespace vantorix {
namespace {

using testing::CombatTest;
using testing::DrawnPattern;

// Owner id passed to every projectile these tests fire, so no shot belongs to the local tank; the
// flame test checks that a flame keeps it as its Owner.
constexpr uint32_t kOtherPlayer = 4242;

// The four projectile kinds that Fire can launch; mines have their own FireMine call and are fired
// directly in their tests.
enum class Kind { Bullet, Grenade, Rocket, Flame };

// Used for gtest output and parameter names; "?" is returned only for a value cast in from outside
// the enum.
const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::Bullet: return "bullet";
    case Kind::Grenade: return "grenade";
    case Kind::Rocket: return "rocket";
    case Kind::Flame: return "flame";
  }
  return "?";
}

// Speeds in pixels per millisecond, used only to work out the distance a motion case should cover;
// they agree with the grenade (0.6) and rocket (0.9) figures the later tests rely on.
double SpeedOf(Kind kind) {
  switch (kind) {
    case Kind::Bullet: return 0.8;
    case Kind::Grenade: return 0.6;
    case Kind::Rocket: return 0.9;
    case Kind::Flame: return 0.8;
  }
  return 0;
}

// Base fixture for single projectiles. Shots are advanced one by one through Advance instead of
// whole frames, so each test controls the exact move counts.
class ProjectileTest : public CombatTest {
 protected:
  // The local tank out of the way: it neither meets nor hears anything.
  ProjectileTest() { Form().Eliminated = true; }

  // Calls the form's fire method for the kind with false as the last argument, then treats the
  // newest sprite, the back of the engine's list, as the shot just made. The cast gives null if
  // that sprite is not a TImageSprite.
  std::shared_ptr<TImageSprite> Fire(Kind kind, int direction, double x, double y) {
    switch (kind) {
      case Kind::Bullet: Form().FireGun(direction, kOtherPlayer, x, y, false); break;
      case Kind::Grenade: Form().FireGrenade(direction, kOtherPlayer, x, y, false); break;
      case Kind::Rocket: Form().FireRocket(direction, kOtherPlayer, x, y, false); break;
      case Kind::Flame: Form().FireFlame(direction, kOtherPlayer, x, y, false); break;
    }
    return std::dynamic_pointer_cast<TImageSprite>(Engine().Sprites().back());
  }
};

// ---- whole-pixel motion --------------------------------------------------------

struct MotionCase {
  // Projectile kind to fire.
  Kind What;
  // Milliseconds passed to each Advance call, standing for one match frame of that length.
  int MoveCount;
  // Lets gtest print a case as "bullet 16" instead of raw bytes.
  friend void PrintTo(const MotionCase& c, std::ostream* os) { *os << NameOf(c.What) << " " << c.MoveCount; }
};

// Runs the all-directions check for each kind and frame length listed in the instantiation below.
class AllDirections : public ProjectileTest, public ::testing::WithParamInterface<MotionCase> {};

// The match frame is never shorter than kMinMatchFrameMs, so these are the
// shortest frames a shot sees; every one of the 256 directions must go
// somewhere along its own way despite the truncation after each move.
TEST_P(AllDirections, EveryDirectionMovesAClearDistanceAlongItself) {
  const MotionCase& c = GetParam();
  constexpr int kFrames = 5;
  // Distance the shot would cover with no truncation. For example, a grenade at 7 ms frames covers
  // 0.6 × 7 × 5 = 21 px, and the check below asks for at least half of that, 10.5 px.
  const double nominal = SpeedOf(c.What) * c.MoveCount * kFrames;
  // Directions run from 0 to 255 for one full turn. 0 heads toward growing Y, 64 toward smaller X,
  // 128 toward smaller Y and 192 toward growing X.
  for (int direction = 0; direction < 256; ++direction) {
    // The middle of the 800 x 600 level. The longest run here is a rocket at 16 ms frames, 0.9 ×
    // 16 × 5 = 72 px, which stays well inside.
    auto shot = Fire(c.What, direction, 400, 300);
    const double x0 = shot->X, y0 = shot->Y;
    for (int i = 0; i < kFrames; ++i) shot->Advance(c.MoveCount);
    const double dx = shot->X - x0, dy = shot->Y - y0;
    const double angle = 2 * M_PI * direction / 256;
    // Projects the move onto the heading vector (−sin, cos), which matches the direction layout
    // above.
    const double along = dx * -std::sin(angle) + dy * std::cos(angle);
    // Component at right angles to the heading; it is non-zero only because each move is cut to
    // whole pixels.
    const double across = dx * std::cos(angle) + dy * std::sin(angle);
    ASSERT_GE(along, 0.5 * nominal) << "direction " << direction << " moved " << dx << ", " << dy;
    // Whole pixels bend the way a little, never by half a right angle.
    ASSERT_LT(std::abs(across), along) << "direction " << direction << " moved " << dx << ", " << dy;
    // Every move leaves the position on whole pixels.
    ASSERT_EQ(shot->X, std::trunc(shot->X));
    ASSERT_EQ(shot->Y, std::trunc(shot->Y));
    // Removes the shot before the next direction, so sprites do not pile up over the 256 runs.
    shot->Kill();
    Engine().PurgeDead();
  }
}

// Each kind at the shortest match frame, at 7 ms and at 16 ms, with test names such as
// "rocket_7ms".
INSTANTIATE_TEST_SUITE_P(
    MinimumFrameAndUp, AllDirections,
    ::testing::Values(MotionCase{Kind::Bullet, kMinMatchFrameMs}, MotionCase{Kind::Grenade, kMinMatchFrameMs},
                      MotionCase{Kind::Rocket, kMinMatchFrameMs}, MotionCase{Kind::Flame, kMinMatchFrameMs},
                      MotionCase{Kind::Bullet, 7}, MotionCase{Kind::Grenade, 7}, MotionCase{Kind::Rocket, 7},
                      MotionCase{Kind::Flame, 7}, MotionCase{Kind::Bullet, 16}, MotionCase{Kind::Grenade, 16},
                      MotionCase{Kind::Rocket, 16}, MotionCase{Kind::Flame, 16}),
    [](const ::testing::TestParamInfo<MotionCase>& param) {
      return std::string(NameOf(param.param.What)) + "_" + std::to_string(param.param.MoveCount) + "ms";
    });

// Tank motion checked at the same three frame lengths.
TEST_F(CombatTest, TheTankAcceleratesAtTheShortestFramesToo) {
  // Gain is how much Speed rises in each frame while Up is held. For example, at 16 ms ten frames
  // give 50 + 10 × 5 = 100.
  const struct {
    int MoveCount;
    uint32_t Gain;
  } cases[] = {{static_cast<int>(kMinMatchFrameMs), 1}, {7, 2}, {16, 5}};
  for (const auto& c : cases) {
    // Position, heading and speed are reset for each case, so the cases do not affect one another.
    Tank().X = 400;
    Tank().Y = 300;
    Tank().HullAngle = 0;
    Tank().Speed = 50;
    Held().Up = true;
    Frames(10, c.MoveCount);
    EXPECT_EQ(Tank().Speed, 50 + 10 * c.Gain) << c.MoveCount;
    // A lower bound on the distance driven toward growing Y with HullAngle 0. For example, at 16
    // ms it is 10 × 0.05 × 16 = 8 px.
    EXPECT_GT(Tank().Y - 300, 10 * 0.05 * c.MoveCount) << c.MoveCount;
  }
}

// Expected whole-pixel change after a single 1 ms move from (400, 300).
struct TruncationCase {
  const char* What;
  Kind Shot;
  int Direction;
  // A step below one pixel toward smaller coordinates truncates down a whole pixel, while one
  // toward larger coordinates truncates back to zero. For example, a grenade at 32 goes 0.6 ×
  // 0.707 ≈ 0.42 px each way: x 399.58 becomes 399, and y 300.42 becomes 300.
  double Dx, Dy;  // after one 1 ms move from whole-numbered positive coordinates
  friend void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.What; }
};

// Fixture for the single 1 ms moves listed in the cases below.
class OneMillisecond : public ProjectileTest, public ::testing::WithParamInterface<TruncationCase> {};

TEST_P(OneMillisecond, StepsBelowAPixelNeverMoveTowardGrowingCoordinates) {
  const TruncationCase& c = GetParam();
  auto shot = Fire(c.Shot, c.Direction, 400, 300);
  const double x0 = shot->X, y0 = shot->Y;
  shot->Advance(1);
  // A bullet wobbles by one unit first, which may cost it a pixel across
  // its way; along its way it behaves as the others.
  if (c.Shot == Kind::Bullet) {
    // Only the axis directions are used for bullets. A one-unit wobble turns the heading by 2π/256
    // ≈ 0.0245 rad, so the sideways part is about 0.8 × 0.0245 ≈ 0.02 px. When that part is
    // negative, truncation turns it into −1, which is why the check across the heading only asks
    // for at most one pixel.
    const bool vertical = c.Direction == 0 || c.Direction == 128;
    EXPECT_EQ(vertical ? shot->Y - y0 : shot->X - x0, vertical ? c.Dy : c.Dx);
    EXPECT_LE(std::abs(vertical ? shot->X - x0 : shot->Y - y0), 1);
  } else {
    EXPECT_EQ(shot->X - x0, c.Dx);
    EXPECT_EQ(shot->Y - y0, c.Dy);
  }
}

// The case names become the test names. The flame at 160 heads right and up, about 0.57 px each
// way, so only its y falls back a pixel, from 299.43 to 299.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneMillisecond,
    ::testing::Values(TruncationCase{"bullet_down_stays", Kind::Bullet, 0, 0, 0},
                      TruncationCase{"bullet_up_loses_a_pixel", Kind::Bullet, 128, 0, -1},
                      TruncationCase{"bullet_right_stays", Kind::Bullet, 192, 0, 0},
                      TruncationCase{"bullet_left_loses_a_pixel", Kind::Bullet, 64, -1, 0},
                      TruncationCase{"grenade_down_stays", Kind::Grenade, 0, 0, 0},
                      TruncationCase{"grenade_up_loses_a_pixel", Kind::Grenade, 128, 0, -1},
                      TruncationCase{"grenade_down_left_only_left", Kind::Grenade, 32, -1, 0},
                      TruncationCase{"rocket_right_stays", Kind::Rocket, 192, 0, 0},
                      TruncationCase{"rocket_left_loses_a_pixel", Kind::Rocket, 64, -1, 0},
                      TruncationCase{"flame_down_stays", Kind::Flame, 0, 0, 0},
                      TruncationCase{"flame_up_right_only_up", Kind::Flame, 160, 0, -1}),
    [](const ::testing::TestParamInfo<TruncationCase>& param) { return param.param.What; });

// Drives the form through AppIdle with a fake clock stepped 1 ms at a time, and counts screen
// flips as match frames.
TEST_F(CombatTest, MatchFramesWaitForTheMinimumInterval) {
  Form().Activated = true;
  // The clock starts at 1000 ms before the first idle call.
  h.Fake.Clock->Ms = 1000;
  bool done = false;
  Form().AppIdle(done);  // the first match frame sets the interval
  ASSERT_EQ(h.Fake.Screen->Flips, 1);
  // GunTimer grows by each frame's move count, so its change measures the time the frames have
  // moved.
  const int timer = Tank().GunTimer;
  for (int ms = 1; ms <= 40; ++ms) {
    h.Fake.Clock->Advance(1);
    Form().AppIdle(done);
    // A new frame comes only once a full minimum interval has passed. With the 4 ms interval, at 7
    // ms there have been 1 + 7/4 = 2 flips.
    EXPECT_EQ(h.Fake.Screen->Flips, 1 + ms / static_cast<int>(kMinMatchFrameMs)) << ms;
  }
  // Ten frames of 4 ms each: the move count is the time, never less.
  EXPECT_EQ(Tank().GunTimer - timer, 40);
  EXPECT_EQ(Form().Clock.MinFrameInterval, kMinMatchFrameMs);
  EXPECT_EQ(Form().Clock.MoveUnitMs, 1u);
  // A slow frame still moves by all the time that passed.
  h.Fake.Clock->Advance(25);
  Form().AppIdle(done);
  EXPECT_EQ(Tank().GunTimer - timer, 65);
}

// ---- bullets ----------------------------------------------------------------

TEST_F(ProjectileTest, BulletLivesFor250MillisecondsAndMovesInItsLastFrame) {
  // Fired straight down from (400, 100), with room to fly 256 ms at 12 px per 16 ms move.
  auto shot = std::dynamic_pointer_cast<TShot>(Fire(Kind::Bullet, 0, 400, 100));
  for (int i = 0; i < 15; ++i) shot->Advance(16);  // 240 ms
  EXPECT_FALSE(shot->IsDead());
  const double y = shot->Y;
  shot->Advance(16);  // 256 ms
  // Age counts the milliseconds moved. At 240 the shot is alive, and at 256 it is past its 250 ms
  // life and dead.
  EXPECT_TRUE(shot->IsDead());
  EXPECT_EQ(shot->Age, 256);
  // It still made the full move in the advance that ended it: 0.8 × 16 = 12.8, cut to 12.
  EXPECT_GE(shot->Y - y, 12);
}

// Direction 100 starts well away from the 0 and 255 ends.
TEST_F(ProjectileTest, BulletsWobbleOneUnitPerMove) {
  auto shot = std::dynamic_pointer_cast<TShot>(Fire(Kind::Bullet, 100, 400, 300));
  int ups = 0, downs = 0;
  for (int i = 0; i < 200; ++i) {
    const int before = shot->Direction;
    shot->Advance(1);
    const int change = shot->Direction - before;
    // Each move turns the bullet by exactly one unit, up or down.
    ASSERT_TRUE(change == 1 || change == -1) << change;
    (change == 1 ? ups : downs)++;
  }
  // Over 200 moves, both turn directions must come up often, here more than 60 times each.
  EXPECT_GT(ups, 60);
  EXPECT_GT(downs, 60);
}

TEST_F(ProjectileTest, AHitBulletBurstsInItsNextMove) {
  // Clears the sound record so the firing sample below is the only one.
  h.Fake.Sound->Played.clear();
  Tank().X = 400;  // within hearing
  Tank().Y = 300;
  // The shot is 10 px right of and 20 px below the tank.
  auto shot = std::dynamic_pointer_cast<TShot>(Fire(Kind::Bullet, 0, 410, 320));
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"m"});
  // Marks the shot as hit, as a collision would, without needing a target.
  shot->Hit = true;
  shot->Advance(16);
  EXPECT_TRUE(shot->IsDead());
  auto burst = Only<TExplode>();
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->ImageIndex, kImgMgunExplode);
  // The burst appears where the shot stood before its last move.
  EXPECT_EQ(burst->X, 410);
  EXPECT_EQ(burst->Y, 320);
  const auto samples = TakeSamples();
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_TRUE(samples[0] == "m1" || samples[0] == "m2" || samples[0] == "m3") << samples[0];
  // It still flew on in that move.
  EXPECT_GT(shot->Y, 320);
}

// 300 bursts from the same spot, counting which burst sample each one plays.
TEST_F(ProjectileTest, BurstSoundsAreSpreadOverThreeSamples) {
  Tank().X = 400;
  Tank().Y = 300;
  std::map<std::string, int> counts;
  for (int i = 0; i < 300; ++i) {
    auto shot = std::dynamic_pointer_cast<TShot>(Fire(Kind::Bullet, 0, 410, 320));
    shot->Hit = true;
    h.Fake.Sound->Played.clear();
    // 1 ms is enough to run the hit handling, which plays the burst sound.
    shot->Advance(1);
    for (const std::string& name : TakeSamples()) ++counts[name];
    // Removes every sprite but the tank, so each round starts with only the tank in place.
    Engine().FreeAllExcept([this](const TSprite& sprite) { return &sprite == &Tank(); });
  }
  EXPECT_EQ(counts.size(), 3u);
  // m1 for r > 200 (99 of 300), m2 for 100 < r <= 200 (100), m3 for the rest (101).
  for (const char* name : {"m1", "m2", "m3"}) {
    // Each sample should come up about 100 times; the 60 to 140 window leaves room for random
    // spread.
    EXPECT_GT(counts[name], 60) << name;
    EXPECT_LT(counts[name], 140) << name;
  }
}

// ---- flames -------------------------------------------------------------------

TEST_F(ProjectileTest, SuccessiveFlamesShowPatterns1To16Then0) {
  // Fires 35 flames in a fresh fixture and records the pattern each one starts with.
  std::vector<int> frames;
  for (int i = 0; i < 35; ++i) {
    auto flame = std::dynamic_pointer_cast<TFlame>(Fire(Kind::Flame, 0, 400, 300));
    frames.push_back(flame->FlameFrame);
  }
  std::vector<int> expected;
  // The pattern counter is shared from one flame to the next. The first flame shows 1, the 16th
  // shows 16, the 17th shows 0 and the 18th shows 1 again, so 35 flames cover two full rounds.
  for (int i = 1; i <= 35; ++i) expected.push_back(i % 17);
  EXPECT_EQ(frames, expected);
}

TEST_F(ProjectileTest, FlameStartsUpLeftOfTheCentreWithAShotSizedBoxAndDrawsItsPattern) {
  // Four flames are fired first, so the flame under test takes pattern 5.
  for (int i = 0; i < 4; ++i) Fire(Kind::Flame, 0, 0, 0);
  auto flame = std::dynamic_pointer_cast<TFlame>(Fire(Kind::Flame, 0, 110, 90));
  // The box starts 10 px up and left of the given point: (110, 90) becomes (100, 80).
  EXPECT_EQ(flame->X, 100);
  EXPECT_EQ(flame->Y, 80);
  EXPECT_EQ(flame->Width, testing::kShotSize);
  EXPECT_EQ(flame->Height, testing::kShotSize);
  EXPECT_EQ(flame->SpeedBonus, 300);
  EXPECT_EQ(flame->Z(), 3);
  EXPECT_EQ(flame->Owner, kOtherPlayer);
  // Half-pixel view offsets show that drawing truncates: rounding would have started at 101 and
  // 80.
  Engine().ViewX = 0.5;
  Engine().ViewY = -0.5;
  h.Surface().Fill(0);
  flame->Render();
  // Drawn from trunc(100.5) = 100 and trunc(79.5) = 79, 24 x 24, pattern 5.
  EXPECT_EQ(DrawnAt(100, 79), (DrawnPattern{kImgFlame, 5}));
  // The bottom-right pixel is 100 + 23 and 79 + 23, the last of 24.
  EXPECT_EQ(DrawnAt(123, 102), (DrawnPattern{kImgFlame, 5}));
  EXPECT_EQ(DrawnAt(99, 79), std::nullopt);
  EXPECT_EQ(DrawnAt(100, 78), std::nullopt);
}

TEST_F(ProjectileTest, FlameDiesAfter250Milliseconds) {
  // Heads toward growing X from (400, 300); the box starts at x 390.
  auto flame = Fire(Kind::Flame, 192, 400, 300);
  for (int i = 0; i < 25; ++i) flame->Advance(10);
  EXPECT_FALSE(flame->IsDead());
  // 25 moves of 10 ms, each 0.8 × 10 = 8 px, after 250 ms, which is not yet past its life.
  EXPECT_EQ(flame->X, 390 + 25 * 8);
  // One more millisecond takes it past 250 ms, and it dies.
  flame->Advance(1);
  EXPECT_TRUE(flame->IsDead());
}

// ---- grenades -------------------------------------------------------------------

TEST_F(ProjectileTest, GrenadeArmsAfter150MsAndExplodesAfter1500Ms) {
  Tank().X = 300;  // within hearing of the throw
  Tank().Y = 300;
  auto grenade = std::dynamic_pointer_cast<TGrenade>(Fire(Kind::Grenade, 192, 100, 300));
  // Throwing plays "g" once.
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"g"});
  // In flight the grenade uses the shot image; it is swapped for the explosion image when it goes
  // off.
  EXPECT_EQ(grenade->Image, kImgShot);
  for (int i = 0; i < 15; ++i) grenade->Advance(10);
  EXPECT_FALSE(grenade->Armed);  // 150 ms is not more than 150
  grenade->Advance(1);
  EXPECT_TRUE(grenade->Armed);
  // 151 ms of flight at 0.6 px/ms, one whole pixel at a time.
  EXPECT_EQ(grenade->X, 100 + 15 * 6 + 0);
  for (int i = 0; i < 134; ++i) grenade->Advance(10);  // 1491 ms
  EXPECT_FALSE(grenade->Exploding);
  grenade->Advance(10);  // 1501 ms: the fuse is out, the move still made
  EXPECT_TRUE(grenade->Exploding);
  const double x = grenade->X, y = grenade->Y;
  // 100 + 15 × 6 + 0 = 190 after arming, then 134 × 6 and one more 6-pixel move: 190 + 810 = 1000.
  EXPECT_EQ(x, 190 + 135 * 6);
  EXPECT_EQ(y, 300);
  TakeSamples();
  // The blast is about 100 px from this point, while the tank at 300 was about 700 px from it.
  Tank().X = 900;  // within hearing of the blast
  // The first advance after Exploding is set swaps the grenade for the explosion and plays its
  // sound.
  grenade->Advance(16);
  // Now a 100 x 100 explosion centred where the grenade was.
  EXPECT_EQ(grenade->Image, kImgBigExplode);
  EXPECT_EQ(grenade->Width, 100);
  EXPECT_EQ(grenade->Height, 100);
  EXPECT_EQ(grenade->X, x - 50);
  EXPECT_EQ(grenade->Y, y - 50);
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"ex"});
  // The explosion pattern rises 0.48 per 16 ms advance, that is 0.03 per ms.
  EXPECT_NEAR(grenade->Frame, 0.48, 1e-12);
  EXPECT_EQ(grenade->FrameCount, testing::kBigExplodePatterns);
  // 0.48 a frame: 10.08 exceeds the 10 patterns in the 21st frame.
  for (int i = 2; i <= 20; ++i) grenade->Advance(16);
  EXPECT_FALSE(grenade->IsDead());
  // After the first conversion, later advances do not shift the box and do not move it.
  EXPECT_EQ(grenade->X, x - 50);  // centred once only
  grenade->Advance(16);
  EXPECT_TRUE(grenade->IsDead());
  // Ending the explosion plays nothing.
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{});
}

TEST_F(ProjectileTest, GrenadeDrawsCentredInFlightAndAtItsCornerWhenExploding) {
  // Fired at (200, 100), heading 0.
  auto grenade = std::dynamic_pointer_cast<TGrenade>(Fire(Kind::Grenade, 0, 200, 100));
  h.Surface().Fill(0);
  // Drawing happens without any advance, so the grenade is still at its starting box.
  Engine().DrawAll();
  // granate (6 x 6) at (200 - 2, 100 - 2): the shot box's half size off.
  EXPECT_EQ(DrawnAt(198, 98), (DrawnPattern{kImgGranate, 0}));
  EXPECT_EQ(DrawnAt(203, 103), (DrawnPattern{kImgGranate, 0}));
  EXPECT_EQ(DrawnAt(197, 98), std::nullopt);
  grenade->Exploding = true;
  // Exploding is already set when this advance begins, so the grenade does not move. The advance
  // only converts it, putting the box at (200 − 50, 100 − 50) = (150, 50).
  grenade->Advance(16);
  // A fractional frame of 3.9 is drawn as pattern 3.
  grenade->Frame = 3.9;
  h.Surface().Fill(0);
  Engine().DrawAll();
  EXPECT_EQ(DrawnAt(150, 50), (DrawnPattern{kImgBigExplode, 3}));
  // The 100 x 100 explosion covers pixels 150 to 249 across and 50 to 149 down.
  EXPECT_EQ(DrawnAt(249, 149), (DrawnPattern{kImgBigExplode, 3}));
  EXPECT_EQ(DrawnAt(149, 50), std::nullopt);
}

// ---- mines ----------------------------------------------------------------------

TEST_F(ProjectileTest, MineArmsAfter500MsBlinksByFramesAndExplodesWhenTriggered) {
  Tank().X = 400;
  Tank().Y = 300;
  // Mines take the given point as their corner unchanged, unlike flames and rockets.
  Form().FireMine(77, kOtherPlayer, 300, 200, false);
  EXPECT_TRUE(TakeSamples().empty());
  auto mine = Only<TMine>();
  EXPECT_EQ(mine->Image, kImgMine);
  EXPECT_EQ(mine->Width, 16);
  EXPECT_EQ(mine->X, 300);
  // After 500 ms the mine is not armed; one more millisecond arms it.
  for (int i = 0; i < 50; ++i) mine->Advance(10);
  EXPECT_FALSE(mine->Armed);
  mine->Advance(1);
  EXPECT_TRUE(mine->Armed);
  EXPECT_EQ(mine->X, 300);
  EXPECT_EQ(mine->Y, 200);

  // Triggered plays the part the fuse plays for a grenade: the next advance sets the explosion
  // going.
  mine->Triggered = true;
  mine->Advance(16);
  // The 100 x 100 blast box starts 50 px up and left of the mine's corner.
  EXPECT_EQ(mine->X, 250);
  EXPECT_EQ(mine->Y, 150);
  EXPECT_EQ(mine->Image, kImgBigExplode);
  EXPECT_EQ(mine->Width, 100);
  EXPECT_NEAR(mine->Frame, 0.48, 1e-12);
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"ex"});
  // As with the grenade, the pattern passes the count on the 21st advance, and the box stays put
  // until then.
  for (int i = 2; i <= 20; ++i) mine->Advance(16);
  EXPECT_FALSE(mine->IsDead());
  EXPECT_EQ(mine->X, 250);
  mine->Advance(16);
  EXPECT_TRUE(mine->IsDead());
}

TEST_F(ProjectileTest, MineBlinkWrapsToZeroPastItsPatternCount) {
  // Placed well away from the tank.
  Form().FireMine(0, kOtherPlayer, 300, 200, false);
  auto mine = Only<TMine>();
  double expected = 0;
  // Each 16 ms advance adds 0.1 to the blink pattern. The test keeps its own running sum to match
  // the value's floating-point drift, hence the 1e-9 tolerance.
  for (int i = 0; i < 100; ++i) {
    mine->Advance(16);
    expected += 0.1;
    // Wraps only once the value is strictly greater than the pattern count, and it wraps to 0
    // rather than subtracting.
    if (expected > testing::kMinePatterns) expected = 0;
    ASSERT_NEAR(mine->Frame, expected, 1e-9) << i;
  }
}

// ---- rockets ----------------------------------------------------------------------

TEST_F(ProjectileTest, RocketSoundsOnceLeavesTrailPuffsAndFliesThroughTheLevel) {
  Tank().X = 400;
  Tank().Y = 300;
  // Direction 200 heads mostly toward growing X and a little toward growing Y.
  auto rocket = std::dynamic_pointer_cast<TRocket>(Fire(Kind::Rocket, 200, 384, 284));
  // The box starts half a rocket right of and below the given corner.
  EXPECT_EQ(rocket->X, 400);
  EXPECT_EQ(rocket->Y, 300);
  // The pattern is the direction / 8: 200 / 8 = 25.
  EXPECT_EQ(rocket->Frame, 25);
  EXPECT_TRUE(TakeSamples().empty());
  // The engine sound plays on the rocket's first advance, not when it is fired.
  rocket->Advance(16);
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"rock"});
  EXPECT_TRUE(All<TExplode>().empty());
  // The trail timer now stands at 26 ms, past 25, so a puff is dropped.
  rocket->Advance(10);  // 26 ms: a puff
  auto puffs = All<TExplode>();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0]->ImageIndex, kImgRocketFlame);
  EXPECT_EQ(puffs[0]->Z(), 2);
  // The puff appears at the rocket's position after the move.
  EXPECT_EQ(puffs[0]->X, rocket->X);
  EXPECT_EQ(puffs[0]->Y, rocket->Y);
  // The trail timer resets to 0 rather than carrying over the extra 1 ms.
  EXPECT_EQ(rocket->TrailTimer, 0);
  rocket->Advance(25);  // exactly 25 is not more than 25
  EXPECT_EQ(All<TExplode>().size(), 1u);
  // No time limit: it flies on until it is clear of the 800 x 600 level by
  // more than the margin, where it could meet nothing any more.
  while (rocket->X <= 800 + kRocketLevelMargin && rocket->Y <= 600 + kRocketLevelMargin) {
    EXPECT_FALSE(rocket->IsDead()) << rocket->X << "," << rocket->Y;
    rocket->Advance(16);
  }
  EXPECT_TRUE(rocket->IsDead());
  // The engine sound is not repeated during the long flight.
  EXPECT_TRUE(TakeSamples().empty());
}

TEST_F(ProjectileTest, RocketsEndOnceClearOfTheLevelOnEverySide) {
  const struct {
    int direction;
    double x, y;
  } cases[] = {{0, 400, 590}, {64, 10, 300}, {128, 400, 10}, {192, 790, 300}};
  for (const auto& c : cases) {
    auto rocket = std::dynamic_pointer_cast<TRocket>(Fire(Kind::Rocket, c.direction, c.x, c.y));
    int frames = 0;
    // The 1000-frame cap keeps the loop finite if a rocket never ends.
    while (!rocket->IsDead() && frames < 1000) {
      rocket->Advance(16);
      ++frames;
    }
    // 0.9 px/ms: a little over 200 px beyond the edge takes 15 frames.
    EXPECT_TRUE(rocket->IsDead()) << c.direction;
    // Each 16 ms frame moves 0.9 × 16 = 14.4 px, cut to 14.
    EXPECT_LE(frames, 40) << c.direction;
    EXPECT_GE(frames, 14) << c.direction;
  }
}

TEST_F(ProjectileTest, AHitRocketExplodesAndStillMovesInThatAdvance) {
  auto rocket = std::dynamic_pointer_cast<TRocket>(Fire(Kind::Rocket, 192, 100, 100));
  rocket->Advance(16);
  rocket->Hit = true;
  const double x = rocket->X;
  rocket->Advance(16);
  EXPECT_TRUE(rocket->IsDead());
  auto blasts = All<TExplode>();
  // At least one explosion, because a trail puff may also appear: by 32 ms the trail timer has
  // passed 25.
  ASSERT_GE(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->ImageIndex, kImgExplode3);
  // The blast stands where the rocket was before its final move.
  EXPECT_EQ(blasts[0]->X, x);
  EXPECT_EQ(blasts[0]->Z(), 10);
  EXPECT_EQ(rocket->X, x + 14);  // 0.9 x 16 = 14.4, whole pixels
}

TEST_F(ProjectileTest, RocketDrawsItsDirectionPatternCentredOnItsCorner) {
  // The given corner (84, 84) becomes the box at (100, 100) by the half-rocket shift. The pattern
  // is then drawn 16 px back, so it lands on the given point again.
  auto rocket = std::dynamic_pointer_cast<TRocket>(Fire(Kind::Rocket, 255, 84, 84));
  h.Surface().Fill(0);
  Engine().DrawAll();
  // Pattern 255 / 8 = 31, drawn from (100 - 16, 100 - 16).
  EXPECT_EQ(DrawnAt(84, 84), (DrawnPattern{kImgRocket, 31}));
  EXPECT_EQ(DrawnAt(115, 115), (DrawnPattern{kImgRocket, 31}));
  // The drawing is 32 x 32, from 84 to 115 on each axis.
  EXPECT_EQ(DrawnAt(116, 116), std::nullopt);
}

// ---- against the level --------------------------------------------------------

TEST_F(ProjectileTest, TheLevelBurstsBulletsStopsGrenadesAndPutsOutFlames) {
  Tank().X = 400;
  Tank().Y = 300;
  // A 40 px wide wall across the whole height of the level, covering x 300 to 339.
  AddCollisionMap({PixelRect::FromSize(300, 0, 40, 600)});
  Form().FireGun(192, kOtherPlayer, 310, 100, false);
  Form().FireGrenade(192, kOtherPlayer, 310, 150, false);
  // The flame's box starts 10 px up and left, at (310, 200), which is inside the wall.
  Form().FireFlame(192, kOtherPlayer, 320, 210, false);
  // The rocket's box starts half a rocket right and down, at (316, 266), which is inside the wall.
  Form().FireRocket(192, kOtherPlayer, 300, 250, false);
  Form().FireMine(0, kOtherPlayer, 310, 400, false);
  // Beside the wall, nothing happens.
  Form().FireGun(0, kOtherPlayer, 200, 100, false);
  // The collision map sits second in the engine's sprite list.
  auto map = Form().DXSpriteEngine.Sprites()[1];
  ASSERT_TRUE(std::dynamic_pointer_cast<TBackColi>(map));
  // The count matches the five projectiles inside the wall, including the rocket and the mine,
  // which the wall leaves alone. The bullet beside the wall is not counted.
  EXPECT_EQ(map->CheckCollisions(), 5);
  auto shots = All<TShot>();
  // shots[0] is the bullet inside the wall, and shots[1] is the one beside it.
  EXPECT_TRUE(shots[0]->Hit);
  EXPECT_FALSE(shots[1]->Hit);
  // Direction −1 marks a grenade that the wall has stopped.
  EXPECT_EQ(Only<TGrenade>()->Direction, -1);
  EXPECT_TRUE(Only<TFlame>()->IsDead());
  EXPECT_FALSE(Only<TRocket>()->Hit);
  EXPECT_FALSE(Only<TRocket>()->IsDead());
  EXPECT_FALSE(Only<TMine>()->Triggered);
}

TEST_F(ProjectileTest, AGrenadeStoppedBeforeArmingNeverArmsButStillGoesOff) {
  // Wall from x 330 to 369.
  AddCollisionMap({PixelRect::FromSize(330, 0, 40, 600)});
  Form().FireGrenade(192, kOtherPlayer, 300, 300, false);
  auto grenade = Only<TGrenade>();
  // Right at 0.6 px/ms: from 300 it reaches the wall at x 330 in about 45 ms.
  for (int i = 0; i < 10; ++i) Engine().MoveAll(16);
  EXPECT_EQ(grenade->Direction, -1);
  EXPECT_FALSE(grenade->Armed);
  const double x = grenade->X;
  // The fuse keeps counting while the grenade lies still, and the grenade does not move again.
  for (int i = 0; i < 83; ++i) Engine().MoveAll(16);  // 1488 ms
  EXPECT_FALSE(grenade->Exploding);
  EXPECT_EQ(grenade->X, x);
  Engine().MoveAll(16);
  // At 94 × 16 = 1504 ms the fuse runs out and it goes off without ever having armed.
  EXPECT_TRUE(grenade->Exploding);
  EXPECT_FALSE(grenade->Armed);
}

}  // namespace
}  // namespace vantorix
