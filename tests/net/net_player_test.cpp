// The remote tank: what it does to what it meets (and that it never loses
// health), how it is drawn, and that the local tank and computer tanks
// treat it as they should.

#include <gtest/gtest.h>

#include <functional>

#include "net/net_fixture.h"

namespace vantorix {
namespace {

using testing::DrawnPattern;
using testing::kBobId;
using testing::kCarolId;
using testing::NetTest;
using testing::PatternRow;

class NetPlayerTest : public NetTest {
 protected:
  NetPlayerTest() {
    Bob = Join(kBobId, "Bob");
    // Within hearing of the local tank.
    Place(*Bob, Tank().X + 100, Tank().Y + 50);
    Link.Take();
    TakeSamples();
  }
  void Place(TNetPlayer& tank, double x, double y) {
    Receive(tank.PlayerId, MakePositionRecord(64, 128, static_cast<int>(x), static_cast<int>(y)));
  }
  std::shared_ptr<TNetPlayer> Bob;
};

TEST_F(NetPlayerTest, ProjectilesStopAtItButNotAtTheirOwnersTankAndItLosesNothing) {
  const double x = Bob->X + 8, y = Bob->Y + 8;
  const struct {
    const char* Name;
    bool Stops;
    std::function<std::shared_ptr<TSprite>()> Make;
    std::function<bool(TSprite&)> Stopped;
  } cases[] = {
      {"bullet", true, [&] { Form().FireGun(0, kCarolId, x, y, false); return All<TShot>().back(); },
       [](TSprite& s) { return static_cast<TShot&>(s).Hit; }},
      {"own bullet", false, [&] { Form().FireGun(0, kBobId, x, y, false); return All<TShot>().back(); },
       [](TSprite& s) { return static_cast<TShot&>(s).Hit; }},
      {"flame", true, [&] { Form().FireFlame(0, kCarolId, x + 10, y + 10, false); return All<TFlame>().back(); },
       [](TSprite& s) { return s.IsDead(); }},
      {"own flame", false, [&] { Form().FireFlame(0, kBobId, x + 10, y + 10, false); return All<TFlame>().back(); },
       [](TSprite& s) { return s.IsDead(); }},
      {"rocket", true, [&] { Form().FireRocket(0, kCarolId, x, y, false); return All<TRocket>().back(); },
       [](TSprite& s) { return static_cast<TRocket&>(s).Hit; }},
      {"own rocket", false, [&] { Form().FireRocket(0, kBobId, x, y, false); return All<TRocket>().back(); },
       [](TSprite& s) { return static_cast<TRocket&>(s).Hit; }},
      // Grenades go off at another's tank, armed or not.
      {"grenade", true, [&] { Form().FireGrenade(0, kCarolId, x, y, false); return All<TGrenade>().back(); },
       [](TSprite& s) { return static_cast<TGrenade&>(s).Exploding; }},
      {"own grenade", false, [&] { Form().FireGrenade(0, kBobId, x, y, false); return All<TGrenade>().back(); },
       [](TSprite& s) { return static_cast<TGrenade&>(s).Exploding; }},
      // An armed mine goes off under anyone, its layer included.
      {"own armed mine", true,
       [&] {
         Form().FireMine(0, kBobId, x, y, false);
         All<TMine>().back()->Armed = true;
         return All<TMine>().back();
       },
       [](TSprite& s) { return static_cast<TMine&>(s).Triggered; }},
      {"unarmed mine", false, [&] { Form().FireMine(0, kCarolId, x, y, false); return All<TMine>().back(); },
       [](TSprite& s) { return static_cast<TMine&>(s).Triggered; }},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<TSprite> projectile = c.Make();
    Bob->CheckCollisions();
    EXPECT_EQ(c.Stopped(*projectile), c.Stops) << c.Name;
    projectile->Kill();
    Engine().PurgeDead();
  }
  EXPECT_EQ(Bob->Health, 0);
  EXPECT_FALSE(Bob->Dying);
  EXPECT_TRUE(Link.Sent.empty());
}

TEST_F(NetPlayerTest, APickupItDrivesOverVanishesHereWithTheItemSound) {
  Form().MakeDecore("repair", static_cast<int>(Bob->X), static_cast<int>(Bob->Y), 0);
  auto pickup = Only<TDecore>();
  Bob->CheckCollisions();
  EXPECT_FALSE(pickup->Visible);
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"item"});
  EXPECT_EQ(Bob->Health, 0);
  // Far from the local tank it vanishes without a sound.
  pickup->Visible = true;
  Place(*Bob, 5000, 5000);
  pickup->X = 5000;
  pickup->Y = 5000;
  Bob->CheckCollisions();
  EXPECT_FALSE(pickup->Visible);
  EXPECT_TRUE(TakeSamples().empty());
}

TEST_F(NetPlayerTest, DrawnCentredOnItsBoxShadowByTankTypeNothingWhileDying) {
  ImageList& images = Form().ImageList;
  images.SetPicture(kImgUShadowPirate, PatternRow(kImgUShadowPirate, 64, 64, 64));
  Engine().ViewX = Engine().ViewY = 0;
  Place(*Bob, 200, 200);  // hull 64 -> pattern 16, turret 128 -> pattern 32
  const struct {
    uint8_t TankType;
    std::optional<DrawnPattern> Shadow;
  } cases[] = {{ttEnforcer, DrawnPattern{kImgUShadowEnforcer, 32}},
               {ttPirate, DrawnPattern{kImgUShadowPirate, 32}},
               {2, std::nullopt}};
  // The box is 32 x 32 at (200, 200); the 64 x 64 pictures start 16 up and
  // left of it, shadows 3 right and 5 down of them.
  for (const auto& c : cases) {
    Bob->TankType = c.TankType;
    h.Surface().Fill(0);
    Bob->Render();
    EXPECT_EQ(DrawnAt(200, 200), (DrawnPattern{kImgUP1, 32})) << int(c.TankType);
    EXPECT_EQ(DrawnAt(184 + 65, 184 + 30), c.Shadow) << int(c.TankType);
  }
  // The hull shows where the turret picture is keyed out.
  images.SetPicture(kImgUP1, Bitmap565(64 * 64, 64, 0));
  images.Item(kImgUP1).Transparent = true;
  images.Item(kImgUP1).SetKeyColour({0, 0, 0});
  h.Surface().Fill(0);
  Bob->Render();
  EXPECT_EQ(DrawnAt(200, 200), (DrawnPattern{kImgTP1, 16}));

  Bob->Dying = true;
  h.Surface().Fill(0);
  Bob->Render();
  EXPECT_EQ(DrawnAt(200, 200), std::nullopt);
}

TEST_F(NetPlayerTest, TheLocalTankStopsAtItWithoutPushingIt) {
  Tank().HullAngle = 0;  // heading down, onto the remote tank
  const double start = Tank().Y;
  Place(*Bob, Tank().X, Tank().Y + 40);
  const double bob_y = Bob->Y;
  Held().Up = true;
  Frames(30);
  EXPECT_GT(Tank().Y, start);
  EXPECT_LE(Tank().Y + kTankBoxSize, Bob->Y);
  EXPECT_EQ(Bob->Y, bob_y);
  EXPECT_EQ(Bob->Health, 0);
}

}  // namespace
}  // namespace vantorix
