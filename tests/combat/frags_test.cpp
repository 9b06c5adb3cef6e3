// Death, elimination, kill credit, sprees, re-entry and the end of a match
// at the frag limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "combat/combat_fixture.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::AsDrawn;
using testing::CombatTest;

// The death explosion (20 patterns at 16 ms) ends in its 26th move; the
// tank reads that in the frame after.
constexpr int kExplosionFrames = 26;

// Fixture for tests of dying, elimination and re-entry.
class DeathTest : public CombatTest {
 protected:
  // Health gone: the next frame starts dying, the one after explodes,
  // and the frame after the explosion's last eliminates.
  void DieAndWait() {
    Tank().Health = 0;
    // 29 frames: one that starts dying, one that explodes, 26 for the explosion, and one that
    // eliminates.
    Frames(2 + kExplosionFrames + 1);
  }
};

// ---- dying ----------------------------------------------------------------------

TEST_F(DeathTest, HealthBelowOneStartsDyingTheExplosionFollowsNextFrame) {
  const struct {
    int Health;
    bool Dies;
  } cases[] = {{1, false}, {0, true}, {-40, true}, {300, false}};
  for (const auto& c : cases) {
    // Respawns the tank so that each case starts alive.
    Tank().SpawnTank();
    // Drops the previous case's explosion so the count below sees only this case's.
    Engine().FreeAllExcept([this](const TSprite& sprite) { return &sprite == &Tank(); });
    Tank().Health = c.Health;
    TakeSamples();
    Frame();
    // Dying starts in the first frame, but with no explosion or sound yet.
    EXPECT_EQ(Tank().Dying, c.Dies) << c.Health;
    EXPECT_TRUE(All<TExplode>().empty());
    EXPECT_TRUE(TakeSamples().empty());
    Net->Sent.clear();
    Frame();
    // The second frame adds one explosion, plays "ex" and sends one "explode" message.
    EXPECT_EQ(All<TExplode>().size(), c.Dies ? 1u : 0u) << c.Health;
    EXPECT_EQ(TakeSamples(), c.Dies ? std::vector<std::string>{"ex"} : std::vector<std::string>{});
    EXPECT_EQ(std::count(Net->Sent.begin(), Net->Sent.end(), "explode"), c.Dies ? 1 : 0);
  }
}

TEST_F(DeathTest, TheFrameThatStartsDyingStillDrivesFiresAndCollides) {
  Tank().Health = 0;
  Tank().HullAngle = 0;
  Tank().Speed = 95;
  Tank().GunTimer = 100;
  Held().Up = Held().Button1 = true;
  Frame();
  EXPECT_TRUE(Tank().Dying);
  // In the frame that starts dying, the tank still moves from Y 300 to 301.6.
  EXPECT_NEAR(Tank().Y, 301.6, 1e-9);
  EXPECT_EQ(All<TShot>().size(), 1u);
  // From then on the tank stands still and holds fire.
  Frames(5);
  EXPECT_NEAR(Tank().Y, 301.6, 1e-9);
  EXPECT_EQ(All<TShot>().size(), 1u);
  // Speed ends at 100 while the position stays at 301.6.
  EXPECT_EQ(Tank().Speed, 100u);
}

TEST_F(DeathTest, RecordingABotPathKeepsTheTankAlive) {
  Form().Match.RecordingBot = true;
  Tank().Health = -5;
  // With health at -5, three frames bring no dying and no explosion.
  Frames(3);
  EXPECT_FALSE(Tank().Dying);
  EXPECT_TRUE(All<TExplode>().empty());
}

TEST_F(DeathTest, ADyingTankIsNotDrawn) {
  Frame();
  // A live tank's turret is drawn.
  EXPECT_GT(PixelsOf(kImgTP1 + kTurretImageOffset), 0);
  Tank().Health = 0;
  Frame();
  // From the frame dying starts, neither hull nor turret is drawn.
  EXPECT_EQ(PixelsOf(kImgTP1) + PixelsOf(kImgTP1 + kTurretImageOffset), 0);
}

