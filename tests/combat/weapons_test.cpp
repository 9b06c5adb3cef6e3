// Choosing and firing weapons: the cycle, the typed keys, the automatic
// change away from empty weapons, reload times, where shots start and what
// is announced to the other players.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "combat/combat_fixture.h"

namespace vantorix {
namespace {

using testing::CombatTest;

// ---- choosing -----------------------------------------------------------------

TEST_F(CombatTest, TheRightButtonCyclesGunGrenadesRocketsFlamesMines) {
  // Each full right click moves one step along the cycle, wrapping from mines back to the gun.
  const uint8_t expected[] = {wpGrenade, wpRocket, wpFlame, wpMine, wpGun, wpGrenade};
  for (uint8_t weapon : expected) {
    Form().OnMouseDown(MouseButton::Right, 10, 10);
    Form().OnMouseUp(MouseButton::Right, 10, 10);
    EXPECT_EQ(Form().Match.SelectedWeapon, weapon);
  }
  // Right clicks change weapons without counting as holding fire.
  EXPECT_FALSE(Form().FireHeld);
}

TEST_F(CombatTest, TypedDigitsChooseTheWeaponInCycleOrder) {
  const struct {
    char Key;
    uint8_t Weapon;
  } cases[] = {{'3', wpRocket}, {'1', wpGun}, {'2', wpGrenade}, {'4', wpFlame}, {'5', wpMine},
               {'6', wpMine},   {'0', wpMine}, {'a', wpMine},    {'1', wpGun}};
  for (const auto& c : cases) {
    Form().FormKeyPress(c.Key);
    EXPECT_EQ(Form().Match.SelectedWeapon, c.Weapon) << c.Key;
  }
}

// One auto-selection case. Each case gives the starting choice and ammunition, whether the mouse
// holds fire, and the choice expected after a single frame.
struct AutoCase {
  const char* What;
  uint8_t Selected;
  uint16_t Grenades, Rockets, Mines, Flames;
  bool FireHeld;
  uint8_t AfterOneFrame;
  friend void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.What; }
};

class AutoSelection : public CombatTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoSelection, LeavesEmptyWeaponsInOneFrame) {
  const AutoCase& c = GetParam();
  Form().Match.SelectedWeapon = c.Selected;
  Tank().GrenadeAmmo = c.Grenades;
  Tank().RocketAmmo = c.Rockets;
  Tank().MineAmmo = c.Mines;
  Tank().FlameAmmo = c.Flames;
  // Firing would use up ammunition; the timers keep it from doing so.
  Tank().GunTimer = Tank().GrenadeTimer = Tank().RocketTimer = Tank().MineTimer = -100000;
  // FireHeld stands for the mouse fire button being held; while it is set, the choice does not
  // move on.
  Form().FireHeld = c.FireHeld;
  Frame();
  EXPECT_EQ(Form().Match.SelectedWeapon, c.AfterOneFrame);
}

// Within one frame, empty weapons are checked in the order grenades, rockets, mines, flames, and
// each check acts on the choice the one before it left. So empty grenades lead to rockets and then
// flames. Flames then fall to mines after the mine check has already run, which leaves mines for
// that frame even when they are empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoSelection,
    ::testing::Values(
        AutoCase{"gun_stays", wpGun, 0, 0, 0, 0, false, wpGun},
        AutoCase{"grenades_kept_with_ammo", wpGrenade, 1, 0, 0, 0, false, wpGrenade},
        AutoCase{"no_grenades_to_rockets", wpGrenade, 0, 2, 0, 0, false, wpRocket},
        // Each test sees the change the one before made.
        AutoCase{"no_grenades_no_rockets_to_flames", wpGrenade, 0, 0, 0, 50, false, wpFlame},
        AutoCase{"no_grenades_rockets_flames_to_mines", wpGrenade, 0, 0, 3, 0, false, wpMine},
        // Mines were tested before the flames sent the choice there.
        AutoCase{"nothing_at_all_stops_at_mines_for_a_frame", wpGrenade, 0, 0, 0, 0, false, wpMine},
        AutoCase{"no_rockets_to_flames", wpRocket, 5, 0, 0, 10, false, wpFlame},
        AutoCase{"no_rockets_no_flames_to_mines", wpRocket, 5, 0, 2, 0, false, wpMine},
        AutoCase{"no_mines_to_gun", wpMine, 5, 5, 0, 5, false, wpGun},
        // The mine test came before the flame test: mines stay for a frame.
        AutoCase{"no_flames_to_mines_even_without_mines", wpFlame, 0, 0, 0, 0, false, wpMine},
        AutoCase{"flames_kept_with_ammo", wpFlame, 0, 0, 0, 1, false, wpFlame},
        AutoCase{"not_while_the_mouse_fires", wpGrenade, 0, 0, 0, 0, true, wpGrenade},
        AutoCase{"rockets_not_while_the_mouse_fires", wpRocket, 0, 0, 0, 9, true, wpRocket}),
    [](const ::testing::TestParamInfo<AutoCase>& param) { return param.param.What; });

