// The demo: a menu left alone starts a match of six bots on the 21st
// wall-clock second change without a mouse move, and any mouse press (or
// leaving through the exit prompt) ends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "bots/bot_fixture.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::LevelHarness;

// Gives each test a menu, past the intro pages, with two levels it can pick for the demo, and
// match settings left over from an earlier match.
class DemoTest : public ::testing::Test {
 protected:
  DemoTest() {
    // Two levels, so that EveryLevelOfTheListIsPlayed can see the random choice reach both; each
    // has a plain picture, an empty collision map and seven start lines.
    for (const char* name : {"ONE", "TWO"}) {
      testing::WriteTestArchive(
          h.Program.Write(std::string("game/LEVELS/") + name + ".LEV", ""),
          {{"LEVEL.BMP", testing::SolidBmp(640, 480, {40, 120, 40})},
           {"COLI.BMP", testing::CollisionBmp(640, 480, {})},
           // A start for each of the seven tanks: bots that start on top
           // of each other stay stuck together.
           {"AUTO.FFS", "ADDSP 100,100,0\nADDSP 300,300,64\nADDSP 500,400,128\nADDSP 500,100,192\n"
                        "ADDSP 100,400,0\nADDSP 300,100,64\nADDSP 300,420,128\n"}});
    }
    // LoadVariables makes the menu buttons that the mouse-press test expects to reach.
    Form().LoadVariables();
    Form().Screen = scMenu;
    Form().IntroState = isDone;
    Form().MusicPlaying = true;
    // Settings of an earlier match, which the demo does not take over.
    Form().Match.FragLimit = 7;
    Form().Match.BotCount = 2;
    Form().Match.NetGame = true;
  }

  TForm1& Form() { return *h.Form; }

  // `count` wall-clock second changes, with a few menu frames in each
  // second while the menu is shown.
  void Seconds(int count) {
    // Each pass moves the fake wall clock on by one second, then runs up to three 16 ms menu
    // frames. The frames stop once the screen leaves the menu, so Seconds(20) gives 20 second
    // changes and 60 menu frames.
    for (int i = 0; i < count; ++i) {
      ++h.Fake.Clock->Second;
      for (int frame = 0; frame < 3 && Form().Screen == scMenu; ++frame) {
        h.Fake.Clock->Advance(16);
        Form().MenuFrame(16);
      }
    }
  }

