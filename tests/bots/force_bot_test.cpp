// Computer tanks in a match: which weapon and search square they use, where
// they aim, when they fire, how they drive and avoid walls and tanks, what
// hurts them, what they pick up, who gets the credit for a kill and when a
// bot wins the match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "bots/bot_fixture.h"
#include "shell/trig_table.h"

namespace vantorix {
namespace {

using testing::BotHarness;
using testing::WallRect;

// Projectiles of type T fired by `owner` that the engine holds.
template <class T>
std::vector<T*> ShotsOf(const BotHarness& h, uint32_t owner) {
  // Filters the engine's list of T by owner id and keeps the order All gives. An owner with no
  // projectiles yields an empty vector, and several tests rely on that to show nothing was fired.
  std::vector<T*> shots;
  for (T* shot : h.All<T>())
    if (shot->Owner == owner) shots.push_back(shot);
  return shots;
}

// ---- Weapon and search square ---------------------------------------------

TEST(BotTargets, TheWeaponCarriedSetsTheSearchSquareAndItsEdgeIsOutside) {
  // One row per mix of ammunition: the four counts put on the hunter, then the search radius and
  // the weapon that ChooseWeapon must pick. Read together, the rows rank rockets over grenades,
  // grenades over the flamethrower, the flamethrower over mines, and the gun last.
  struct Case {
    const char* name;
    uint16_t grenades, rockets, mines, flames;
    int radius;
    uint8_t weapon;
  };
  const Case cases[] = {
      {"no ammunition: the gun", 0, 0, 0, 0, 200, wpGun},
      {"mines", 0, 0, 1, 0, 50, wpMine},
      {"flamethrower", 0, 0, 0, 1, 200, wpFlame},
      {"flamethrower over mines", 0, 0, 3, 10, 200, wpFlame},
      {"grenades", 1, 0, 0, 0, 400, wpGrenade},
      {"grenades over flamethrower and mines", 2, 0, 3, 10, 400, wpGrenade},
      {"rockets", 0, 1, 0, 0, 400, wpRocket},
      {"rockets over grenades", 5, 1, 0, 0, 400, wpRocket},
      {"rockets over everything", 5, 2, 3, 10, 400, wpRocket},
  };
  // One harness serves every row. The hunter stays at 400,300 and only its ammunition and the
  // prey's position change, so each row reuses the bots of the one before.
  BotHarness h;
  TForceBot& hunter = h.AddBot(400, 300);
  TForceBot& prey = h.AddBot(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hunter.GrenadeAmmo = c.grenades;
    hunter.RocketAmmo = c.rockets;
    hunter.MineAmmo = c.mines;
    hunter.FlameAmmo = c.flames;
    // ChooseWeapon sets SearchRadius, which SearchTarget then reads, so it must run before the
    // searches of each row.
    hunter.ChooseWeapon();
    EXPECT_EQ(hunter.SearchRadius, c.radius);
    EXPECT_EQ(hunter.BotWeapon, c.weapon);

    // The spots measure distance along each axis against the radius r. A prey r - 1 away is inside
    // and one exactly r away is outside, so the square is open at its edge. For the gun's 200, a
    // prey at 599,300 is seen and one at 600,300 is not.
    const double r = c.radius;
    struct Spot {
      double dx, dy;
      bool seen;
    };
    const Spot spots[] = {{r - 1, 0, true},      {r, 0, false},     {-(r - 1), 0, true}, {-r, 0, false},
                          {0, r - 1, true},      {0, r, false},     {0, -(r - 1), true}, {0, -r, false},
                          {r - 1, -(r - 1), true}, {r, r - 1, false}, {r - 0.5, 0.5, true}};
    for (const Spot& spot : spots) {
      prey.X = 400 + spot.dx;
      prey.Y = 300 + spot.dy;
      // The target point is zeroed before each search so a miss shows: the checks below expect 0,0
      // after an unseen spot, not the point left by the spot before.
      hunter.TargetX = hunter.TargetY = 0;
      hunter.SearchTarget();
      EXPECT_EQ(hunter.TargetSeen, spot.seen) << "at " << spot.dx << "," << spot.dy;
      if (spot.seen) {
        // A seen prey's position is stored truncated. For the gun and the spot r - 0.5, 0.5 the
        // prey stands at 599.5,300.5 and the target point becomes 599,300.
        EXPECT_EQ(hunter.TargetX, static_cast<int32_t>(std::trunc(prey.X)));
        EXPECT_EQ(hunter.TargetY, static_cast<int32_t>(std::trunc(prey.Y)));
      } else {
        EXPECT_EQ(hunter.TargetX, 0);
        EXPECT_EQ(hunter.TargetY, 0);
      }
    }
  }
}

// Four candidates are set up below: the local tank and three more bots. The hunter must skip
// itself, and it must ignore any bot outside its square.
TEST(BotTargets, TheLocalTankWinsThenTheLastCreatedBotAndNeverItself) {
  BotHarness h;
  TForceBot& hunter = h.AddBot(400, 300);
  hunter.ChooseWeapon();
  hunter.SearchTarget();
  EXPECT_FALSE(hunter.TargetSeen) << "alone in its square, a bot sees nobody";

  // Two of these bots are inside the gun's 200 square and the one at 900,300 is 500 to the right.
  // With the local tank placed inside as well, the search picks the local tank, whose point
  // truncates to 430,350.
  h.AddBot(450, 300);
  h.AddBot(350.9, 260.2);
  h.AddBot(900, 300);  // outside the square
  h.Tank().X = 430.6;
  h.Tank().Y = 350.4;
  hunter.SearchTarget();
  EXPECT_TRUE(hunter.TargetSeen);
  EXPECT_EQ(hunter.TargetX, 430);
  EXPECT_EQ(hunter.TargetY, 350);

  // An eliminated player is nobody's target.
  h.Form->Eliminated = true;
  // With the local tank eliminated, the choice falls to the bot created last among those inside
  // the square. That is the bot at 350.9,260.2, truncated to 350,260; the bot at 450,300 was
  // created earlier.
  hunter.SearchTarget();
  EXPECT_EQ(hunter.TargetX, 350);
  EXPECT_EQ(hunter.TargetY, 260);
}

TEST(BotTargets, TargetPointsAreTruncatedTowardZero) {
  BotHarness h;
  TForceBot& hunter = h.AddBot(20, 20);
  h.AddBot(-3.7, -8.2);
  hunter.ChooseWeapon();
  hunter.SearchTarget();
  EXPECT_TRUE(hunter.TargetSeen);
  // -3.7,-8.2 becomes -3,-8 rather than -4,-9, so the cut is toward zero and not a floor.
  EXPECT_EQ(hunter.TargetX, -3);
  EXPECT_EQ(hunter.TargetY, -8);
}

// ---- Aiming -----------------------------------------------------------------

TEST(BotAim, TheTurretTurnsTowardTheTargetPoint) {
  struct Case {
    const char* name;
    int dx, dy;
    double expected;  // -1: the turret keeps its direction
  };
  // The straight rows place down at 0, left at 64, up at 128 and right at 192, so the angle grows
  // from down through left, up and right in whole steps of a 256-step circle. The mixed rows land
  // between those marks.
  const Case cases[] = {
      {"up and left, more up", -30, -40, 101},
      {"up and left, more left", -40, -30, 90},
      {"down and right, more down", 30, 40, 229},
      {"down and right, more right", 40, 30, 218},
      {"down and left, more down", -30, 40, 26},
      {"down and left, more left", -40, 30, 37},
      {"up and right, more up", 30, -40, 154},
      {"up and right, more right", 40, -30, 165},
      {"just left of straight down", -1, 100, 0},
      {"just below straight left", -100, 1, 63},
      {"just above straight left", -100, -1, 64},
      {"just right of straight up", 1, -100, 128},
      {"just left of straight up", -1, -100, 127},
      {"just above straight right", 100, -1, 191},
      {"slightly right of straight down", 3, 100, 254},
      {"straight down", 0, 70, 0},
      {"straight left", -70, 0, 64},
      {"straight up", 0, -70, 128},
      {"straight right", 70, 0, 192},
      {"within 1.4 degrees right of straight down: above 255", 1, 100, -1},
      {"its own position", 0, 0, -1},
  };
  BotHarness h;
  TForceBot& bot = h.AddBot(400, 300);
  for (const Case& c : cases) {
    // The turret starts at 77.5, a value no row expects, so a row that changes nothing can be told
    // apart. HullAngle is 10 so the test shows the hull plays no part once a target point is set.
    bot.TurretAngle = 77.5;
    bot.HullAngle = 10;
    bot.TargetX = 400 + c.dx;
    bot.TargetY = 300 + c.dy;
    bot.AimTurret();
    // A negative expected value stands for "unchanged", so those rows compare against the starting
    // 77.5.
    EXPECT_EQ(bot.TurretAngle, c.expected < 0 ? 77.5 : c.expected) << c.name;
  }
}

TEST(BotAim, TheNoTargetMarkMakesTheTurretFollowTheHull) {
  BotHarness h;
  TForceBot& bot = h.AddBot(400, 300);
  bot.HullAngle = 33.7;
  bot.TurretAngle = 200;
  // Only TargetX carries the mark and TargetY holds an ordinary value, so the mark in X alone is
  // enough. The turret then copies HullAngle exactly, fraction included.
  bot.TargetX = kNoTarget;
  bot.TargetY = 300;
  bot.AimTurret();
  EXPECT_EQ(bot.TurretAngle, 33.7);
}

TEST(BotAim, KeepsAimingAtTheLastPointSeenButHoldsFire) {
  BotHarness h;
  TForceBot& hunter = h.AddBot(400, 300);
  TForceBot& prey = h.AddBot(430, 340);
  // A timer well past any firing interval lets the first frame fire at once.
  hunter.GunTimer = 1000;
  hunter.Advance(16);
  EXPECT_TRUE(hunter.TargetSeen);
  // The prey is 30 right of the hunter and 40 below, the offset for which the aim table expects
  // 229.
  EXPECT_EQ(hunter.TurretAngle, 229);
  EXPECT_EQ(ShotsOf<TShot>(h, hunter.PlayerId).size(), 1u);

  // The prey moves far outside the gun's square. The hunter is put back with its turret turned
  // away and the gun ready again. The frame must see nobody, still turn the turret back to the
  // stored point 430,340, and fire nothing.
  prey.X = 750;
  prey.Y = 40;
  hunter.X = 400;
  hunter.Y = 300;
  hunter.TurretAngle = 0;
  hunter.GunTimer = 1000;
  hunter.Advance(16);
  EXPECT_FALSE(hunter.TargetSeen);
  EXPECT_EQ(hunter.TargetX, 430);
  EXPECT_EQ(hunter.TargetY, 340);
  EXPECT_EQ(hunter.TurretAngle, 229);
  EXPECT_EQ(ShotsOf<TShot>(h, hunter.PlayerId).size(), 1u) << "no shot without a target in the square";
}

// ---- Firing -------------------------------------------------------------------

TEST(BotFire, EachWeaponFiresAtItsOwnPaceAndUsesItsAmmunition) {
  // 63 frames of 16 ms: a timer is set back to 0 after a shot, so the gun
  // fires every 4th frame (64 ms), mines every 13th (208 ms), rockets and
  // grenades every 25th (400 ms).  Shots leave from the bot's position
  // after its move in that frame, truncated, plus the offsets below.
  struct Case {
    const char* name;
    // Pointer to the counter this weapon uses up. It is null for the gun, which needs none and is
    // the pick when every counter is zero.
    uint16_t TTank::*ammo;
    uint16_t start;
    int shots;
    int offsetX, offsetY;
  };
  const Case cases[] = {
      {"gun", nullptr, 0, 15, 16, 16},
      {"flamethrower", &TTank::FlameAmmo, 100, 15, 6, 6},
      {"grenades", &TTank::GrenadeAmmo, 10, 2, 16, 16},
      {"rockets", &TTank::RocketAmmo, 10, 2, 0, 0},
      {"mines", &TTank::MineAmmo, 10, 4, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotHarness h;
    TForceBot& hunter = h.AddBot(400.7, 300.2);
    // Below and to the left, inside even the mines' square: the turret
    // points at 19.54..., fired as direction 19.
    h.AddBot(380, 340);
    hunter.HullAngle = 160;  // up and to the right: both coordinates change
    // -10000 plus 63 frames of 16 ms never gets past 50, so no random turn step changes the hull.
    // Every frame's move is then the same.
    hunter.TurnTimer = -10000;
    if (c.ammo) hunter.*c.ammo = c.start;
    // Counts every kind of projectile the hunter owns, so a row also fails if a weapon other than
    // the expected one fires.
    const auto fired = [&] {
      return ShotsOf<TShot>(h, hunter.PlayerId).size() + ShotsOf<TFlame>(h, hunter.PlayerId).size() +
             ShotsOf<TGrenade>(h, hunter.PlayerId).size() + ShotsOf<TRocket>(h, hunter.PlayerId).size() +
             ShotsOf<TMine>(h, hunter.PlayerId).size();
    };
    double firstX = 0, firstY = 0;
    for (int frame = 0; frame < 63; ++frame) {
      // The bot is put back each frame so every move starts from 400.7,300.2. The recorded firing
      // position is then that start plus one 16 ms move along hull direction 160.
      hunter.X = 400.7;
      hunter.Y = 300.2;
      const size_t before = fired();
      hunter.Advance(16);
      // The position after the frame in which the first projectile appeared is where it left from,
      // since shots leave from the bot's position after its move.
      if (before == 0 && fired() == 1) firstX = hunter.X, firstY = hunter.Y;
    }
    // A zero here would mean no projectile appeared at all in the 63 frames.
    ASSERT_NE(firstX, 0);
    EXPECT_NE(firstX, std::trunc(firstX)) << "a position with a fraction shows the truncation";
    EXPECT_EQ(hunter.TurretAngle, 19);
    EXPECT_EQ(fired(), static_cast<size_t>(c.shots));
    if (c.ammo) {
      // Each shot takes exactly one unit: for example, 100 flame becomes 85 after 15 shots and 10
      // mines become 6 after 4.
      EXPECT_EQ(hunter.*c.ammo, c.start - c.shots);
    }
    const TProjectile* first = nullptr;
    // Mines are read without a direction, so for them this starting value stays and the direction
    // check only holds the other four weapons to 19.
    int direction = 19;
    if (c.ammo == nullptr) first = ShotsOf<TShot>(h, hunter.PlayerId).at(0), direction = static_cast<const TShot*>(first)->Direction;
    if (c.ammo == &TTank::FlameAmmo) first = ShotsOf<TFlame>(h, hunter.PlayerId).at(0), direction = static_cast<const TFlame*>(first)->Direction;
    if (c.ammo == &TTank::GrenadeAmmo) first = ShotsOf<TGrenade>(h, hunter.PlayerId).at(0), direction = static_cast<const TGrenade*>(first)->Direction;
    if (c.ammo == &TTank::RocketAmmo) first = ShotsOf<TRocket>(h, hunter.PlayerId).at(0), direction = static_cast<const TRocket*>(first)->Direction;
    if (c.ammo == &TTank::MineAmmo) first = ShotsOf<TMine>(h, hunter.PlayerId).at(0);
    // A rocket is centred on its own box beside that point.
    const int centreX = c.ammo == &TTank::RocketAmmo ? first->Width / 2 : 0;
    const int centreY = c.ammo == &TTank::RocketAmmo ? first->Height / 2 : 0;
    // For the gun, grenades and mines this is the truncated position plus 16 on each axis, and for
    // flames plus 6. For a rocket the offsets are 0 and half its box is added instead.
    EXPECT_EQ(first->X, std::trunc(firstX) + c.offsetX + centreX);
    EXPECT_EQ(first->Y, std::trunc(firstY) + c.offsetY + centreY);
    EXPECT_EQ(direction, 19);
    EXPECT_EQ(first->Owner, hunter.PlayerId);
  }
}

TEST(BotFire, TheLastRoundIsFiredAndThenTheGunTakesOver) {
  BotHarness h;
  TForceBot& hunter = h.AddBot(400, 300);
  h.AddBot(400, 500);  // 200 below: in the rockets' square, outside the gun's
  hunter.RocketAmmo = 1;
  // Both timers are ready, so either weapon could fire this frame. The single rocket is used
  // because rockets rank first, and no bullet appears because only one weapon fires per frame.
  hunter.RocketTimer = 400;
  hunter.GunTimer = 400;
  hunter.Advance(16);
  EXPECT_EQ(ShotsOf<TRocket>(h, hunter.PlayerId).size(), 1u);
  EXPECT_EQ(hunter.RocketAmmo, 0);
  EXPECT_TRUE(ShotsOf<TShot>(h, hunter.PlayerId).empty());
  hunter.X = 400;
  hunter.Y = 300;
  // With the rockets gone, the next frame falls back to the gun's 200 square. There the prey,
  // exactly 200 below, lies on the open edge and is not seen, so no bullet follows.
  hunter.Advance(16);
  EXPECT_EQ(hunter.BotWeapon, wpGun);
  EXPECT_EQ(hunter.SearchRadius, 200);
  EXPECT_FALSE(hunter.TargetSeen);
  EXPECT_TRUE(ShotsOf<TShot>(h, hunter.PlayerId).empty());
}

TEST(BotFire, TwoBotsInEachOthersSquareFireAtEachOther) {
  BotHarness h;
  TForceBot& a = h.AddBot(300, 300);
  TForceBot& b = h.AddBot(400, 300);
  // Driving apart on one row, without random turns.
  a.HullAngle = 64;
  b.HullAngle = 192;
  a.TurnTimer = b.TurnTimer = -1000;
  // Four frames of 16 ms add up to the gun's 64 ms, so each bot fires once, on the fourth frame.
  // Each bot lies 100 along the row from the other, inside both squares, even as they drive apart.
  for (int frame = 0; frame < 4; ++frame) {
    h.Fake.Clock->Advance(16);
    a.Advance(16);
    b.Advance(16);
  }
  EXPECT_EQ(ShotsOf<TShot>(h, a.PlayerId).size(), 1u);
  EXPECT_EQ(ShotsOf<TShot>(h, b.PlayerId).size(), 1u);
  EXPECT_EQ(ShotsOf<TShot>(h, a.PlayerId)[0]->Direction, 192);  // right
  EXPECT_EQ(ShotsOf<TShot>(h, b.PlayerId)[0]->Direction, 64);   // left
}

// ---- Driving --------------------------------------------------------------------

TEST(BotDriving, RoamsAtAFixedSpeedAndTurnsAStepOnceMoreThan50MsHavePassed) {
  struct Case {
    int moveCount;
    int frames;
    bool turnLeft;
    double turned;
  };
  // A turn step is a tenth of the current frame's milliseconds. It is taken in the frame that
  // brings the collected time past 50, and the total then restarts. So 4 frames of 16 ms give one
  // 1.6 step at 64 ms, and 8 frames give two. One frame of exactly 50 ms is not past 50 and gives
  // none, while two give one step of 5.
  const Case cases[] = {
      {16, 3, false, 0},  {16, 4, false, 1.6}, {16, 4, true, -1.6}, {50, 1, false, 0},
      {50, 2, false, 5},  {60, 1, true, -6},   {10, 6, false, 1.0}, {16, 8, false, 3.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames of " << c.moveCount << " ms");
    BotHarness h;
    TForceBot& bot = h.AddBot(400, 300);
    bot.HullAngle = 64;  // left
    bot.TurnLeft = c.turnLeft;
    double x = 400, y = 300;
    for (int frame = 0; frame < c.frames; ++frame) {
      bot.Advance(c.moveCount);
      // The expected position is built as the bot should move: 0.2 px per ms along the hull
      // direction after that frame's turn, cut to a whole step.
      const int d = static_cast<int>(bot.HullAngle);
      x += Sin256(-d) * 0.2 * c.moveCount;
      y += Cos256(-d) * 0.2 * c.moveCount;
    }
    EXPECT_NEAR(bot.HullAngle, 64 + c.turned, 1e-9);
    EXPECT_NEAR(bot.X, x, 1e-9);
    EXPECT_NEAR(bot.Y, y, 1e-9);
    // 0.19 rather than 0.2 leaves room for the small turns some rows take, while still proving a
    // steady drive to the left.
    EXPECT_LT(bot.X, 400 - 0.19 * c.moveCount * c.frames) << "drives left at 0.2 px per ms";
  }
}

TEST(BotDriving, TheDirectionWrapsAtTheEndsOfItsRange) {
  struct Case {
    double start;
    bool turnLeft;
    double expected;
  };
  // Past either end the direction jumps to the other end, not by the overshoot.
  const Case cases[] = {{255, false, 0}, {254, false, 0}, {253, false, 254.6}, {0.5, true, 255}, {1.7, true, 0.1}};
  for (const Case& c : cases) {
    BotHarness h;
    TForceBot& bot = h.AddBot(400, 300);
    bot.HullAngle = c.start;
    bot.TurnLeft = c.turnLeft;
    // A timer already past 50 makes this single 16 ms frame take a 1.6 step. So 254 reaches 255.6,
    // goes above 255 and becomes 0, and 0.5 turning left reaches -1.1 and becomes 255.
    bot.TurnTimer = 51;
    bot.Advance(16);
    EXPECT_NEAR(bot.HullAngle, c.expected, 1e-9) << c.start;
  }
}

TEST(BotDriving, EverySecondEachBotDrawsItsTurningSideAnew) {
  BotHarness h;
  // Two hundred bots turn the share of left turns into a count that fair draws keep well inside
  // 70..130. All of them start turning right.
  for (int i = 0; i < 200; ++i) h.AddBot(400, 300);
  const auto left = [&h] {
    int count = 0;
    for (const auto& bot : h.Bots) count += bot->TurnLeft;
    return count;
  };
  ASSERT_EQ(left(), 0);
  h.Form->TurnBotsAtRandom();
  const int first = left();
  EXPECT_GT(first, 70);  // half of them on average
  EXPECT_LT(first, 130);
  std::vector<bool> before;
  for (const auto& bot : h.Bots) before.push_back(bot->TurnLeft);
  h.Form->TurnBotsAtRandom();
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += h.Bots[i]->TurnLeft != before[i];
  // New draws change roughly half the sides, about 100 of 200. Keeping the old sides would change
  // none.
  EXPECT_GT(changed, 60) << "drawn anew, not kept";
}

TEST(BotDriving, OutsideTheLevelTheBotGoesBackAndTurns) {
  struct Case {
    bool border;
    double x, y;
    bool inside;
  };
  // 800 x 600 level, 32 x 32 box: without the border the bot must stay
  // within 16..768 and 16..568; with it, 260..508 and 250..288.
  const Case cases[] = {
      {false, 15, 300, false},  {false, 16, 300, true},  {false, 768, 300, true}, {false, 769, 300, false},
      {false, 400, 15, false},  {false, 400, 16, true},  {false, 400, 568, true}, {false, 400, 569, false},
      {true, 259, 270, false},  {true, 260, 270, true},  {true, 508, 270, true},  {true, 509, 270, false},
      {true, 400, 249, false},  {true, 400, 250, true},  {true, 400, 288, true},  {true, 400, 289, false},
  };
  // One bot serves every case. X, Y, the previous position, the direction, the side and the timer
  // are all reset before each move.
  BotHarness h;
  TForceBot& bot = h.AddBot(0, 0);
  for (const Case& c : cases) {
    for (const bool turnLeft : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (c.border ? "border " : "") << c.x << "," << c.y << " left " << turnLeft);
      h.Form->Level.BorderMode = c.border;
      bot.X = c.x;
      bot.Y = c.y;
      // PrevX and PrevY stand for the position before the move. Outside the level the bot is put
      // back there, so the expected move starts from 390,270 instead of the case's point.
      bot.PrevX = 390;
      bot.PrevY = 270;
      bot.HullAngle = 0;  // down
      bot.TurnLeft = turnLeft;
      bot.TurnTimer = 40;
      bot.Advance(16);
      // Inside, the 56 ms collected bring a random turn step of 1.6; outside
      // the bot turns by 3.2 instead and the collected time is dropped.
      const double turned = c.inside ? (turnLeft ? -1.6 : 1.6) : (turnLeft ? -3.2 : 3.2);
      // Turning left from 0 always goes below 0 and so wraps to 255, whether the turn is -1.6 or
      // -3.2.
      EXPECT_NEAR(bot.HullAngle, turned < 0 ? 255 : turned, 1e-9);
      const double fromX = c.inside ? c.x : 390;
      const double fromY = c.inside ? c.y : 270;
      // The 16 ms move covers 3.2 px along the turned direction cut toward zero: -1.6 gives -1 and
      // 3.2 gives 3.
      const int d = static_cast<int>(turned);
      EXPECT_NEAR(bot.X, fromX + Sin256(-d) * 3.2, 1e-9);
      EXPECT_NEAR(bot.Y, fromY + Cos256(-d) * 3.2, 1e-9);
      // Inside, the random turn step restarts the timer at 0. Outside, the 40 ms collected earlier
      // are gone and only this frame's 16 remain.
      EXPECT_EQ(bot.TurnTimer, c.inside ? 0 : 16);
    }
  }
}

TEST(BotDriving, AFreeBotBacksAwayFromWallsAndTanksAndTurns) {
  enum Obstacle { kWall, kBot, kLocalTank, kEliminatedLocalTank, kRemoteTank, kNothing };
  struct Case {
    const char* name;
    Obstacle obstacle;
    bool avoids;
  };
  const Case cases[] = {
      {"a wall", kWall, true},
      {"another bot", kBot, true},
      {"the local tank", kLocalTank, true},
      {"the local tank while eliminated", kEliminatedLocalTank, true},
      {"a remote player's tank", kRemoteTank, false},
      {"open ground", kNothing, false},
  };
  for (const Case& c : cases) {
    // A wall from x 500 on; the bot's box (470..502) already touches it.
    BotHarness h(c.obstacle == kWall ? std::vector<WallRect>{{500, 0, 100, 600}} : std::vector<WallRect>{});
    TForceBot& bot = h.AddBot(470, 300);
    if (c.obstacle == kBot) h.AddBot(495, 300);
    if (c.obstacle == kLocalTank || c.obstacle == kEliminatedLocalTank) {
      h.Tank().X = 495;
      h.Tank().Y = 300;
      h.Form->Eliminated = c.obstacle == kEliminatedLocalTank;
    }
    std::shared_ptr<testing::RemoteTankStandIn> remote;
    if (c.obstacle == kRemoteTank) {
      remote = h.Form->DXSpriteEngine.Create<testing::RemoteTankStandIn>(*h.Form);
      remote->X = 495;
      remote->Y = 300;
      remote->Width = remote->Height = kTankBoxSize;
    }
    for (const bool turnLeft : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (turnLeft ? ", turning left" : ", turning right"));
      bot.X = bot.PrevX = 470;
      bot.Y = bot.PrevY = 300;
      bot.HullAngle = 192;  // right, into the obstacle
      // A timer of 0 keeps random turn steps out of the three frames, so every change of direction
      // comes from avoiding the obstacle.
      bot.TurnTimer = 0;
      bot.TurnLeft = turnLeft;
      for (int frame = 1; frame <= 3; ++frame) {
        const double before = bot.X;
        bot.Advance(16);
        if (c.avoids) {
          EXPECT_EQ(bot.X, 470) << "frame " << frame;
          EXPECT_EQ(bot.Y, 300) << "frame " << frame;
          // Blocked, the bot stays at 470,300 and turns 4.8 for each 16 ms frame, reaching 206.4
          // or 177.6 after three frames.
          EXPECT_NEAR(bot.HullAngle, 192 + (turnLeft ? -4.8 : 4.8) * frame, 1e-9) << "frame " << frame;
          EXPECT_EQ(bot.TurnTimer, 0);
        } else {
          // Free, the bot covers more than 3 of the 3.2 px a 16 ms frame allows at full speed.
          EXPECT_GT(bot.X, before + 3) << "frame " << frame;
        }
      }
    }
  }
}

// ---- Damage -------------------------------------------------------------------

TEST(BotDamage, EachProjectileHurtsOnceByItsOwnRules) {
  // An owner id the bot does not have, standing for some other tank.
  constexpr uint32_t kOther = 777;
  enum Kind { kShot, kFlame, kGrenade, kRocket, kMine };
  struct Case {
    const char* name;
    Kind kind;
    bool own;
    bool armed;
    int damage;
  };
  // Bullets, flames and rockets never hurt their own owner. Armed grenades and mines hurt anyone,
  // their owner included, and unarmed ones hurt nobody.
  const Case cases[] = {
      {"a bullet of another tank", kShot, false, false, 10},
      {"its own bullet", kShot, true, false, 0},
      {"a flame of another tank", kFlame, false, false, 15},
      {"its own flame", kFlame, true, false, 0},
      {"an armed grenade of another tank", kGrenade, false, true, 50},
      {"its own armed grenade", kGrenade, true, true, 50},
      {"a grenade not armed yet", kGrenade, false, false, 0},
      {"a rocket of another tank", kRocket, false, false, 150},
      {"its own rocket", kRocket, true, false, 0},
      {"an armed mine of another tank", kMine, false, true, 100},
      {"its own armed mine", kMine, true, true, 100},
      {"a mine not armed yet", kMine, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotHarness h;
    h.Form->Eliminated = true;  // the local tank stays where it was put
    TForceBot& bot = h.AddBot(400, 300);
    // The projectile sits at 412,312, inside the bot's 32-wide box that starts at 400,300.
    const uint32_t owner = c.own ? bot.PlayerId : kOther;
    std::shared_ptr<TProjectile> projectile;
    switch (c.kind) {
      case kShot: projectile = h.AddProjectile<TShot>(owner, 412, 312); break;
      case kFlame: projectile = h.AddProjectile<TFlame>(owner, 412, 312); break;
      case kGrenade: {
        auto grenade = h.AddProjectile<TGrenade>(owner, 412, 312);
        grenade->Direction = kStoppedGrenade;
        grenade->Armed = c.armed;
        projectile = grenade;
        break;
      }
      case kRocket: projectile = h.AddProjectile<TRocket>(owner, 412, 312); break;
      case kMine: {
        auto mine = h.AddProjectile<TMine>(owner, 412, 312);
        mine->Armed = c.armed;
        projectile = mine;
        break;
      }
    }
    // Six world frames, with the bot put back each time, show the damage is counted once and not
    // once for every frame the projectile touches.
    for (int frame = 0; frame < 6; ++frame) {
      bot.X = 400;
      bot.Y = 300;
      h.WorldFrame();
    }
    EXPECT_EQ(bot.Health, kMaxHealth - c.damage);
    // LastHitBy names the owner only when damage was done and otherwise stays 0.
    EXPECT_EQ(bot.LastHitBy, c.damage > 0 ? owner : 0u);
    if (c.damage > 0) {
      // A used projectile is dead, out of the engine, or, for a grenade, exploding.
      EXPECT_TRUE(projectile->IsDead() || projectile->Engine() == nullptr ||
                  (c.kind == kGrenade && static_cast<TGrenade&>(*projectile).Exploding))
          << "the projectile is used up";
    }
    if (c.kind == kGrenade && c.damage > 0) {
      EXPECT_FALSE(static_cast<TGrenade&>(*projectile).Armed);
    }
    if (c.kind == kMine && c.damage > 0) {
      EXPECT_TRUE(static_cast<TMine&>(*projectile).Triggered);
    }
  }
}

TEST(BotDamage, ABulletThatStillTouchesDoesNoMoreHarm) {
  BotHarness h;
  TForceBot& bot = h.AddBot(400, 300);
  auto shot = h.AddProjectile<TShot>(5, 412, 312);
  for (int frame = 0; frame < 3; ++frame) {
    bot.X = 400;
    bot.Y = 300;
    bot.Advance(16);  // the bullet does not move on: it stays on the bot
  }
  EXPECT_EQ(bot.Health, kMaxHealth - 10);
  // The Hit flag is what keeps the bullet that is still touching from hurting again.
  EXPECT_TRUE(shot->Hit);
}

// ---- Pickups --------------------------------------------------------------------

TEST(BotPickups, PickupsGiveTheirGoodsAndAreHiddenButFlammeStays) {
  struct Case {
    const char* name;
    int kind;
    int health;
    uint16_t grenades, rockets, mines, flames;
    bool taken;
  };
  // The goods read off the rows are 42 health for a repair, 5 grenades, 2 rockets, 3 mines and 50
  // flame. Mega health leaves 300 from a start of 100.
  const Case cases[] = {
      {"repair", kImgRepair, 142, 0, 0, 0, 0, true},
      {"grenades", kImgGGranate, 100, 5, 0, 0, 0, true},
      {"rockets", kImgGRocket, 100, 0, 2, 0, 0, true},
      {"mines", kImgGMine, 100, 0, 0, 3, 0, true},
      {"flamethrower", kImgGFlame, 100, 0, 0, 0, 50, true},
      {"mega health", kImgGMegaHealth, 300, 0, 0, 0, 0, true},
      {"another picture: nothing, but taken", kImgHealth, 100, 0, 0, 0, 0, true},
      {"flamme: left where it is", kImgFlamme, 100, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotHarness h;
    TForceBot& bot = h.AddBot(400, 300);
    bot.Health = 100;
    h.Tank().X = 650;  // within hearing, outside the gun's square
    h.Tank().Y = 300;
    TDecore& pickup = h.AddPickup(c.kind, 410, 310);
    bot.Advance(16);
    EXPECT_EQ(bot.Health, c.health);
    EXPECT_EQ(bot.GrenadeAmmo, c.grenades);
    EXPECT_EQ(bot.RocketAmmo, c.rockets);
    EXPECT_EQ(bot.MineAmmo, c.mines);
    EXPECT_EQ(bot.FlameAmmo, c.flames);
    EXPECT_EQ(pickup.Visible, !c.taken);
    // Each taken pickup plays the item sample once, and a pickup left in place plays nothing.
    EXPECT_EQ(h.Played("item"), c.taken ? 1 : 0);
    // The local tank's own pickup sounds are not for bots.
    EXPECT_EQ(h.Fake.Sound->Played.size(), c.taken ? 1u : 0u);
  }
}

// An invisible pickup counts as already taken and gives its goods to nobody.
TEST(BotPickups, AHiddenPickupGivesNothing) {
  BotHarness h;
  TForceBot& bot = h.AddBot(400, 300);
  TDecore& pickup = h.AddPickup(kImgGRocket, 410, 310);
  pickup.Visible = false;
  bot.Advance(16);
  EXPECT_EQ(bot.RocketAmmo, 0);
}

TEST(BotPickups, TheLimitsCutTheGoodsDownInTheNextMove) {
  struct Case {
    const char* name;
    int kind;
    std::function<void(TForceBot&)> before;
    std::function<int(const TForceBot&)> value;
    int rightAfter, nextFrame;
  };
  // Each row adds the same goods as the pickup table, then the next move cuts them to a limit. For
  // example, 290 health plus 42 gives 332, which becomes 300. The limits read off the rows are 300
  // health, 20 grenades, 15 rockets, 10 mines and 400 flame.
  const Case cases[] = {
      {"health", kImgRepair, [](TForceBot& b) { b.Health = 290; }, [](const TForceBot& b) { return b.Health; }, 332,
       300},
      {"grenades", kImgGGranate, [](TForceBot& b) { b.GrenadeAmmo = 18; },
       [](const TForceBot& b) { return static_cast<int>(b.GrenadeAmmo); }, 23, 20},
      {"rockets", kImgGRocket, [](TForceBot& b) { b.RocketAmmo = 14; },
       [](const TForceBot& b) { return static_cast<int>(b.RocketAmmo); }, 16, 15},
      {"mines", kImgGMine, [](TForceBot& b) { b.MineAmmo = 9; },
       [](const TForceBot& b) { return static_cast<int>(b.MineAmmo); }, 12, 10},
      {"flames", kImgGFlame, [](TForceBot& b) { b.FlameAmmo = 380; },
       [](const TForceBot& b) { return static_cast<int>(b.FlameAmmo); }, 430, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotHarness h;
    TForceBot& bot = h.AddBot(400, 300);
    c.before(bot);
    h.AddPickup(c.kind, 410, 310);
    // The pickup is met in this first move; the cut only comes in the move after it.
    bot.Advance(1);
    EXPECT_EQ(c.value(bot), c.rightAfter);
    bot.Advance(1);
    EXPECT_EQ(c.value(bot), c.nextFrame);
  }
}

// ---- Deaths, kill credit and the end of the match ---------------------------

TEST(BotKills, ABotThatKillsThePlayerGetsTheFragAndItsNameOnTheNotice) {
  BotHarness h;
  h.Form->BotDefinitions = {"Hunter"};
  TForceBot& hunter = h.AddBot(600, 450);
  h.Tank().X = 100;
  h.Tank().Y = 100;
  // The kill is credited through LastHitBy, not through any projectile.
  h.Tank().LastHitBy = hunter.PlayerId;
  h.Tank().Health = 0;
  // Up to 100 world frames give the death time to run its course; the loop stops once the player
  // is eliminated.
  for (int frame = 0; frame < 100 && !h.Form->Eliminated; ++frame) h.WorldFrame();
  ASSERT_TRUE(h.Form->Eliminated);
  EXPECT_EQ(h.Tank().KillerName, "Hunter");
  EXPECT_EQ(hunter.Frags, 1);
  EXPECT_EQ(h.Tank().Frags, 0);
}

TEST(BotKills, ThePlayerKillingABotScoresAndHearsTheSpree) {
  struct Case {
    int spreeBefore;
    const char* sample;
  };
  // The sample follows the spree count after the kill: 3 gives rush, 5 rampage and 7 carnage,
  // while 1 and 4 give u_got_em.
  const Case cases[] = {{0, "u_got_em"}, {2, "rush"}, {3, "u_got_em"}, {4, "rampage"}, {6, "carnage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spreeBefore);
    BotHarness h;
    h.Form->BotDefinitions = {"Target"};
    h.Form->Eliminated = true;  // keeps the local tank out of the way
    TForceBot& bot = h.AddBot(400, 300);
    bot.GrenadeAmmo = 7;
    // The victim's own frags must survive its death unchanged, while its ammunition is cleared.
    bot.Frags = 2;
    h.Tank().SpreeCount = c.spreeBefore;
    h.Tank().Frags = 5;
    bot.LastHitBy = h.Tank().PlayerId;
    bot.Health = 0;
    ASSERT_TRUE(h.RunUntilRespawned(bot));
    EXPECT_EQ(h.Tank().Frags, 6);
    EXPECT_EQ(h.Tank().SpreeCount, c.spreeBefore + 1);
    EXPECT_EQ(h.Form->InfoText, "YOU KILLED Target");
    EXPECT_EQ(h.Played(c.sample), 1);
    EXPECT_EQ(bot.Frags, 2);
    EXPECT_EQ(bot.GrenadeAmmo, 0) << "a new life starts without ammunition";
  }
}

TEST(BotKills, WhoeverFiredTheLastHitIsCreditedEvenTheBotItself) {
  struct Case {
    const char* name;
    bool ownGrenade;
  };
  for (const Case& c : {Case{"its own grenade", true}, Case{"another bot's grenade", false}}) {
    SCOPED_TRACE(c.name);
    BotHarness h;
    h.Form->Eliminated = true;
    TForceBot& victim = h.AddBot(400, 300);
    TForceBot& other = h.AddBot(100, 500);
    // 40 health is below a grenade's 50 damage, so one armed grenade kills.
    victim.Health = 40;
    auto grenade = h.AddProjectile<TGrenade>(c.ownGrenade ? victim.PlayerId : other.PlayerId, 412, 312);
    grenade->Direction = kStoppedGrenade;
    grenade->Armed = true;
    victim.X = 400;
    victim.Y = 300;
    h.WorldFrame();
    EXPECT_LT(victim.Health, 1);
    ASSERT_TRUE(h.RunUntilRespawned(victim));
    EXPECT_EQ(victim.Frags, c.ownGrenade ? 1 : 0);
    EXPECT_EQ(other.Frags, c.ownGrenade ? 0 : 1);
    EXPECT_EQ(h.Tank().Frags, 0);
    // No notice appears because the local tank took no part in this kill.
    EXPECT_EQ(h.Form->InfoText, "");
  }
}

TEST(BotKills, ADyingBotNeitherMovesNorFiresAndComesBackAtAStartPosition) {
  BotHarness h;
  h.Form->Eliminated = true;
  TForceBot& bot = h.AddBot(400, 300);
  h.AddBot(450, 300);
  // The gun is ready and another bot stands 50 to the right, so a living bot would fire this
  // frame.
  bot.GunTimer = 1000;
  bot.Health = 0;
  h.WorldFrame();
  EXPECT_TRUE(bot.Dying);
  EXPECT_EQ(bot.X, 400);
  EXPECT_EQ(bot.Y, 300);
  EXPECT_TRUE(ShotsOf<TShot>(h, bot.PlayerId).empty());
  ASSERT_TRUE(h.RunUntilRespawned(bot));
  // The respawn uses one of the harness's start positions, not the place of death, with hull and
  // turret reset to 0.
  EXPECT_TRUE((bot.X == 100 && bot.Y == 100) || (bot.X == 600 && bot.Y == 450)) << bot.X << "," << bot.Y;
  EXPECT_EQ(bot.HullAngle, 0);
  EXPECT_EQ(bot.TurretAngle, 0);
}

TEST(BotKills, ABotReachingTheFragLimitWinsTheMatch) {
  struct Case {
    int limit, frags;
    bool ends;
  };
  // A limit of 0 never ends the match, and any count at or above a non-zero limit does.
  const Case cases[] = {{3, 3, true}, {3, 4, true}, {3, 2, false}, {0, 50, false}, {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frags << " of " << c.limit);
    BotHarness h;
    h.Form->BotDefinitions = {"Hunter"};
    h.Form->Match.FragLimit = c.limit;
    TForceBot& bot = h.AddBot(400, 300);
    bot.Frags = c.frags;
    // A single move is enough for the bot to check its frags against the limit.
    bot.Advance(16);
    if (c.ends) {
      EXPECT_EQ(h.Form->WinText, "Player Hunter has won the match with " + std::to_string(c.frags) + " frags");
      EXPECT_EQ(h.Form->Screen, scIntro);
      EXPECT_EQ(h.Form->IntroState, isMatchEnd);
      EXPECT_EQ(h.LastLogLine(), "ENTER -> Fragend");
    } else {
      EXPECT_EQ(h.Form->WinText, "");
      EXPECT_EQ(h.Form->Screen, scGame);
    }
  }
}

TEST(BotKills, KillingThePlayerForTheLastFragEndsTheMatch) {
  BotHarness h;
  h.Form->BotDefinitions = {"Hunter"};
  h.Form->Match.FragLimit = 2;
  TForceBot& hunter = h.AddBot(600, 450);
  hunter.Frags = 1;
  h.Tank().X = 100;
  h.Tank().Y = 100;
  h.Tank().LastHitBy = hunter.PlayerId;
  h.Tank().Health = 0;
  // Frames run until the screen leaves the game. The kill raises the hunter's frags from 1 to the
  // limit of 2.
  for (int frame = 0; frame < 100 && h.Form->Screen == scGame; ++frame) h.WorldFrame();
  EXPECT_EQ(h.Form->Screen, scIntro);
  EXPECT_EQ(h.Form->WinText, "Player Hunter has won the match with 2 frags");
}

// ---- Drawing ----------------------------------------------------------------------

TEST(BotDrawing, ADyingBotIsNotDrawn) {
  BotHarness h;
  TForceBot& bot = h.AddBot(400, 300);
  Bitmap565 hull(64, 64);
  // The hull picture is one solid colour, so any pixel of it on the surface shows the bot was
  // drawn.
  hull.Fill(0xF800);
  h.Form->ImageList.SetPicture(0, std::move(hull));
  bot.TankImage = 0;
  bot.TankType = 2;  // no shadow
  // With the view at the origin, world coordinates and surface coordinates match, so the bot at
  // 400,300 covers pixel 400,300.
  h.Form->DXSpriteEngine.ViewX = h.Form->DXSpriteEngine.ViewY = 0;
  h.Surface().Fill(0);
  bot.Render();
  EXPECT_EQ(h.Surface().At(400, 300), 0xF800);
  h.Surface().Fill(0);
  bot.Dying = true;
  bot.Render();
  EXPECT_EQ(h.Surface().At(400, 300), 0);
}

}  // namespace
}  // namespace vantorix