// No ammunition is set. Any of the three starts ends on mines after one frame, and the mine check
// moves it to the gun in the next.
TEST_F(CombatTest, WithNothingLeftTheGunEndsTheSearchInTheNextFrame) {
  for (uint8_t start : {wpGrenade, wpRocket, wpFlame}) {
    Form().Match.SelectedWeapon = start;
    Frame();
    EXPECT_EQ(Form().Match.SelectedWeapon, wpMine) << int{start};
    Frame();
    EXPECT_EQ(Form().Match.SelectedWeapon, wpGun) << int{start};
  }
}

TEST_F(CombatTest, ReleasingTheMouseLetsTheSelectionMoveOn) {
  Form().Match.SelectedWeapon = wpRocket;
  Tank().FlameAmmo = 20;
  // The left button sets FireHeld, so an empty rocket launcher stays chosen while the button is
  // down.
  Form().OnMouseDown(MouseButton::Left, 100, 100);
  EXPECT_TRUE(Form().FireHeld);
  Frames(3);
  EXPECT_EQ(Form().Match.SelectedWeapon, wpRocket);
  Form().OnMouseUp(MouseButton::Left, 100, 100);
  EXPECT_FALSE(Form().FireHeld);
  Frame();
  EXPECT_EQ(Form().Match.SelectedWeapon, wpFlame);
}

TEST_F(CombatTest, TheLastRocketFiredLeavesTheWeaponInTheSameFrame) {
  Form().Match.SelectedWeapon = wpRocket;
  // With its timer at 400 and a 16 ms frame, the rocket launcher has reloaded and fires its last
  // rocket in this frame.
  Tank().RocketAmmo = 1;
  Tank().FlameAmmo = 7;
  Tank().RocketTimer = 400;
  // Held().Button1 fires without setting FireHeld, so the switch to flames is not held back as it
  // is for the mouse.
  Held().Button1 = true;
  Frame();
  EXPECT_EQ(All<TRocket>().size(), 1u);
  EXPECT_EQ(Tank().RocketAmmo, 0);
  EXPECT_EQ(Form().Match.SelectedWeapon, wpFlame);
}

// ---- firing ------------------------------------------------------------------

struct CadenceCase {
  const char* What;
  // Milliseconds per frame.
  int MoveCount;
  // Frames in which the "m" gun sample was heard.
  std::vector<int> FiringFrames;  // of the first 12
  friend void PrintTo(const CadenceCase& c, std::ostream* os) { *os << c.What; }
};

class GunCadence : public CombatTest, public ::testing::WithParamInterface<CadenceCase> {};

