// The local tank: driving, turning, staying inside the level, aiming the
// turret at the pointer, the camera, drawing and the Up-arrow release.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "combat/combat_fixture.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::CombatTest;
using testing::DrawnPattern;
using testing::ImageColour;

// ---- driving forward ---------------------------------------------------------

struct SpeedCase {
  const char* What;
  uint32_t StartSpeed;
  int MoveCount;
  int Frames;
  uint32_t EndSpeed;
  // Expected as the sum over the frames of the speed after that frame's increase, divided by 1000,
  // times the move count.
  double Distance;  // pixels driven straight down over all frames
  friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.What; }
};

// Each case runs a number of frames with the Up arrow held and checks speed and distance.
class ForwardSpeed : public CombatTest, public ::testing::WithParamInterface<SpeedCase> {};

// Each frame adds MoveCount divided by 3, in whole numbers, then steps speed / 1000 x MoveCount
// pixels, and cuts the speed to 200 afterwards. Traced: from 50 with 16, speed 55 and 0.88 px;
// move counts 1 and 2 add nothing. From 198, the frame steps with 203 and ends at 200; once capped
// each frame steps with 205, as in the two extra frames of the capped case.
TEST_P(ForwardSpeed, GrowsByAThirdOfTheMoveCountAndStepsWithTheNewSpeed) {
  const SpeedCase& c = GetParam();
  Tank().Speed = c.StartSpeed;
  // Hull angle 0 points straight down, so only Y changes.
  Tank().HullAngle = 0;  // straight down
  Held().Up = true;
  const double x0 = Tank().X, y0 = Tank().Y;
  Frames(c.Frames, c.MoveCount);
  EXPECT_EQ(Tank().Speed, c.EndSpeed);
  EXPECT_NEAR(Tank().Y - y0, c.Distance, 1e-9);
  EXPECT_NEAR(Tank().X, x0, 1e-9);
}

// Distances: the sum over the frames of (speed after the increase) / 1000 x MoveCount.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardSpeed,
    ::testing::Values(
        SpeedCase{"one_16ms_frame_adds_5", 50, 16, 1, 55, 0.88},
        // 50 + 5k for k = 1..29: 195 after 29 frames, not yet the cap.
        SpeedCase{"29_frames_from_50", 50, 16, 29, 195, (29 * 50 + 5 * 29 * 30 / 2) * 0.016},
        SpeedCase{"30_frames_from_50_reach_200", 50, 16, 30, 200, (30 * 50 + 5 * 30 * 31 / 2) * 0.016},
        SpeedCase{"capped_afterwards", 50, 16, 32, 200,
                  (30 * 50 + 5 * 30 * 31 / 2) * 0.016 + 2 * 205 * 0.016},
        SpeedCase{"movecount_1_adds_nothing", 100, 1, 5, 100, 5 * 0.1},
        SpeedCase{"movecount_2_adds_nothing", 100, 2, 5, 100, 5 * 0.2},
        SpeedCase{"movecount_3_adds_1", 100, 3, 2, 102, 0.101 * 3 + 0.102 * 3},
        // The crossing frame steps with 203, then the speed is cut to 200.
        SpeedCase{"crossing_frame_goes_faster", 198, 16, 1, 200, 0.203 * 16},
        SpeedCase{"from_zero", 0, 16, 2, 10, 0.005 * 16 + 0.010 * 16}),
    [](const ::testing::TestParamInfo<SpeedCase>& param) { return param.param.What; });

// Hull angles use 256 units per turn: 0 is down, 64 left, 128 up, 192 right, and 32 halfway
// between down and left. 64.9 moves like 64, so the angle's fraction is cut before the direction
// is taken.
TEST_F(CombatTest, ForwardFollowsTheHullDirection) {
  const struct {
    double Hull;
    double Dx, Dy;
  } cases[] = {{0, 0, 1}, {64, -1, 0}, {128, 0, -1}, {192, 1, 0}, {64.9, -1, 0}, {32, -0.70710678, 0.70710678}};
  for (const auto& c : cases) {
    Tank().X = 400;
    Tank().Y = 300;
    Tank().Speed = 95;  // + 5 = 100: 1.6 px in a 16 ms frame
    Tank().HullAngle = c.Hull;
    Held().Up = true;
    Frame();
    EXPECT_NEAR(Tank().X - 400, 1.6 * c.Dx, 1e-6) << c.Hull;
    EXPECT_NEAR(Tank().Y - 300, 1.6 * c.Dy, 1e-6) << c.Hull;
  }
}