TEST_F(DeathTest, EliminationComesTheFrameAfterTheExplosionEnds) {
  Tank().Health = 0;
  // An id that belongs to no tank.
  Tank().LastHitBy = 777;
  Frames(2);
  auto blast = Tank().DeathExplosion;
  ASSERT_TRUE(blast);
  // After 25 of the explosion's 26 frames it is still running.
  Frames(kExplosionFrames - 1);
  EXPECT_FALSE(blast->Finished);
  Frame();
  // The 26th frame ends it, but the tank is not eliminated until the next frame.
  EXPECT_TRUE(blast->Finished);
  EXPECT_FALSE(Form().Eliminated);
  EXPECT_TRUE(Tank().Dying);
  TakeSamples();
  Frame();
  EXPECT_TRUE(Form().Eliminated);
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"eliminated"});
  // Respawned at the next start position, waiting.
  EXPECT_FALSE(Tank().Dying);
  EXPECT_EQ(Tank().Health, 300);
  // Respawned at 200, 150, the next start position.
  EXPECT_EQ(Tank().X, 200);
  EXPECT_EQ(Tank().Y, 150);
  // A kill by another id does not change the tank's own frags.
  EXPECT_EQ(Tank().Frags, 0);
  // The killer has left (no tank with that id): the old name stays.
  EXPECT_EQ(Tank().KillerName, "");
}

TEST_F(DeathTest, AnEliminatedTankWaitsUnseenAndUntouchable) {
  DieAndWait();
  ASSERT_TRUE(Form().Eliminated);
  Tank().GunTimer = 1000;
  Held().Up = Held().Button1 = true;
  // An enemy bullet over the waiting tank's box (200..232 x 150..182).
  Form().FireGun(0, 4242, 210, 160, false);
  Frames(3);
  // Input is ignored: the tank neither moves nor fires.
  EXPECT_EQ(Tank().X, 200);
  EXPECT_EQ(Tank().Y, 150);
  EXPECT_EQ(Tank().Health, 300);
  EXPECT_EQ(All<TShot>().size(), 1u);
  // The bullet passes without hitting.
  EXPECT_FALSE(All<TShot>()[0]->Hit);
  EXPECT_EQ(PixelsOf(kImgTP1) + PixelsOf(kImgTP1 + kTurretImageOffset), 0);
  EXPECT_EQ(PixelsOf(kImgZeiger2), 0);
  // The killer's name is empty, so the line ends after "BY ".
  EXPECT_EQ(TextAt(3, 320 - 161, 240), AsDrawn("YOU WERE ELIMINATED BY "));
}

TEST_F(DeathTest, SuicideCostsAFragAndNamesYourself) {
  // The tank credits itself as its own killer.
  Tank().LastHitBy = Tank().PlayerId;
  TakeSamples();
  DieAndWait();
  EXPECT_TRUE(Form().Eliminated);
  // Suicide takes one frag, from 0 to -1.
  EXPECT_EQ(Tank().Frags, -1);
  EXPECT_EQ(Tank().KillerName, "YOURSELF");
  EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"ex", "eliminated"}));
  EXPECT_EQ(TextAt(3, 320 - 161, 240), AsDrawn("YOU WERE ELIMINATED BY YOURSELF"));
  // The HUD frag count drawn at 640 - 55, 20.
  EXPECT_EQ(TextAt(3, 640 - 55, 20), "-1");
}

TEST_F(DeathTest, YourOwnMineKillsAndCountsAsSuicide) {
  Tank().Health = 100;
  Form().FireMine(0, Tank().PlayerId, 410, 310, false);
  // An armed own mine takes 100, which is all of the tank's health.
  Only<TMine>()->Armed = true;
  Frame();
  EXPECT_EQ(Tank().Health, 0);
  Frames(2 + kExplosionFrames + 1);
  EXPECT_TRUE(Form().Eliminated);
  EXPECT_EQ(Tank().Frags, -1);
  EXPECT_EQ(Tank().KillerName, "YOURSELF");
}