// The timer starts at 0 and adds each frame's move count before it is tested. After firing it
// resets to 0, so any excess is lost. At 16 ms: 64 at frame 4, then frames 8 and 12. At 49 ms: 98
// at frame 2 becomes 0, not 48, so it fires only every second frame.
TEST_P(GunCadence, TheTimerMustReach50AndIsTestedOncePerFrame) {
  const CadenceCase& c = GetParam();
  Held().Button1 = true;
  std::vector<int> firing;
  for (int frame = 1; frame <= 12; ++frame) {
    TakeSamples();
    Frame(c.MoveCount);
    const auto samples = TakeSamples();
    // A frame counts as firing when its samples include "m".
    if (std::find(samples.begin(), samples.end(), "m") != samples.end()) firing.push_back(frame);
  }
  EXPECT_EQ(firing, c.FiringFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GunCadence,
    ::testing::Values(CadenceCase{"every_64ms_at_16ms_frames", 16, {4, 8, 12}},
                      CadenceCase{"every_56ms_at_7ms_frames", 7, {8}},
                      CadenceCase{"every_frame_at_50ms", 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      CadenceCase{"every_second_frame_at_25ms", 25, {2, 4, 6, 8, 10, 12}},
                      CadenceCase{"every_second_frame_at_49ms", 49, {2, 4, 6, 8, 10, 12}}),
    [](const ::testing::TestParamInfo<CadenceCase>& param) { return param.param.What; });

TEST_F(CombatTest, AtFourMillisecondFramesTheGunFiresEvery52Ms) {
  Held().Button1 = true;
  std::vector<int> firing;
  // With 4 ms frames, 12 frames give only 48 ms; the 13th gives 52.
  for (int frame = 1; frame <= 40; ++frame) {
    TakeSamples();
    Frame(4);
    const auto samples = TakeSamples();
    if (std::find(samples.begin(), samples.end(), "m") != samples.end()) firing.push_back(frame);
  }
  EXPECT_EQ(firing, (std::vector<int>{13, 26, 39}));
}

TEST_F(CombatTest, TimersRunWhileIdleSoAWeaponFiresAtOnceAfterAPause) {
  Frames(10);
  // Every weapon timer runs on in idle frames: 10 × 16 = 160.
  EXPECT_EQ(Tank().GunTimer, 160);
  EXPECT_EQ(Tank().RocketTimer, 160);
  EXPECT_EQ(Tank().GrenadeTimer, 160);
  EXPECT_EQ(Tank().MineTimer, 160);
  // Pressing the middle button fires the chosen gun in the next frame.
  Form().OnMouseDown(MouseButton::Middle, 5, 5);
  Frame();
  EXPECT_EQ(All<TShot>().size(), 1u);
  EXPECT_EQ(Tank().GunTimer, 0);
  // Only the gun's timer resets; the rocket timer keeps counting, 160 + 16.
  EXPECT_EQ(Tank().RocketTimer, 176);
}

struct FireCase {
  const char* What;
  uint8_t Weapon;
  // Timer value at which the weapon fires.
  int Reload;
  // The flamethrower shares the gun's timer.
  int32_t TPlayerSprite::*Timer;
  uint16_t TPlayerSprite::*Ammo;  // null for the gun
  std::string Sample;             // played when it fires ("" for none)
  std::string Message;            // sent in a network match, without the position
  friend void PrintTo(const FireCase& c, std::ostream* os) { *os << c.What; }
};

class Firing : public CombatTest, public ::testing::WithParamInterface<FireCase> {
 protected:
  // Counts projectiles of every kind, so a case can check that exactly one was made.
  int Projectiles() {
    return static_cast<int>(All<TShot>().size() + All<TGrenade>().size() + All<TRocket>().size() +
                            All<TMine>().size() + All<TFlame>().size());
  }
};

// The network match is set open so the shot is announced. The message is "fire", the weapon
// number, the start point, the turret direction and, for grenades, rockets and mines,
// "guaranteed".
TEST_P(Firing, WaitsForTheReloadUsesOneUnitAndAnnouncesLocalShots) {
  const FireCase& c = GetParam();
  Form().Match.NetGame = true;
  Net->Open = true;
  Form().Match.SelectedWeapon = c.Weapon;
  if (c.Ammo) Tank().*c.Ammo = 3;
  // 17 short: the first 16 ms frame leaves the timer one short of its reload, and the second
  // fires.
  Tank().*c.Timer = c.Reload - 17;
  Tank().TurretAngle = 37;
  Held().Button1 = true;
  TakeSamples();
  Frame();  // the timer reaches reload - 1
  EXPECT_EQ(Projectiles(), 0);
  // Clears anything sent during the first frame, so the fire message comes first.
  Net->Sent.clear();
  Frame();
  EXPECT_EQ(Projectiles(), 1);
  EXPECT_EQ(Tank().*c.Timer, 0);
  if (c.Ammo) {
    EXPECT_EQ(Tank().*c.Ammo, 2);
  }
  const auto samples = TakeSamples();
  // Weapons without their own sample must not play "": the count is 0 for them and 1 for the rest.
  EXPECT_EQ(std::count(samples.begin(), samples.end(), c.Sample), c.Sample.empty() ? 0 : 1);
  ASSERT_FALSE(Net->Sent.empty());
  EXPECT_EQ(Net->Sent.front(), c.Message);
}

// The tank stands at (400, 300): centre (416, 316); rockets take the corner.
INSTANTIATE_TEST_SUITE_P(
    Weapons, Firing,
    ::testing::Values(
        FireCase{"gun", wpGun, 50, &TPlayerSprite::GunTimer, nullptr, "m", "fire 0 416 316 37"},
        FireCase{"grenades", wpGrenade, 400, &TPlayerSprite::GrenadeTimer, &TPlayerSprite::GrenadeAmmo, "g",
                 "fire 1 416 316 37 guaranteed"},
        FireCase{"rockets", wpRocket, 400, &TPlayerSprite::RocketTimer, &TPlayerSprite::RocketAmmo, "",
                 "fire 2 400 300 37 guaranteed"},
        FireCase{"mines", wpMine, 200, &TPlayerSprite::MineTimer, &TPlayerSprite::MineAmmo, "",
                 "fire 3 416 316 37 guaranteed"},
        FireCase{"flamethrower", wpFlame, 50, &TPlayerSprite::GunTimer, &TPlayerSprite::FlameAmmo, "flame",
                 "fire 4 416 316 37"}),
    [](const ::testing::TestParamInfo<FireCase>& param) { return param.param.What; });

TEST_F(CombatTest, ShotsStartAtTheTankAndTakeTheTurretDirection) {
  // Fractional position, to show that start points are cut to whole pixels.
  Tank().X = 300.75;
  Tank().Y = 200.5;
  Tank().TurretAngle = 99;
  Tank().GrenadeAmmo = Tank().RocketAmmo = Tank().MineAmmo = Tank().FlameAmmo = 1;
  // Every timer is past every reload, so each weapon fires in its frame.
  Tank().GunTimer = Tank().GrenadeTimer = Tank().RocketTimer = Tank().MineTimer = 1000;
  Held().Button1 = true;
  // One frame per weapon, in this order; the bullet fired in the first frame keeps moving in the
  // four frames after it.
  for (uint8_t weapon : {wpGun, wpGrenade, wpRocket, wpMine, wpFlame}) {
    Form().Match.SelectedWeapon = weapon;
    Form().FireHeld = true;  // keeps the selection on the weapon just emptied
    Frame();
  }
  const uint32_t id = Tank().PlayerId;
  auto shot = Only<TShot>();
  auto grenade = Only<TGrenade>();
  auto rocket = Only<TRocket>();
  auto mine = Only<TMine>();
  auto flame = Only<TFlame>();
  ASSERT_TRUE(shot && grenade && rocket && mine && flame);
  for (const TProjectile* p : {static_cast<TProjectile*>(shot.get()), static_cast<TProjectile*>(grenade.get()),
                               static_cast<TProjectile*>(rocket.get()), static_cast<TProjectile*>(mine.get()),
                               static_cast<TProjectile*>(flame.get())}) {
    EXPECT_EQ(p->Owner, id);
    EXPECT_EQ(p->Z(), 3);
  }
  // The bullet has wobbled one unit either way in each of its four moves.
  EXPECT_LE(std::abs(shot->Direction - 99), 4);
  // Each ±1 turn changes the parity, and four turns bring it back to even.
  EXPECT_EQ((shot->Direction - 99) % 2, 0);
  EXPECT_EQ(grenade->Direction, 99);
  EXPECT_EQ(rocket->Direction, 99);
  EXPECT_EQ(flame->Direction, 99);
  EXPECT_EQ(mine->X, 316);  // trunc(300.75) + 16: mines do not move
  EXPECT_EQ(mine->Y, 216);
  EXPECT_EQ(mine->Width, 16);
  EXPECT_EQ(rocket->Width, 32);
  EXPECT_EQ(grenade->Width, testing::kShotSize);
  // The grenade and bullet boxes are kShotSize wide, while the mine is 16 and the rocket 32.
  EXPECT_EQ(shot->Width, testing::kShotSize);
  // Each weapon with its own ammunition.
  EXPECT_EQ(Tank().GrenadeAmmo + Tank().RocketAmmo + Tank().MineAmmo + Tank().FlameAmmo, 0);
}

TEST_F(CombatTest, OnlyTheSelectedWeaponFires) {
  Tank().GrenadeAmmo = Tank().RocketAmmo = Tank().MineAmmo = Tank().FlameAmmo = 5;
  Tank().GunTimer = Tank().GrenadeTimer = Tank().RocketTimer = Tank().MineTimer = 1000;
  Form().Match.SelectedWeapon = wpMine;
  Held().Button1 = true;
  // Only the mine is launched in this frame.
  Frame();
  EXPECT_EQ(All<TMine>().size(), 1u);
  EXPECT_TRUE(All<TShot>().empty());
  EXPECT_TRUE(All<TGrenade>().empty());
  EXPECT_TRUE(All<TRocket>().empty());
  EXPECT_TRUE(All<TFlame>().empty());
  // The gun's timer ran on without firing: 1000 + 16.
  EXPECT_EQ(Tank().GunTimer, 1016);
}

TEST_F(CombatTest, NoShotsWithoutAmmunitionOrWhileEliminated) {
  Tank().GunTimer = Tank().GrenadeTimer = Tank().RocketTimer = Tank().MineTimer = 1000;
  // FireHeld keeps the empty weapons chosen so that each one is tried.
  Form().FireHeld = true;
  for (uint8_t weapon : {wpGrenade, wpRocket, wpMine, wpFlame}) {
    Form().Match.SelectedWeapon = weapon;
    Frame();
  }
  // Only the single sprite the fixture starts with remains.
  EXPECT_EQ(Engine().SpriteCount(), 1);
  Form().Match.SelectedWeapon = wpGun;
  // Even the gun, which needs no ammunition, does not fire while the tank is eliminated.
  Form().Eliminated = true;
  Frames(5);
  EXPECT_EQ(Engine().SpriteCount(), 1);
}

TEST_F(CombatTest, ShotsOfOthersAreNotAnnounced) {
  Form().Match.NetGame = true;
  Net->Open = true;
  // Owner 77 is another player, so nothing is announced even in an open network match.
  Form().FireGun(0, 77, 10, 10, false);
  Form().FireRocket(0, 77, 10, 10, false);
  Form().Match.NetGame = false;
  // The tank's own bullet is not announced while NetGame is off.
  Form().FireGun(0, Tank().PlayerId, 10, 10, true);
  EXPECT_TRUE(Net->Sent.empty());
  Form().Match.NetGame = true;
  Form().FireMine(0, Tank().PlayerId, 10.9, 20.9, true);
  // Coordinates are cut to whole numbers in the message: 10.9 becomes 10 and 20.9 becomes 20.
  EXPECT_EQ(Net->Sent, std::vector<std::string>{"fire 3 10 20 0 guaranteed"});
}

TEST_F(CombatTest, ABulletFiredInTheTanksMoveFirstMovesInTheNextFrame) {
  Tank().TurretAngle = 0;
  Tank().GunTimer = 1000;
  Held().Button1 = true;
  Frame();
  Held().Button1 = false;
  auto shot = Only<TShot>();
  // The bullet starts at the tank's centre y, 300 + 16.
  EXPECT_EQ(shot->Y, 316);
  // The tank's move runs before the shots' moves in the frame, so the new bullet has not moved
  // yet.
  EXPECT_EQ(shot->Age, 0);
  Frame();
  EXPECT_EQ(shot->Age, 16);
  // 0.8 × 16 = 12.8, cut to 12 px.
  EXPECT_EQ(shot->Y, 316 + 12);
}

TEST_F(CombatTest, ShotsLeaveFromUnderTheTankAndLaterShotsLieUnderEarlierOnes) {
  // All of them share the tanks' layer: whoever joined it later is drawn
  // first, under the others.
  Tank().GunTimer = 1000;
  Held().Button1 = true;
  Frame();
  Held().Button1 = false;
  auto shot = Only<TShot>();
  // x 416 is the tank's centre, 400 + 16.
  ASSERT_EQ(shot->X, 416);
  // The bullet's box sits at the screen centre, under the turret.
  EXPECT_EQ(DrawnAt(321, 241), (testing::DrawnPattern{kImgTP1 + kTurretImageOffset, 0}));
  // No pixel of the shot image shows: the turret covers the bullet completely.
  EXPECT_EQ(PixelsOf(kImgShot), 0);
  // A grenade made after a bullet at the same place goes under it.
  Form().FireGun(0, 77, 200, 150, false);
  Form().FireGrenade(0, 77, 200, 150, false);
  h.Surface().Fill(0);
  Engine().DrawAll();
  // Screen position is the view offset added to world position.
  const int left = static_cast<int>(Engine().ViewX + 200);
  const int top = static_cast<int>(Engine().ViewY + 150);
  EXPECT_EQ(DrawnAt(left, top), (testing::DrawnPattern{kImgShot, 0}));
  // The grenade is drawn 2 px up and left of its box, so this pixel shows it, while the bullet
  // covers the pixel at the box corner.
  EXPECT_EQ(DrawnAt(left - 1, top - 1), (testing::DrawnPattern{kImgGranate, 0}));
}

}  // namespace
}  // namespace vantorix