// ---- driving backward --------------------------------------------------------

TEST_F(CombatTest, BackwardIsATenthOfAPixelPerMillisecondWhateverTheSpeed) {
  // Backward moves 0.1 pixel per unit of move count, whatever the speed, and leaves the speed
  // unchanged.
  const struct {
    uint32_t Speed;
    int MoveCount;
  } cases[] = {{0, 16}, {200, 16}, {57, 16}, {200, 1}, {0, 7}, {120, 40}};
  for (const auto& c : cases) {
    Tank().X = 400;
    Tank().Y = 300;
    Tank().HullAngle = 64;  // facing left: backward goes right
    Tank().Speed = c.Speed;
    Held().Down = true;
    Frame(c.MoveCount);
    EXPECT_NEAR(Tank().X - 400, 0.1 * c.MoveCount, 1e-9) << c.Speed << " " << c.MoveCount;
    EXPECT_NEAR(Tank().Y, 300, 1e-9);
    EXPECT_EQ(Tank().Speed, c.Speed);
  }
}

// With both held, the tank goes forward: speed 95 becomes 100 and it moves 1.6 px down.
TEST_F(CombatTest, ForwardWinsOverBackwardWhenBothAreHeld) {
  Tank().HullAngle = 0;
  Tank().Speed = 95;
  Held().Up = Held().Down = true;
  Frame();
  EXPECT_NEAR(Tank().Y - 300, 1.6, 1e-9);
  EXPECT_EQ(Tank().Speed, 100u);
}

// Only the Up arrow's release sets the speed to 50; other forward or driving keys leave 180.
TEST_F(CombatTest, UpArrowReleaseSetsSpeed50OtherForwardKeysKeepIt) {
  const struct {
    int Key;
    uint32_t Speed;
  } cases[] = {{keys::Up, 50},          {keys::Letter('K'), 180}, {keys::Numpad(8), 180},
               {keys::Down, 180},       {keys::Space, 180},       {keys::Left, 180}};
  for (const auto& c : cases) {
    Tank().Speed = 180;
    Form().FormKeyUp(c.Key, ShiftState{});
    EXPECT_EQ(Tank().Speed, c.Speed) << "key " << c.Key;
  }
  // Even from below: the release sets, it does not cap.
  Tank().Speed = 10;
  // From 10 the release raises the speed to 50.
  Form().FormKeyUp(keys::Up, ShiftState{});
  EXPECT_EQ(Tank().Speed, 50u);
}

// ---- turning -------------------------------------------------------------------

struct TurnCase {
  const char* What;
  double Start;
  bool Left, Right;
  int MoveCount;
  double End;
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.What; }
};

class HullTurn : public CombatTest, public ::testing::WithParamInterface<TurnCase> {};