TEST_F(DeathTest, AComputerTankGetsTheFragARemotePlayerIsToldSo) {
  // A computer tank with id 501 and 3 frags, and a remote tank with id 502 and 4 frags.
  auto bot = AddTank(TankKind::Computer, "Killer Bot", 501, 3);
  auto remote = AddTank(TankKind::Remote, "Far Away", 502, 4);
  Tank().LastHitBy = 501;
  DieAndWait();
  // The computer tank's frags are counted here, from 3 to 4.
  EXPECT_EQ(bot->Frags, 4);
  EXPECT_EQ(remote->Frags, 4);
  EXPECT_EQ(Tank().KillerName, "Killer Bot");
  EXPECT_EQ(Tank().Frags, 0);
  // A computer kill sends no addfrag message.
  EXPECT_EQ(std::count(Net->Sent.begin(), Net->Sent.end(), "addfrag 502"), 0);

  // Re-enters so that the tank can die again.
  Form().ReEnter();
  Tank().LastHitBy = 502;
  Net->Sent.clear();
  DieAndWait();
  EXPECT_EQ(bot->Frags, 4);
  EXPECT_EQ(remote->Frags, 4);  // its own machine counts it
  EXPECT_EQ(Tank().KillerName, "Far Away");
  // The remote killer is told once through addfrag, instead of being counted here.
  EXPECT_EQ(std::count(Net->Sent.begin(), Net->Sent.end(), "addfrag 502"), 1);

  // Killed by someone who has left: the last killer's name stays.
  Form().ReEnter();
  // An id with no tank.
  Tank().LastHitBy = 999;
  DieAndWait();
  EXPECT_EQ(Tank().KillerName, "Far Away");
}

TEST_F(DeathTest, EachDeathTakesTwoStartPositions) {
  // Five start positions, with the index starting at the first.
  Form().Level.StartPositions = {"100,100,0", "200,200,0", "300,300,0", "400,400,0", "500,500,0"};
  Form().Level.StartIndex = 0;
  DieAndWait();
  EXPECT_EQ(Tank().X, 200);  // waits at the next one
  // Return brings the tank back from elimination.
  Form().FormKeyDown(keys::Return, ShiftState{});
  EXPECT_FALSE(Form().Eliminated);
  EXPECT_EQ(Form().Screen, scGame);
  EXPECT_EQ(Tank().X, 300);  // and enters at the one after
  // The second death waits at 400, and the click then enters at 500.
  DieAndWait();
  Form().OnMouseDown(MouseButton::Left, 10, 10);
  EXPECT_EQ(Tank().X, 500);
  EXPECT_FALSE(Form().FireHeld);  // the click that brings you back does not fire
}

TEST_F(DeathTest, ARightClickAdvancesTheWeaponAndReEnters) {
  DieAndWait();
  // A right click while eliminated.
  Form().OnMouseDown(MouseButton::Right, 10, 10);
  EXPECT_FALSE(Form().Eliminated);
  // The weapon moves on to grenade as the tank re-enters.
  EXPECT_EQ(Form().Match.SelectedWeapon, wpGrenade);
  EXPECT_FALSE(Form().FireHeld);
}

// ---- kills by the local player ---------------------------------------------------

TEST_F(CombatTest, SpreesAnnounceTheThirdFifthAndSeventhKill) {
  // Kills 3, 5 and 7 play rush, rampage and carnage. Every other kill plays u_got_em.
  const std::vector<std::string> expected = {"u_got_em", "u_got_em", "rush",     "u_got_em", "rampage",
                                             "u_got_em", "carnage",  "u_got_em", "u_got_em", "u_got_em"};
  TakeSamples();
  for (size_t kill = 1; kill <= expected.size(); ++kill) {
    Form().CreditKillToLocalPlayer("Bot " + std::to_string(kill));
    EXPECT_EQ(TakeSamples(), std::vector<std::string>{expected[kill - 1]}) << kill;
    EXPECT_EQ(Tank().Frags, static_cast<int>(kill));
    EXPECT_EQ(Tank().SpreeCount, static_cast<int>(kill));
    EXPECT_EQ(Form().InfoText, "YOU KILLED Bot " + std::to_string(kill));
    // Each kill starts a fresh info message.
    EXPECT_EQ(Form().Match.InfoAge, 0);
  }
}

