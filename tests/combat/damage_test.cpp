// What the local tank takes from whatever its box meets: the damage of
// every projectile, whose projectiles pass, the flags it sets on them, and
// the pickups with their sounds, limits and return.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

#include "combat/combat_fixture.h"

namespace vantorix {
namespace {

using testing::CombatTest;

// Owner id for projectiles that are not the tank's own. Later tests add 1 to 3 to it so that each
// projectile has its own owner.
constexpr uint32_t kEnemy = 4242;

// The five projectile kinds that Place can lay. Each maps to one Fire call on the form.
enum class Shot { Bullet, Flame, Grenade, Rocket, Mine };

// One row of the damage table. Each row is paired with a starting health by the instantiation
// below.
struct DamageCase {
  const char* What;
  Shot Kind;
  bool Own;        // fired by the tank itself
  bool Primed;     // bullet or rocket already Hit, grenade or mine Armed
  bool Triggered;  // mine only: already set off
  // Health the tank loses from one meeting. It is 0 where the projectile passes through or only
  // credits its owner.
  int Damage;
  bool Credited;   // LastHitBy takes the owner
  // Makes gtest print a failing case by its What name instead of by its raw bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.What; }
};

// Parameterised by a case and a starting health. Combine runs each of the 14 cases at 300 and at
// 100, so 28 instances in all.
class Damage : public CombatTest, public ::testing::WithParamInterface<std::tuple<DamageCase, int>> {
 protected:
  // A projectile of the given kind lying over the tank's box (400..432).
  std::shared_ptr<TImageSprite> Place(const DamageCase& c) {
    // Picks the owner the same way the test body does, so the LastHitBy check compares against the
    // id that fired.
    const uint32_t owner = c.Own ? Tank().PlayerId : kEnemy;
    switch (c.Kind) {
      case Shot::Bullet: {
        Form().FireGun(0, owner, 410, 310, false);
        auto shot = Only<TShot>();
        // A primed bullet is one that has already hit. The table expects such a bullet to credit
        // its owner without doing damage.
        shot->Hit = c.Primed;
        return shot;
      }
      case Shot::Flame: {
        Form().FireFlame(0, owner, 420, 320, false);
        return Only<TFlame>();
      }
      case Shot::Grenade: {
        Form().FireGrenade(0, owner, 410, 310, false);
        auto grenade = Only<TGrenade>();
        // The table expects an unarmed grenade neither to hurt nor to credit.
        grenade->Armed = c.Primed;
        return grenade;
      }
      case Shot::Rocket: {
        Form().FireRocket(0, owner, 400, 300, false);
        auto rocket = Only<TRocket>();
        rocket->Hit = c.Primed;
        return rocket;
      }
      case Shot::Mine: {
        Form().FireMine(0, owner, 410, 310, false);
        auto mine = Only<TMine>();
        // A mine that is armed and not triggered hurts. An armed, triggered mine only credits its
        // owner.
        mine->Armed = c.Primed;
        mine->Triggered = c.Triggered;
        return mine;
      }
    }
    // Reached only for a Kind outside the enum. The ASSERT_TRUE in the test then stops that case.
    return nullptr;
  }
};

TEST_P(Damage, FollowsTheProjectileContract) {
  const auto& [c, health] = GetParam();
  // Each case runs at 300 and at 100. At 100, an enemy rocket's 150 leaves -50, because the
  // expected value is plain subtraction with no clamp at zero.
  Tank().Health = health;
  // A sentinel value. An uncredited meeting shows up as LastHitBy still being 1.
  Tank().LastHitBy = 1;
  auto shot = Place(c);
  ASSERT_TRUE(shot);
  // Only the projectile overlaps the box, so one sprite is met.
  EXPECT_EQ(Tank().CheckCollisions(), 1);
  EXPECT_EQ(Tank().Health, health - c.Damage);
  const uint32_t owner = c.Own ? Tank().PlayerId : kEnemy;
  EXPECT_EQ(Tank().LastHitBy, c.Credited ? owner : 1u);
  // The flags the tank leaves on the projectile.
  const bool met = c.Credited;
  switch (c.Kind) {
    // After the meeting the bullet's Hit is set either because it was met or because it was
    // already primed. The burst case has both.
    case Shot::Bullet: EXPECT_EQ(static_cast<TShot&>(*shot).Hit, met || c.Primed); break;
    case Shot::Flame: EXPECT_EQ(shot->IsDead(), met); break;
    case Shot::Grenade: {
      auto& grenade = static_cast<TGrenade&>(*shot);
      // A met grenade starts exploding. Armed ends false in every grenade row, so an armed grenade
      // is spent by this one meeting.
      EXPECT_EQ(grenade.Exploding, met);
      EXPECT_FALSE(grenade.Armed);
      break;
    }
    case Shot::Rocket: EXPECT_EQ(static_cast<TRocket&>(*shot).Hit, met || c.Primed); break;
    // Triggered stays set if it was already set, and becomes set when the mine is met.
    case Shot::Mine: EXPECT_EQ(static_cast<TMine&>(*shot).Triggered, met || c.Triggered); break;
  }
  // Meeting the same projectile again in that frame.
  const int after = Tank().Health;
  // A second walk in the same frame, with no move or purge of the engine in between.
  Tank().CheckCollisions();
  // These two hurt again. For example, an enemy rocket at 300 gives 150 and then 0, and at 100
  // gives -50 and then -200. Own flames and rockets lose 0 both times.
  if (c.Kind == Shot::Flame || c.Kind == Shot::Rocket) {
    // A killed flame is still met until the purge; a rocket hurts whenever met.
    EXPECT_EQ(Tank().Health, after - c.Damage);
  } else {
    // A hit bullet, a disarmed grenade and a triggered mine no longer hurt, so health holds.
    EXPECT_EQ(Tank().Health, after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Damage,
    ::testing::Combine(
        ::testing::Values(
            DamageCase{"enemy_bullet", Shot::Bullet, false, false, false, 10, true},
            DamageCase{"own_bullet_passes", Shot::Bullet, true, false, false, 0, false},
            DamageCase{"burst_bullet_only_credits", Shot::Bullet, false, true, false, 0, true},
            DamageCase{"enemy_flame", Shot::Flame, false, false, false, 15, true},
            DamageCase{"own_flame_passes", Shot::Flame, true, false, false, 0, false},
            DamageCase{"unarmed_grenade", Shot::Grenade, false, false, false, 0, false},
            DamageCase{"armed_enemy_grenade", Shot::Grenade, false, true, false, 50, true},
            DamageCase{"armed_own_grenade_hurts", Shot::Grenade, true, true, false, 50, true},
            DamageCase{"enemy_rocket", Shot::Rocket, false, false, false, 150, true},
            DamageCase{"own_rocket_passes", Shot::Rocket, true, false, false, 0, false},
            DamageCase{"unarmed_mine", Shot::Mine, false, false, false, 0, false},
            DamageCase{"armed_enemy_mine", Shot::Mine, false, true, false, 100, true},
            DamageCase{"armed_own_mine_hurts", Shot::Mine, true, true, false, 100, true},
            DamageCase{"triggered_mine_only_credits", Shot::Mine, false, true, true, 0, true}),
        ::testing::Values(300, 100)),
    [](const ::testing::TestParamInfo<std::tuple<DamageCase, int>>& param) {
      // Names each instance by case and health, such as enemy_bullet_at_300.
      return std::string(std::get<0>(param.param).What) + "_at_" + std::to_string(std::get<1>(param.param));
    });

// One frame takes 15 (300 to 285). The next frame deals no more damage, and the flame has been
// purged.
TEST_F(CombatTest, AFlameBurnsOnceAndIsGoneAfterThePurge) {
  Form().FireFlame(0, kEnemy, 420, 320, false);
  Frame();
  EXPECT_EQ(Tank().Health, 285);
  Frame();
  EXPECT_EQ(Tank().Health, 285);
  EXPECT_TRUE(All<TFlame>().empty());
}

// Four projectiles overlap the box at once, with distinct owners so the last credited owner can be
// told apart.
TEST_F(CombatTest, EveryOverlappingSpriteIsMetInOneWalk) {
  Form().FireGun(0, kEnemy, 410, 310, false);
  Form().FireGun(0, kEnemy + 1, 412, 312, false);
  Form().FireFlame(0, kEnemy + 2, 420, 320, false);
  Form().FireMine(0, kEnemy + 3, 405, 305, false);
  // Only an armed mine hurts.
  Only<TMine>()->Armed = true;
  EXPECT_EQ(Tank().CheckCollisions(), 4);
  // 300 - 10 - 10 - 15 - 100 = 165.
  EXPECT_EQ(Tank().Health, 300 - 10 - 10 - 15 - 100);
  EXPECT_EQ(Tank().LastHitBy, kEnemy + 3);  // the last one met, in creation order
}

// Each count is 300 divided by that kind's damage: 30 x 10, 20 x 15, 6 x 50, 3 x 100 and 2 x 150.
TEST_F(CombatTest, FullHealthLastsThirtyBulletsTwentyFlamesSixGrenadesThreeMinesTwoRockets) {
  const struct {
    const char* What;
    int Count;
    std::function<void(TForm1&)> Fire;
  } cases[] = {
      {"bullets", 30, [](TForm1& f) { f.FireGun(0, kEnemy, 410, 310, false); }},
      {"flames", 20, [](TForm1& f) { f.FireFlame(0, kEnemy, 420, 320, false); }},
      {"grenades", 6,
       [](TForm1& f) {
         f.FireGrenade(0, kEnemy, 410, 310, false);
         // Casts the newest sprite in the engine, which is the grenade just fired, to arm it.
         std::static_pointer_cast<TGrenade>(f.DXSpriteEngine.Sprites().back())->Armed = true;
       }},
      {"mines", 3,
       [](TForm1& f) {
         f.FireMine(0, kEnemy, 410, 310, false);
         std::static_pointer_cast<TMine>(f.DXSpriteEngine.Sprites().back())->Armed = true;
       }},
      {"rockets", 2, [](TForm1& f) { f.FireRocket(0, kEnemy, 400, 300, false); }},
  };
  for (const auto& c : cases) {
    // Each kind starts again from full health.
    Tank().Health = 300;
    // One projectile at a time, gone before the next arrives.
    for (int i = 1; i <= c.Count; ++i) {
      c.Fire(Form());
      Tank().CheckCollisions();
      // Removes every sprite but the tank, so the next projectile meets an empty box.
      Engine().FreeAllExcept([this](const TSprite& sprite) { return &sprite == &Tank(); });
      // One hit before the end, exactly one hit's worth must remain. For bullets, after 29 hits 10
      // is left, which is 300 / 30. For rockets, after 1 hit 150 is left, which is 300 / 2.
      if (i == c.Count - 1) {
        EXPECT_EQ(Tank().Health, 300 / c.Count) << c.What;
      }
    }
    // The last hit lands exactly on 0.
    EXPECT_EQ(Tank().Health, 0) << c.What;
  }
}

TEST_F(CombatTest, NothingHurtsInDemoModeOrWhileEliminated) {
  for (bool demo : {true, false}) {
    Form().DemoMode = demo;
    // Each pass sets exactly one of the two conditions: demo on the first pass, eliminated on the
    // second.
    Form().Eliminated = !demo;
    Tank().Health = 300;
    // Puts the tank back at 400, 300 so the same placements overlap its box.
    Tank().X = 400;
    Tank().Y = 300;
    Form().FireGun(0, kEnemy, 410, 310, false);
    Form().FireRocket(0, kEnemy, 400, 300, false);
    // A repair pickup is added as well, to show that pickups are blocked too.
    Form().MakeDecore("repair", 400, 300, 0);
    Tank().CheckCollisions();
    EXPECT_EQ(Tank().Health, 300);
    // Uses back() because the first pass's sprites are not freed before the second pass.
    EXPECT_FALSE(All<TShot>().back()->Hit);
    EXPECT_FALSE(All<TRocket>().back()->Hit);
    EXPECT_TRUE(All<TDecore>().back()->Visible);
    // LastHitBy stays 0 in both passes, so nothing was credited.
    EXPECT_EQ(Tank().LastHitBy, 0u);
  }
}

TEST_F(CombatTest, AnEnemyBulletHitsInAFrameAndBurstsInTheNext) {
  // The bullet is fired at 410, 300, inside the tank's box.
  Form().FireGun(0, kEnemy, 410, 300, false);
  auto shot = Only<TShot>();
  // The tank moves first in the pass, so the bullet's next move, where it
  // bursts, comes later in the same frame.
  Frame();
  // 300 - 10 = 290.
  EXPECT_EQ(Tank().Health, 290);
  EXPECT_EQ(Tank().LastHitBy, kEnemy);
  EXPECT_TRUE(shot->Hit);
  // The burst bullet is purged from the engine, but the held pointer still reads Hit.
  EXPECT_TRUE(All<TShot>().empty());
  // Its burst leaves the machine-gun explosion.
  EXPECT_EQ(Only<TExplode>()->ImageIndex, kImgMgunExplode);
  Frame();
  // The bullet is gone, so a second frame deals no damage.
  EXPECT_EQ(Tank().Health, 290);
}

TEST_F(CombatTest, TheTanksOwnBulletsFlyOutThroughIt) {
  // Gives the gun timer plenty of time so that holding fire shoots in this frame.
  Tank().GunTimer = 1000;
  Held().Button1 = true;
  Frame();
  Held().Button1 = false;
  auto shot = Only<TShot>();
  // The shot starts at the centre of the box 400..432 x 300..332, which is 416, 316.
  EXPECT_EQ(shot->X, 416);
  EXPECT_EQ(shot->Y, 316);
  EXPECT_EQ(shot->Owner, Tank().PlayerId);
  // In 20 frames the shot leaves without hurting the tank and without bursting.
  Frames(20);
  EXPECT_EQ(Tank().Health, 300);
  EXPECT_TRUE(All<TShot>().empty());
  EXPECT_TRUE(All<TExplode>().empty());
}

TEST_F(CombatTest, DrivingOverYourOwnArmedMineSetsItOff) {
  Tank().MineAmmo = 1;
  Tank().MineTimer = 1000;
  // Fire lays a mine instead of shooting.
  Form().Match.SelectedWeapon = wpMine;
  Held().Button1 = true;
  Frame();
  Held().Button1 = false;
  auto mine = Only<TMine>();
  // The one mine in stock is used up.
  EXPECT_EQ(Tank().MineAmmo, 0);
  // Laid at the centre, under the tank: harmless until armed after 500 ms.
  Frames(31);  // 496 ms
  EXPECT_FALSE(mine->Armed);
  EXPECT_EQ(Tank().Health, 300);
  Frame();  // 512 ms: armed after the tank's move in this frame
  EXPECT_TRUE(mine->Armed);
  EXPECT_EQ(Tank().Health, 300);
  // In the next frame the tank meets its own armed mine: 300 - 100 = 200, and the tank is credited
  // as the owner.
  Frame();
  EXPECT_EQ(Tank().Health, 200);
  EXPECT_EQ(Tank().LastHitBy, Tank().PlayerId);
  // The mine is now triggered, so the 5 frames after it cause no more damage.
  EXPECT_TRUE(mine->Triggered);
  Frames(5);
  EXPECT_EQ(Tank().Health, 200);
}

TEST_F(CombatTest, AGrenadeExplosionHurtsTheFirstTankInItsBoxOnce) {
  // Thrown away from the tank, it flies its 1.5 s and goes off as a
  // 100 x 100 explosion; the tank then drives into it.
  Form().Level.PictureWidth = 2000;
  // Moves the tank off the grenade's path while the grenade flies.
  Tank().Y = 100;
  // Thrown from 100, 316 in direction 192.
  Form().FireGrenade(192, kEnemy, 100, 316, false);
  auto grenade = Only<TGrenade>();
  // 95 frames: the flight plus the frame that sets off the explosion.
  Frames(95);
  ASSERT_TRUE(grenade->Exploding);
  ASSERT_TRUE(grenade->ExplosionStarted);
  EXPECT_TRUE(grenade->Armed);
  EXPECT_EQ(Tank().Health, 300);
  // 100 + 94 x 9 = 946 before the blast, centred there: 896..996.
  EXPECT_EQ(grenade->X, 946 - 50);
  // The box 880..912 overlaps the explosion's horizontal span 896..996.
  Tank().X = 880;
  Tank().Y = 300;
  Frame();
  // 300 - 50 = 250.
  EXPECT_EQ(Tank().Health, 250);
  EXPECT_EQ(Tank().LastHitBy, kEnemy);
  // Meeting the tank disarms the explosion, so a second frame deals no damage.
  EXPECT_FALSE(grenade->Armed);
  Frame();
  EXPECT_EQ(Tank().Health, 250);
}

TEST_F(CombatTest, AGrenadeStoppedUnarmedByAWallHurtsNobodyWhenItGoesOff) {
  // A wall covering x 450..490 over the whole screen height.
  AddCollisionMap({PixelRect::FromSize(450, 0, 40, 600)});
  // Thrown from 440, so it meets the wall almost at once.
  Form().FireGrenade(192, kEnemy, 440, 320, false);
  Tank().X = 100;
  Frames(3);
  auto grenade = Only<TGrenade>();
  // The grenade has turned back from the wall and is still unarmed.
  EXPECT_EQ(grenade->Direction, -1);
  EXPECT_FALSE(grenade->Armed);
  Frames(92);
  ASSERT_TRUE(grenade->ExplosionStarted);
  Tank().X = 400;  // inside the blast, beside the wall
  Tank().Y = 300;
  Frames(3);
  // Its blast never became armed, so it hurts nobody.
  EXPECT_EQ(Tank().Health, 300);
}

// ---- pickups ---------------------------------------------------------------------

struct PickupCase {
  const char* Image;
  // The sounds the pickup plays, in the order expected.
  std::vector<std::string> Samples;
  int Health, Grenades, Rockets, Mines, Flames;           // before
  int HealthAfter, GrenadesAfter, RocketsAfter, MinesAfter, FlamesAfter;  // when taken
  friend void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.Image; }
};

// Runs the same test once for each pickup picture.
class Pickup : public CombatTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickup, GivesItsSupplyPlaysItsSoundsAndHides) {
  const PickupCase& c = GetParam();
  Tank().Health = c.Health;
  Tank().GrenadeAmmo = c.Grenades;
  Tank().RocketAmmo = c.Rockets;
  Tank().MineAmmo = c.Mines;
  Tank().FlameAmmo = c.Flames;
  // Places the pickup at 410, 310, over the tank's box.
  Form().MakeDecore(c.Image, 410, 310, 0);
  auto pickup = Only<TDecore>();
  // Discards the sounds played so far, so only the pickup's own sounds are compared.
  TakeSamples();
  Tank().CheckCollisions();
  EXPECT_EQ(Tank().Health, c.HealthAfter);
  EXPECT_EQ(Tank().GrenadeAmmo, c.GrenadesAfter);
  EXPECT_EQ(Tank().RocketAmmo, c.RocketsAfter);
  EXPECT_EQ(Tank().MineAmmo, c.MinesAfter);
  EXPECT_EQ(Tank().FlameAmmo, c.FlamesAfter);
  // The vector comparison also checks the order, so the specific sound comes before the shared
  // "item" sound.
  EXPECT_EQ(TakeSamples(), c.Samples);
  EXPECT_FALSE(pickup->Visible);
  // Hidden, it gives nothing more.
  Tank().CheckCollisions();
  EXPECT_EQ(Tank().Health, c.HealthAfter);
  EXPECT_TRUE(TakeSamples().empty());
}

// Gains by kind: repair +42, grenades +5, rockets +2, mines +3, flames +50, megahealth +200.
// Repair and flames take the values past 300 and 400, which later test shows are cut back on the
// next move.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Pickup,
    ::testing::Values(
        PickupCase{"repair", {"health", "item"}, 290, 0, 0, 0, 0, 332, 0, 0, 0, 0},
        PickupCase{"g_granate", {"grenades", "item"}, 100, 18, 1, 2, 3, 100, 23, 1, 2, 3},
        PickupCase{"g_rocket", {"rocket", "item"}, 100, 0, 14, 0, 0, 100, 0, 16, 0, 0},
        PickupCase{"g_mine", {"mines", "item"}, 100, 0, 0, 9, 0, 100, 0, 0, 12, 0},
        PickupCase{"g_flame", {"flamethrower", "item"}, 100, 0, 0, 0, 380, 100, 0, 0, 0, 430},
        PickupCase{"g_megahealth", {"item"}, 150, 0, 0, 0, 0, 350, 0, 0, 0, 0},
        // A pickup of any other picture is taken without a gain.
        PickupCase{"busch", {"item"}, 100, 1, 1, 1, 1, 100, 1, 1, 1, 1}),
    [](const ::testing::TestParamInfo<PickupCase>& param) { return param.param.Image; });

// Two pickups taken in one frame give 332 health and 430 flames. These values stand through that
// frame.
TEST_F(CombatTest, OversuppliedValuesStandUntilTheNextMoveCutsThem) {
  Tank().Health = 290;
  Tank().FlameAmmo = 380;
  Form().MakeDecore("repair", 410, 310, 0);
  Form().MakeDecore("g_flame", 410, 310, 0);
  Frame();
  EXPECT_EQ(Tank().Health, 332);
  EXPECT_EQ(Tank().FlameAmmo, 430);
  // The HUD health figure drawn at 640 - 55, 70 shows the uncut 332.
  EXPECT_EQ(TextAt(3, 640 - 55, 70), "332");
  Frame();
  // The next frame cuts health to 300 and flames to 400, and the HUD follows.
  EXPECT_EQ(Tank().Health, 300);
  EXPECT_EQ(Tank().FlameAmmo, 400);
  EXPECT_EQ(TextAt(3, 640 - 55, 70), "300");
}

TEST_F(CombatTest, FlammePicturesForegroundObjectsAndHiddenPickupsAreIgnored) {
  Form().MakeDecore("flamme", 410, 310, 0);
  Form().MakeFGObject(410, 310, "repair");
  Form().MakeDecore("repair", 405, 305, 0);
  // Hides the repair pickup created last.
  All<TDecore>().back()->Visible = false;
  Tank().Health = 100;
  TakeSamples();
  // All three are met in the walk, yet none of them gives health or plays a sound.
  EXPECT_EQ(Tank().CheckCollisions(), 3);
  EXPECT_EQ(Tank().Health, 100);
  EXPECT_TRUE(TakeSamples().empty());
  // The first two decores stay visible, so none of them was taken.
  EXPECT_TRUE(All<TDecore>()[0]->Visible);
  EXPECT_TRUE(All<TDecore>()[1]->Visible);
}

struct GoodiesCase {
  const char* What;
  // Whether the match is networked, and whether this machine is the host.
  bool NetGame, Hosting;
  // Whether the hidden pickups come back on the 31st tick.
  bool Return;
  friend void PrintTo(const GoodiesCase& c, std::ostream* os) { *os << c.What; }
};

class GoodiesReturn : public CombatTest, public ::testing::WithParamInterface<GoodiesCase> {};

TEST_P(GoodiesReturn, AfterMoreThanThirtySecondTicks) {
  const GoodiesCase& c = GetParam();
  Form().Match.NetGame = c.NetGame;
  // Sets up the host role and the open network state to match the case.
  Net->Host = c.Hosting;
  Net->Open = c.NetGame;
  Form().MakeDecore("repair", 600, 100, 0);
  Form().MakeDecore("g_rocket", 620, 100, 0);
  auto pickups = All<TDecore>();
  // Both pickups start hidden, as if they had been taken.
  pickups[0]->Visible = pickups[1]->Visible = false;
  for (int tick = 1; tick <= 30; ++tick) {
    // Each TickFrame is a frame that starts a new second and so counts toward the timer.
    TickFrame();
    ASSERT_FALSE(pickups[0]->Visible) << tick;
  }
  // Thirty ticks bring the timer to exactly 30, and that is not yet enough.
  EXPECT_EQ(Form().Match.GoodiesTimer, 30);
  // Clears earlier messages so that only the return message is looked for.
  Net->Sent.clear();
  // Frames without a new second do not count.
  Frames(100);
  EXPECT_FALSE(pickups[0]->Visible);
  // On the 31st tick the timer passes 30. Host and single player show the pickups and reset the
  // timer to 0; a client keeps counting to 31.
  TickFrame();
  EXPECT_EQ(pickups[0]->Visible, c.Return);
  EXPECT_EQ(pickups[1]->Visible, c.Return);
  // The return is announced with "showgoodies" only where the pickups came back.
  const bool sent = std::find(Net->Sent.begin(), Net->Sent.end(), "showgoodies") != Net->Sent.end();
  EXPECT_EQ(sent, c.Return);
  EXPECT_EQ(Form().Match.GoodiesTimer, c.Return ? 0 : 31);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodiesReturn,
    ::testing::Values(GoodiesCase{"single_player", false, false, true},
                      GoodiesCase{"network_host", true, true, true},
                      GoodiesCase{"network_client_waits_for_the_host", true, false, false}),
    [](const ::testing::TestParamInfo<GoodiesCase>& param) { return param.param.What; });

TEST_F(CombatTest, ATakenPickupIsBackAfter31SecondsAndCanBeTakenAgain) {
  Form().MakeDecore("g_rocket", 410, 310, 0);
  auto pickup = Only<TDecore>();
  Frame();
  // Rockets go from 0 to 2 and the pickup is hidden.
  EXPECT_EQ(Tank().RocketAmmo, 2);
  EXPECT_FALSE(pickup->Visible);
  // After 30 ticks it is still hidden, and nothing more is given.
  for (int tick = 1; tick <= 30; ++tick) TickFrame();
  EXPECT_FALSE(pickup->Visible);
  EXPECT_EQ(Tank().RocketAmmo, 2);
  TickFrame();
  EXPECT_TRUE(pickup->Visible);
  Frame();
  // The returned pickup gives 2 more rockets, for 4, and hides again.
  EXPECT_EQ(Tank().RocketAmmo, 4);
  EXPECT_FALSE(pickup->Visible);
}

}  // namespace
}  // namespace vantorix