// The hull turns 0.2 per unit of move count; a result above 255 becomes 0 and one below 0 becomes
// 255, rather than wrapping around. Traced: 254.9 + 0.4 = 255.3 gives 0, while 254.8 + 0.2 = 255
// exactly stays; 3 - 3.2 = -0.2 gives 255, but 0.2 - 0.2 = 0 stays.
TEST_P(HullTurn, TurnsAFifthPerMillisecondAndWrapsToTheEndStops) {
  const TurnCase& c = GetParam();
  Tank().HullAngle = c.Start;
  Held().Left = c.Left;
  Held().Right = c.Right;
  Frame(c.MoveCount);
  EXPECT_NEAR(Tank().HullAngle, c.End, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HullTurn,
    ::testing::Values(TurnCase{"right", 100, false, true, 16, 103.2},
                      TurnCase{"left", 100, true, false, 16, 96.8},
                      TurnCase{"both_cancel", 100, true, true, 16, 100},
                      TurnCase{"over_255_becomes_0_not_the_rest", 254.9, false, true, 2, 0},
                      TurnCase{"just_over_255", 254.98, false, true, 1, 0},
                      TurnCase{"exactly_255_stays", 254.8, false, true, 1, 255},
                      TurnCase{"below_0_becomes_255", 0.1, true, false, 1, 255},
                      TurnCase{"far_below_0_becomes_255", 3, true, false, 16, 255},
                      TurnCase{"exactly_0_stays", 0.2, true, false, 1, 0}),
    [](const ::testing::TestParamInfo<TurnCase>& param) { return param.param.What; });

TEST_F(CombatTest, AFullTurnTakes1280Milliseconds) {
  Tank().HullAngle = 0.5;
  Held().Right = true;
  // 79 frames of 16 are 1264 ms, adding 252.8.
  Frames(79, 16);  // 1264 ms: 0.5 + 252.8
  EXPECT_NEAR(Tank().HullAngle, 253.3, 1e-6);
  Frame(16);  // 256.5 is beyond 255: back to 0
  EXPECT_EQ(Tank().HullAngle, 0);
}

// ---- staying inside the level -------------------------------------------------

struct BorderCase {
  const char* What;
  bool BorderMode;
  int LevelWidth, LevelHeight;
  double X, Y;
  double EndX, EndY;
  friend void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.What; }
};

class LevelLimits : public CombatTest, public ::testing::WithParamInterface<BorderCase> {};