TEST_F(DeathTest, DyingResetsTheSpreeButNotTheFrags) {
  // Two kills first, then death.
  for (int kill = 0; kill < 2; ++kill) Form().CreditKillToLocalPlayer("Bot");
  DieAndWait();
  // Dying resets the spree to 0.
  EXPECT_EQ(Tank().SpreeCount, 0);
  TakeSamples();
  Form().CreditKillToLocalPlayer("Bot");
  // The next kill plays u_got_em, since the spree starts again at 1.
  EXPECT_EQ(TakeSamples(), std::vector<std::string>{"u_got_em"});
  // Frags carry on: 2 + 1 = 3.
  EXPECT_EQ(Tank().Frags, 3);
  // A kill while eliminated still counts.
  Form().CreditKillToLocalPlayer("Bot");
  EXPECT_EQ(Tank().Frags, 4);
}

// ---- the end of a match ------------------------------------------------------------

struct WinCase {
  const char* What;
  // FragLimit 0 means there is no limit.
  int32_t Limit;
  int32_t Frags;
  bool Ends;
  friend void PrintTo(const WinCase& c, std::ostream* os) { *os << c.What; }
};

class LocalWin : public CombatTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(LocalWin, EndsTheMatchInTheFrameTheLimitIsReached) {
  const WinCase& c = GetParam();
  Form().Match.FragLimit = c.Limit;
  Tank().Frags = c.Frags;
  Tank().PlayerName = "Ace Pilot";
  // Eliminated is set so that winning can be seen to clear it.
  Form().Eliminated = true;
  // A nonzero time that the win resets to 0.
  Form().MatchEndTime = 55;
  Frame();
  EXPECT_EQ(Form().Screen, c.Ends ? scIntro : scGame);
  // The intro screen is set, yet this frame is still flipped once.
  EXPECT_EQ(h.Fake.Screen->Flips, 1);  // the frame still finishes
  if (!c.Ends) {
    EXPECT_EQ(Form().WinText, "");
    EXPECT_TRUE(Form().Eliminated);
    return;
  }
  const std::string frags = std::to_string(c.Frags);
  EXPECT_EQ(Form().WinText, "You've won the match with " + frags + " frags");
  EXPECT_EQ(std::count(Net->Sent.begin(), Net->Sent.end(),
                       "fragend Player Ace Pilot has won the match with " + frags + " frags"),
            1);
  EXPECT_EQ(Form().IntroState, isMatchEnd);
  EXPECT_EQ(Form().MatchEndTime, 0);
  EXPECT_FALSE(Form().Eliminated);
  const auto log = h.LogLines();
  // The log records the switch to the Fragend state.
  EXPECT_NE(std::find(log.begin(), log.end(), "ENTER -> Fragend"), log.end());
}

// Frags at or above a positive limit end the match. A limit of 0, or frags below the limit
// (including -1), keep the match going.
INSTANTIATE_TEST_SUITE_P(Cases, LocalWin,
                         ::testing::Values(WinCase{"tenth_frag_of_10", 10, 10, true},
                                           WinCase{"ninth_frag_of_10", 10, 9, false},
                                           WinCase{"beyond_the_limit", 10, 12, true},
                                           WinCase{"no_limit", 0, 1000, false},
                                           WinCase{"limit_1", 1, 1, true},
                                           WinCase{"negative_frags", 1, -1, false}),
                         [](const ::testing::TestParamInfo<WinCase>& param) { return param.param.What; });

TEST_F(CombatTest, TheTenthKillEndsTheMatchInThatFrame) {
  Form().Match.FragLimit = 10;
  // Nine kills with a limit of 10 do not end the match.
  for (int kill = 0; kill < 9; ++kill) Form().CreditKillToLocalPlayer("Bot");
  Frame();
  EXPECT_EQ(Form().Screen, scGame);
  Form().CreditKillToLocalPlayer("Bot");
  // The tenth kill ends the match in that same frame.
  Frame();
  EXPECT_EQ(Form().Screen, scIntro);
  EXPECT_EQ(Form().WinText, "You've won the match with 10 frags");
}

}  // namespace
}  // namespace vantorix