  // Counts log lines that match `line` exactly; entry lines show how often a routine ran.
  int Logged(const std::string& line) const {
    const auto lines = h.LogLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  int DemoStarts() const { return Logged("ENTER -> StartDemo"); }

  std::vector<TForceBot*> Bots() {
    std::vector<TForceBot*> bots;
    // Bots in the engine's sprite order, so back() is the last bot made.
    for (const auto& sprite : Form().DXSpriteEngine.Sprites())
      if (auto* bot = dynamic_cast<TForceBot*>(sprite.get())) bots.push_back(bot);
    return bots;
  }

  LevelHarness h;
};

// Twenty counted seconds are not enough, and the 21st starts the demo. The camera follows the last
// bot, since the local tank is parked.
TEST_F(DemoTest, StartsOnThe21stSecondChangeWithSixBotsOnASinglePlayerLevel) {
  Seconds(20);
  EXPECT_EQ(DemoStarts(), 0);
  EXPECT_EQ(Form().Screen, scMenu);
  Seconds(1);
  EXPECT_EQ(DemoStarts(), 1);
  EXPECT_TRUE(Form().DemoMode);
  EXPECT_EQ(Form().Screen, scGame);
  EXPECT_EQ(Bots().size(), 6u);
  EXPECT_TRUE(Form().LevelName == "ONE" || Form().LevelName == "TWO") << Form().LevelName;
  EXPECT_FALSE(Form().Level.LoadFailed);
  EXPECT_EQ(Form().Match.FragLimit, 0);
  EXPECT_FALSE(Form().Match.NetGame);
  EXPECT_EQ(Form().IdleSeconds, 0);
  EXPECT_EQ(Form().Match.CameraTarget.lock().get(), Bots().back());
}

// Fifteen seconds, a mouse move, then twenty more: no demo yet. The key press does not restart the
// count, so one more second is the 21st since the move.
TEST_F(DemoTest, AMouseMoveStartsTheCountAgainButKeysDoNot) {
  Seconds(15);
  Form().OnMouseMove(320, 240);
  Seconds(20);
  EXPECT_EQ(DemoStarts(), 0);
  Form().FormKeyDown(keys::F5, ShiftState{});
  Form().FormKeyPress('1');
  Seconds(1);
  EXPECT_EQ(DemoStarts(), 1);
}

// Seconds on the intro screen run no menu frames, so the count pauses at 10 and resumes. 10 + 10 =
// 20, then the 21st starts the demo.
TEST_F(DemoTest, TimeAwayFromTheMenuIsNotCountedAndTheCountIsKept) {
  Seconds(10);
  Form().Screen = scIntro;
  Seconds(30);  // no menu frames
  Form().Screen = scMenu;
  Seconds(10);
  EXPECT_EQ(DemoStarts(), 0);
  Seconds(1);
  EXPECT_EQ(DemoStarts(), 1);
}

TEST_F(DemoTest, WithoutSinglePlayerLevelsTheMenuStays) {
  Form().Options.splevelbox.Items.clear();
  Seconds(25);
  EXPECT_EQ(DemoStarts(), 0);
  EXPECT_FALSE(Form().DemoMode);
  EXPECT_EQ(Form().Screen, scMenu);
}

// With two levels, 16 random picks miss one of them with a chance of 2 in 65536.
TEST_F(DemoTest, EveryLevelOfTheListIsPlayed) {
  std::set<std::string> played;
  for (int demo = 0; demo < 16; ++demo) {
    Form().StartDemo();
    played.insert(Form().LevelName);
    Form().ExitGame();
  }
  EXPECT_EQ(played, (std::set<std::string>{"ONE", "TWO"}));
}

TEST_F(DemoTest, InTheDemoTheLocalTankIsParkedAndTheBotsPlay) {
  Form().StartDemo();
  std::vector<std::pair<double, double>> starts;
  for (TForceBot* bot : Bots()) starts.emplace_back(bot->X, bot->Y);
  for (int frame = 0; frame < 50; ++frame) {
    h.Fake.Clock->Advance(16);
    Form().GameFrame(16);
  }
  // The local tank is kept at kParkedPosition while every bot has moved off its start.
  EXPECT_EQ(h.Tank().X, kParkedPosition);
  EXPECT_EQ(h.Tank().Y, kParkedPosition);
  const auto bots = Bots();
  ASSERT_EQ(bots.size(), starts.size());
  for (size_t i = 0; i < bots.size(); ++i)
    EXPECT_NE(std::make_pair(bots[i]->X, bots[i]->Y), starts[i]) << bots[i]->PlayerName;
}

TEST_F(DemoTest, AnyMousePressEndsTheDemoWithoutReachingAMenuButton) {
  int exits = 0;
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    SCOPED_TRACE(static_cast<int>(button));
    Form().StartDemo();
    ASSERT_TRUE(Form().DemoMode);
    Form().OnMouseMove(50, 465);  // over the EXIT word
    const int weapon = Form().Match.SelectedWeapon;
    // A press at (50, 465) lies over EXIT. The demo must end with only the local tank's sprite
    // left, the weapon unchanged and fire not held. The following menu frame must not act on the
    // press.
    Form().OnMouseDown(button, 50, 465);
    EXPECT_EQ(Logged("ENTER -> ExitGame"), ++exits);
    EXPECT_FALSE(Form().DemoMode);
    EXPECT_EQ(Form().Screen, scMenu);
    EXPECT_EQ(Form().DXSpriteEngine.SpriteCount(), 1);
    EXPECT_EQ(Form().Match.SelectedWeapon, weapon);
    EXPECT_FALSE(Form().FireHeld);
    Form().OnMouseUp(button, 50, 465);
    Form().MenuFrame(16);
    EXPECT_FALSE(h.Fake.Loop->CloseRequested) << "the press reached the EXIT button";
  }
  // The same press in the menu does reach it.
  Form().OnMouseDown(MouseButton::Left, 50, 465);
  Form().OnMouseUp(MouseButton::Left, 50, 465);
  Form().MenuFrame(16);
  EXPECT_TRUE(h.Fake.Loop->CloseRequested);
}

TEST_F(DemoTest, EscapeThenReturnLeavesTheDemoToo) {
  Form().StartDemo();
  // Escape only opens the exit prompt, and the demo goes on until Return confirms.
  Form().FormKeyDown(keys::Escape, ShiftState{});
  EXPECT_TRUE(Form().DemoMode);
  Form().FormKeyDown(keys::Return, ShiftState{});
  EXPECT_FALSE(Form().DemoMode);
  EXPECT_EQ(Form().Screen, scMenu);
}

}  // namespace
}  // namespace vantorix