// Without border mode X is held in 16..width-32 and Y in 16..height-32: 768 and 568 on 800x600. In
// border mode the box is 260..width-292 by 250..height-312, such as 508 and 288, or 208 and 88 at
// 500x400. The low limit is applied first, so on a level too small for both, the high one wins, as
// with -12 on a 20x20 level.
TEST_P(LevelLimits, KeepTheTankInside) {
  const BorderCase& c = GetParam();
  Form().Level.BorderMode = c.BorderMode;
  Form().Level.PictureWidth = c.LevelWidth;
  Form().Level.PictureHeight = c.LevelHeight;
  Tank().X = c.X;
  Tank().Y = c.Y;
  Frame();
  EXPECT_EQ(Tank().X, c.EndX);
  EXPECT_EQ(Tank().Y, c.EndY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLimits,
    ::testing::Values(
        BorderCase{"plain_low", false, 800, 600, 3, -20, 16, 16},
        BorderCase{"plain_high", false, 800, 600, 900, 1000, 768, 568},
        BorderCase{"plain_inside", false, 800, 600, 16.5, 567.5, 16.5, 567.5},
        BorderCase{"plain_exact_limits", false, 800, 600, 768, 16, 768, 16},
        BorderCase{"border_low", true, 800, 600, 0, 0, 260, 250},
        BorderCase{"border_high", true, 800, 600, 5000, 5000, 508, 288},
        BorderCase{"border_inside", true, 800, 600, 300.25, 260.75, 300.25, 260.75},
        BorderCase{"border_ignores_plain_limits", true, 800, 600, 100, 580, 260, 288},
        // Too small for both limits: the upper one is tested last and wins.
        BorderCase{"border_small_level", true, 500, 400, 0, 0, 208, 88},
        BorderCase{"plain_tiny_level", false, 20, 20, 0, 0, -12, -12}),
    [](const ::testing::TestParamInfo<BorderCase>& param) { return param.param.What; });

// At speed 200 each step is 205 x 0.016 = 3.28 px; the clamp runs before the drive, so one step
// may stick out by up to that much.
TEST_F(CombatTest, BorderModeDrivingStaysWithinItsBox) {
  Form().ConsoleCommand("BORDER1");
  Tank().Speed = 200;
  Held().Up = true;
  for (double hull : {0.0, 64.0, 128.0, 192.0}) {
    Tank().HullAngle = hull;
    for (int i = 0; i < 200; ++i) {
      Frame();
      // The clamp comes before the drive: one frame's step may stick out.
      ASSERT_GE(Tank().X, 260 - 3.3);
      ASSERT_LE(Tank().X, 508 + 3.3);
      ASSERT_GE(Tank().Y, 250 - 3.3);
      ASSERT_LE(Tank().Y, 288 + 3.3);
    }
    // A frame without driving clamps the tank back inside the box.
    Held().Up = false;
    Frame();
    EXPECT_GE(Tank().X, 260);
    EXPECT_LE(Tank().X, 508);
    EXPECT_GE(Tank().Y, 250);
    EXPECT_LE(Tank().Y, 288);
    Held().Up = true;
  }
}

// ---- turret -----------------------------------------------------------------

struct AimCase {
  const char* What;
  int ScreenWidth, ScreenHeight;
  int Px, Py;
  double Turret;  // starting from 77
  friend void PrintTo(const AimCase& c, std::ostream* os) { *os << c.What; }
};

class TurretAim : public CombatTest, public ::testing::WithParamInterface<AimCase> {};

// The turret points from the screen centre to the pointer in the same 256-unit angles, cut to a
// whole number. A pointer 100 left and 1 below the centre gives 63 on either screen size, so the
// centre follows ScreenWidth and ScreenHeight. A pointer on either axis through the centre, or a
// result above 255, leaves the old angle.
TEST_P(TurretAim, PointsFromTheScreenCentreToThePointer) {
  const AimCase& c = GetParam();
  Form().ScreenWidth = c.ScreenWidth;
  Form().ScreenHeight = c.ScreenHeight;
  Tank().TurretAngle = 77;
  Form().OnMouseMove(c.Px, c.Py);
  EXPECT_EQ(Tank().TurretAngle, c.Turret);
  EXPECT_EQ(Form().MouseX, c.Px);
  EXPECT_EQ(Form().MouseY, c.Py);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurretAim,
    ::testing::Values(AimCase{"above_centre_unchanged", 640, 480, 320, 100, 77},
                      AimCase{"below_centre_unchanged", 640, 480, 320, 400, 77},
                      AimCase{"left_on_axis_unchanged", 640, 480, 100, 240, 77},
                      AimCase{"right_on_axis_unchanged", 640, 480, 600, 240, 77},
                      AimCase{"centre_unchanged", 640, 480, 320, 240, 77},
                      AimCase{"left_1_below_63_59", 640, 480, 220, 241, 63},
                      AimCase{"right_2_below_192_81", 640, 480, 420, 242, 192},
                      AimCase{"up_left_92_31", 640, 480, 200, 140, 92},
                      AimCase{"up_right_163_69", 640, 480, 440, 140, 163},
                      AimCase{"down_right_220_31", 640, 480, 440, 340, 220},
                      AimCase{"down_left_35_69", 640, 480, 200, 340, 35},
                      AimCase{"nearly_up_from_the_left", 640, 480, 319, 40, 127},
                      AimCase{"nearly_up_from_the_right", 640, 480, 321, 40, 128},
                      AimCase{"nearly_down_from_the_left", 640, 480, 319, 440, 0},
                      // Right of straight down the value passes 255 and is ignored.
                      AimCase{"nearly_down_right_above_255", 640, 480, 322, 440, 77},
                      AimCase{"down_right_above_255", 640, 480, 324, 440, 77},
                      AimCase{"down_right_just_below_255", 640, 480, 326, 440, 254},
                      AimCase{"large_screen_centre", 800, 600, 300, 301, 63},
                      AimCase{"large_screen_above_axis", 800, 600, 400, 10, 77}),
    [](const ::testing::TestParamInfo<AimCase>& param) { return param.param.What; });

// On the credits page or while eliminated the pointer is ignored entirely, not even stored in
// MouseX.
TEST_F(CombatTest, PointerIsIgnoredOnTheCreditsPageAndWhileEliminated) {
  Tank().TurretAngle = 77;
  Form().MouseX = 5;
  Form().IntroState = isCredits;
  Form().OnMouseMove(220, 241);
  EXPECT_EQ(Tank().TurretAngle, 77);
  EXPECT_EQ(Form().MouseX, 5);

  Form().IntroState = isDone;
  Form().Eliminated = true;
  Form().OnMouseMove(220, 241);
  EXPECT_EQ(Tank().TurretAngle, 77);
  EXPECT_EQ(Form().MouseX, 5);

  Form().Eliminated = false;
  Form().OnMouseMove(220, 241);
  EXPECT_EQ(Tank().TurretAngle, 63);
  // Turning the turret by the pointer marks the status as changed.
  EXPECT_TRUE(Tank().StatusChanged);
}

// ---- camera and drawing --------------------------------------------------------

TEST_F(CombatTest, CameraCentresTheTankAndItIsDrawnThere) {
  // Turret and shadow patterns cover only their top-left quarter, so the
  // hull and the hull's shadow show beside them.
  ImageList& images = Form().ImageList;
  // Each picture holds 64 patterns of 64x64 side by side; only the top-left 32x32 of each is
  // coloured with its pattern's colour, so the hull shows beside the turret.
  for (int image : {kImgTP1 + kTurretImageOffset, kImgUShadowEnforcer}) {
    Bitmap565 picture(64 * 64, 64, images.Item(image).KeyColour565());
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < picture.Width; ++x)
        if (x % 64 < 32) picture.Row(y)[x] = ImageColour(image, x / 64);
    images.SetPicture(image, picture);
  }
  // The camera places the tank's box at the screen centre less 16: ViewX = -123.75 + 320 - 16.
  Tank().X = 123.75;
  Tank().Y = 456.5;
  Tank().HullAngle = 101.9;   // pattern 25
  Tank().TurretAngle = 203;   // pattern 50
  // Patterns are the angle divided by 4, cut: 101.9 gives 25 and 203 gives 50.
  Frame();
  EXPECT_DOUBLE_EQ(Engine().ViewX, -123.75 + 320 - 16);
  EXPECT_DOUBLE_EQ(Engine().ViewY, -456.5 + 240 - 16);
  // Box at trunc(320 - 16) = 304 (x) and trunc(224) (y); images 16 up-left.
  EXPECT_EQ(DrawnAt(288, 208), (DrawnPattern{kImgTP1 + kTurretImageOffset, 50}));
  EXPECT_EQ(DrawnAt(351, 271), (DrawnPattern{kImgTP1, 25}));
  // One row above the turret's area nothing is drawn.
  EXPECT_EQ(DrawnAt(320, 207), std::nullopt);
  // The hull's shadow sticks out 3 right and 5 down.
  EXPECT_EQ(DrawnAt(354, 276), (DrawnPattern{kImgTShadowEnforcer, 25}));
  // The shadow's last column is 354; 355 is clear.
  EXPECT_EQ(DrawnAt(355, 276), std::nullopt);
}

