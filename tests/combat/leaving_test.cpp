// Leaving a match: the exit prompt, Return from it, the match-end picture,
// and what ExitGame clears.

#include <gtest/gtest.h>

#include "combat/combat_fixture.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::AsDrawn;
using testing::CombatTest;

// Builds a full match so each test can check what leaving clears and what staying keeps.
class LeavingTest : public CombatTest {
 protected:
  // A match in full swing: level sprites, pickups, other tanks, shots and
  // explosions, border mode, a frag count.
  LeavingTest() {
    // Turns border mode on; the tests later read it back through Level.BorderMode.
    Form().ConsoleCommand("BORDER1");
    Form().Level.LevelBackground = Engine().Create<TBackgroundSprite>();
    Form().Level.CollisionMap = AddCollisionMap({});
    Form().MakeDecore("repair", 100, 100, 0);
    Form().MakeFGObject(200, 100, "busch");
    AddTank(TankKind::Computer, "Bot", 5);
    AddTank(TankKind::Remote, "Remote", 6);
    Form().FireGun(0, 5, 50, 50, false);
    Form().FireGrenade(0, 5, 50, 50, false);
    Form().FireMine(0, 5, 50, 50, false);
    Form().FireRocket(0, 5, 50, 50, false);
    Form().FireFlame(0, 5, 50, 50, false);
    Form().CreateExplosion(kImgExplode3, 50, 50);
    Tank().Frags = 7;
    // An 800x600 surface, so the return to 640x480 on leaving can be seen.
    Form().SetSurfaceSize(800, 600, true);
    // One frame puts all of the above into the engine's sprite list.
    Frame();
  }
  // Presses a key with no modifier held.
  void Key(int key) { Form().FormKeyDown(key, ShiftState{}); }
};

TEST_F(LeavingTest, EscapeThenReturnLeavesTheMatch) {
  const size_t before = Engine().Sprites().size();
  // The setup must have made many sprites for the clean-up to mean anything.
  ASSERT_GT(before, 10u);
  Key(keys::Escape);
  EXPECT_TRUE(Form().ExitPrompt);
  Frame();
  EXPECT_EQ(TextAt(3, 400 - 220, 300), AsDrawn("Press ENTER to exit or ESC to continue playing"));
  Key(keys::Return);
  // Leaving removes every sprite but the local tank.
  ASSERT_EQ(Engine().Sprites().size(), 1u);
  EXPECT_EQ(Engine().Sprites()[0].get(), &Tank());
  EXPECT_EQ(Tank().Frags, 0);
  EXPECT_FALSE(Form().Level.BorderMode);
  EXPECT_TRUE(Form().Level.StartPositions.empty());
  EXPECT_FALSE(Form().Level.CollisionMap);
  EXPECT_FALSE(Form().Level.LevelBackground);
  EXPECT_EQ(Form().Screen, scMenu);
  EXPECT_FALSE(Form().ExitPrompt);
  EXPECT_FALSE(Form().Eliminated);
  EXPECT_FALSE(Form().DemoMode);
  // Leaving also sets the screen back to 640x480.
  EXPECT_EQ(Form().ScreenWidth, 640);
  EXPECT_EQ(Form().ScreenHeight, 480);
}

// A second Escape hides the prompt again, so Return no longer leaves and nothing is cleared.
TEST_F(LeavingTest, EscapeTwiceHidesThePromptAndReturnStaysInTheMatch) {
  const size_t before = Engine().Sprites().size();
  Key(keys::Escape);
  Key(keys::Escape);
  EXPECT_FALSE(Form().ExitPrompt);
  Frame();
  EXPECT_EQ(TextAt(3, 400 - 220, 300), "");
  Key(keys::Return);
  EXPECT_EQ(Form().Screen, scGame);
  EXPECT_EQ(Tank().Frags, 7);
  EXPECT_TRUE(Form().Level.BorderMode);
  // The match goes on, so the sprite count can only have grown.
  EXPECT_GE(Engine().Sprites().size(), before);
  EXPECT_FALSE(Form().Level.StartPositions.empty());
}

// While eliminated, Return re-enters the match instead of leaving, and the prompt opened by Escape
// stays set.
TEST_F(LeavingTest, ReturnWhileEliminatedReEntersEvenWithThePromptShown) {
  Form().Eliminated = true;
  Key(keys::Escape);
  Key(keys::Return);
  EXPECT_FALSE(Form().Eliminated);
  EXPECT_EQ(Form().Screen, scGame);
  EXPECT_TRUE(Form().ExitPrompt);
  EXPECT_EQ(Tank().Frags, 7);
}

// Frags of 7 meet the limit of 7, so the next frame switches to the match-end picture; Escape
// there leaves the match at once.
TEST_F(LeavingTest, EscapeOnTheMatchEndPictureLeavesAtOnce) {
  Form().Match.FragLimit = 7;
  Frame();
  ASSERT_EQ(Form().Screen, scIntro);
  ASSERT_EQ(Form().IntroState, isMatchEnd);
  Key(keys::Escape);
  EXPECT_EQ(Form().IntroState, isDone);
  EXPECT_EQ(Form().Screen, scMenu);
  EXPECT_EQ(Engine().Sprites().size(), 1u);
  EXPECT_EQ(Tank().Frags, 0);
}

}  // namespace
}  // namespace vantorix