// Pirates get their own shadow; a tank type of 7 draws no shadow, though its turret is still
// drawn.
TEST_F(CombatTest, PirateShadowsAndUnknownTypesHaveNone) {
  Form().ImageList.SetPicture(kImgTShadowPirate, testing::PatternRow(kImgTShadowPirate, 64, 64, 64));
  Tank().TankType = ttPirate;
  Frame();
  EXPECT_EQ(DrawnAt(354, 276), (DrawnPattern{kImgTShadowPirate, 0}));
  Tank().TankType = 7;
  Frame();
  EXPECT_EQ(DrawnAt(354, 276), std::nullopt);
  EXPECT_EQ(DrawnAt(340, 260), (DrawnPattern{kImgTP1 + kTurretImageOffset, 0}));
}

// In demo mode the tank is parked far off at -50000, neither drives nor fires, is not drawn, and
// the camera centres on the target instead.
TEST_F(CombatTest, DemoModeParksTheTankUnseenAndFollowsTheCameraTarget) {
  auto bot = AddTank(TankKind::Computer, "Bot", 42);
  bot->X = 1000;
  bot->Y = 700;
  Form().Match.CameraTarget = bot;
  Form().DemoMode = true;
  Held().Up = Held().Button1 = true;
  Frames(3);
  EXPECT_EQ(Tank().X, -50000);
  EXPECT_EQ(Tank().Y, -50000);
  EXPECT_DOUBLE_EQ(Engine().ViewX, -1000 + 320 - 16);
  EXPECT_DOUBLE_EQ(Engine().ViewY, -700 + 240 - 16);
  EXPECT_EQ(Tank().Speed, 0u);
  EXPECT_TRUE(All<TShot>().empty());
  EXPECT_EQ(PixelsOf(kImgTP1) + PixelsOf(kImgTP1 + kTurretImageOffset) + PixelsOf(kImgTShadowEnforcer), 0);
}

// At the start of a move supplies are cut to their limits: health 300, grenades 20, rockets 15,
// mines 10 and flame 400.
TEST_F(CombatTest, LimitsCutSuppliesAtTheStartOfTheMove) {
  Tank().Health = 999;
  Tank().GrenadeAmmo = 21;
  Tank().RocketAmmo = 100;
  Tank().MineAmmo = 11;
  Tank().FlameAmmo = 401;
  Frame();
  EXPECT_EQ(Tank().Health, 300);
  EXPECT_EQ(Tank().GrenadeAmmo, 20);
  EXPECT_EQ(Tank().RocketAmmo, 15);
  EXPECT_EQ(Tank().MineAmmo, 10);
  EXPECT_EQ(Tank().FlameAmmo, 400);
  // Values at or below the limits stay.
  Tank().Health = 1;
  Tank().GrenadeAmmo = 20;
  Tank().FlameAmmo = 399;
  Frame();
  EXPECT_EQ(Tank().Health, 1);
  EXPECT_EQ(Tank().GrenadeAmmo, 20);
  EXPECT_EQ(Tank().FlameAmmo, 399);
}

// A respawn moves the tank to the next start position, here (200, 150) facing 64, and refills
// health but empties every supply.
TEST_F(CombatTest, SpawnTankTakesTheNextStartPositionAndResetsTheLife) {
  Tank().Health = 5;
  Tank().GrenadeAmmo = Tank().RocketAmmo = Tank().MineAmmo = Tank().FlameAmmo = 3;
  Tank().SpreeCount = 4;
  Tank().Dying = Tank().ExplosionStarted = true;
  Tank().Frags = 6;
  Tank().Speed = 123;
  Tank().GunTimer = 77;
  Tank().LastHitBy = 9;
  Tank().KillerName = "Someone";
  const uint32_t id = Tank().PlayerId;
  Tank().SpawnTank();
  EXPECT_EQ(Tank().X, 200);
  EXPECT_EQ(Tank().Y, 150);
  EXPECT_EQ(Tank().HullAngle, 64);
  EXPECT_EQ(Tank().TurretAngle, 64);
  EXPECT_EQ(Tank().Health, 300);
  EXPECT_EQ(Tank().GrenadeAmmo + Tank().RocketAmmo + Tank().MineAmmo + Tank().FlameAmmo, 0);
  EXPECT_EQ(Tank().SpreeCount, 0);
  EXPECT_FALSE(Tank().Dying);
  EXPECT_FALSE(Tank().ExplosionStarted);
  EXPECT_EQ(Tank().Width, 32);
  EXPECT_EQ(Tank().Z(), 3);
  EXPECT_TRUE(Tank().StatusChanged);
  // Kept from the life before.
  EXPECT_EQ(Tank().PlayerId, id);
  EXPECT_NE(id, 0u);
  // Frags, speed, gun timer, last hitter and killer's name survive the respawn.
  EXPECT_EQ(Tank().Frags, 6);
  EXPECT_EQ(Tank().Speed, 123u);
  EXPECT_EQ(Tank().GunTimer, 77);
  EXPECT_EQ(Tank().LastHitBy, 9u);
  EXPECT_EQ(Tank().KillerName, "Someone");
}

// From X 400 the steps are 3.2 and 3.28, giving 406.48; the third would reach the wall at 440, so
// the move is undone and PrevX equals X.
TEST_F(CombatTest, TheTankBacksOutOfWalls) {
  Tank().HullAngle = 192;  // right
  Tank().Speed = 195;      // 200, then 205 before each cut: 3.2 and 3.28 px
  Held().Up = true;
  AddCollisionMap({PixelRect::FromSize(440, 0, 20, 600)});
  // The box's right edge reaches into the wall in the third frame.
  Frames(2);
  EXPECT_NEAR(Tank().X, 406.48, 1e-9);
  Frame();
  EXPECT_NEAR(Tank().X, 406.48, 1e-9);
  EXPECT_EQ(Tank().PrevX, Tank().X);
  Frames(5);
  EXPECT_NEAR(Tank().X, 406.48, 1e-9);
  // Backing away is free.
  Held().Up = false;
  Held().Down = true;
  Frame();
  // Backing up one frame of 16 moves 1.6 px left, to 404.88.
  EXPECT_NEAR(Tank().X, 404.88, 1e-9);
}

// Another tank 34 pixels below blocks the way, computer or remote alike; once it is moved off, the
// next frame steps the full 3.28 px.
TEST_F(CombatTest, OtherTanksBlockTheWay) {
  for (TankKind kind : {TankKind::Computer, TankKind::Remote}) {
    Tank().X = 400;
    Tank().Y = 300;
    Tank().HullAngle = 0;  // down
    Tank().Speed = 195;
    Held().Up = false;
    Frame();
    auto other = AddTank(kind, "Other", 42);
    other->X = 400;
    other->Y = 334;
    Held().Up = true;
    Frames(3);
    EXPECT_EQ(Tank().Y, 300);
    other->X = -40000;
    Frame();
    EXPECT_NEAR(Tank().Y, 303.28, 1e-9);
  }
}

// A position report goes out only when 33 ms or more have passed since the last one and hull,
// turret or place has changed. It carries hull, turret, X and Y cut to whole numbers, and the
// recorded path keeps X, Y and hull.
TEST_F(CombatTest, PositionReportsGoOutAtMostEvery33MsAndOnlyAfterAChange) {
  Tank().X = 123.9;
  Tank().Y = 45.6;
  Tank().HullAngle = 77.7;
  Tank().TurretAngle = 12;
  Form().Match.RecordingBot = true;
  const auto positions = [this] {
    return std::count_if(Net->Sent.begin(), Net->Sent.end(),
                         [](const std::string& m) { return m.rfind("position", 0) == 0; });
  };
  Frames(2);  // 16 and 32 ms after the last report at 0
  EXPECT_EQ(positions(), 0);
  Frame();    // 48 ms
  EXPECT_EQ(Net->Sent, std::vector<std::string>{"position 77 12 123 45"});
  EXPECT_EQ(Form().Match.RecordedPath, std::vector<std::string>{"123,45,77"});
  EXPECT_FALSE(Tank().StatusChanged);
  Frames(5);  // nothing changed
  EXPECT_EQ(positions(), 1);
  Held().Right = true;
  // Turning adds 3.2 per frame, so hull 77.7 reaches 90.9 after four frames and the last report
  // says 90.
  Frames(4);  // at 144, 160, 176 and 192 ms: 96 ms and 48 ms after the last
  EXPECT_EQ(positions(), 3);
  EXPECT_EQ(Net->Sent.back(), "position 90 12 123 45");
  EXPECT_EQ(Form().Match.RecordedPath.size(), 3u);
  // Moving the pointer counts as a change too.
  Held().Right = false;
  Frames(3);
  EXPECT_EQ(positions(), 3);
  // The pointer at (420, 242) turns the turret to 192, which counts as a change.
  Form().OnMouseMove(420, 242);
  Frames(3);
  EXPECT_EQ(positions(), 4);
  EXPECT_EQ(Net->Sent.back(), "position 90 192 123 45");
}

// A new tank has an id above 0 and below 99999999; in a network match a respawn takes the
// session's id, which is then kept after the match stops being a network one.
TEST_F(CombatTest, SpawnTankTakesTheSessionsIdInANetworkMatchAndKeepsItsOwnOtherwise) {
  const uint32_t own = Tank().PlayerId;
  EXPECT_GT(own, 0u);
  EXPECT_LT(own, 99999999u);
  Tank().SpawnTank();
  EXPECT_EQ(Tank().PlayerId, own);
  Form().Match.NetGame = true;
  Net->OwnId = 555;
  Tank().SpawnTank();
  EXPECT_EQ(Tank().PlayerId, 555u);
  Form().Match.NetGame = false;
  Tank().SpawnTank();
  EXPECT_EQ(Tank().PlayerId, 555u);
}

}  // namespace
}  // namespace vantorix
