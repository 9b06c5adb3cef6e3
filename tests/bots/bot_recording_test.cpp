// Recording a path for computer tanks in debug mode: F6 starts and stops
// the recording, the local tank's position reports become path lines, F7
// saves them and F8 sends a bot down the path saved last.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "bots/bot_fixture.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::BotHarness;

std::string StateLine(const TTank& tank) {
  return std::to_string(static_cast<int>(tank.X)) + "," + std::to_string(static_cast<int>(tank.Y)) + "," +
         std::to_string(static_cast<int>(tank.HullAngle));
}

// A match in debug mode with the local tank in the open, driven by the
// fake input through whole match frames.
class Recording : public BotHarness {
 public:
  Recording() {
    // Debug mode is what lets F6 to F8 act; isDone lets GameFrame run the match.
    Form->DebugMode = true;
    Form->IntroState = isDone;
    Tank().X = 300.6;
    Tank().Y = 200.3;
    Tank().HullAngle = 0;
  }
  void Key(int key) { Form->FormKeyDown(key, ShiftState{}); }
  // One match frame; the wall clock follows the millisecond clock.
  void Frame(int moveCount) {
    Fake.Clock->Advance(moveCount);
    // Second follows Ms / 1000 so timers that count whole seconds move with the millisecond clock.
    Fake.Clock->Second = Fake.Clock->Ms / 1000;
    Form->GameFrame(moveCount);
  }
  // Returns a reference so tests can seed, clear or replace the recorded lines directly.
  std::vector<std::string>& Recorded() { return Form->Match.RecordedPath; }
};

class RecordingTest : public ::testing::Test {
 protected:
  // These forward to the Recording member h so TEST_F bodies can call them directly.
  TForm1& Form() { return *h.Form; }
  TPlayerSprite& Tank() { return h.Tank(); }
  void Key(int key) { h.Key(key); }
  void Frame(int moveCount) { h.Frame(moveCount); }
  std::vector<std::string>& Recorded() { return h.Recorded(); }

  Recording h;
};

TEST_F(RecordingTest, F6StartsAFreshRecordingAndStopsItKeepingTheLines) {
  // The stale line must be dropped when F6 starts a recording; stopping keeps the lines, and
  // starting again clears them.
  Recorded() = {"1,1,1"};
  Key(keys::F6);
  EXPECT_TRUE(Form().Match.RecordingBot);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(Form().InfoText, "RECORDING BOT START");
  Recorded().push_back("2,2,2");
  Key(keys::F6);
  EXPECT_FALSE(Form().Match.RecordingBot);
  EXPECT_EQ(Recorded(), std::vector<std::string>{"2,2,2"});
  EXPECT_EQ(Form().InfoText, "RECORDING BOT STOP");
  Key(keys::F6);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(RecordingTest, F6ToF8DoNothingOutsideDebugMode) {
  Form().DebugMode = false;
  Recorded() = {"5,5,5"};
  const int sprites = Form().DXSpriteEngine.SpriteCount();
  // Outside debug mode no key has any effect: no recording, no save count, no file for save 1 or
  // 0, no new sprite and no info text.
  for (int key : {keys::F6, keys::F7, keys::F8}) Key(key);
  EXPECT_FALSE(Form().Match.RecordingBot);
  EXPECT_EQ(Recorded(), std::vector<std::string>{"5,5,5"});
  EXPECT_EQ(Form().BotSaveCount, 0);
  EXPECT_FALSE(FileExists(h.Work / "ARENA_1.bot"));
  EXPECT_FALSE(FileExists(h.Work / "ARENA_0.bot"));
  EXPECT_EQ(Form().DXSpriteEngine.SpriteCount(), sprites);
  EXPECT_EQ(Form().InfoText, "");
}

TEST(RecordingSamples, WhileDrivingASampleIsTakenAtMostEvery33Ms) {
  struct Case {
    int moveCount;
    uint32_t interval;  // the first frame at least 33 ms after the last sample
  };
  // interval is the first multiple of moveCount that reaches 33 ms: 10 gives 40, 16 gives 48, 5
  // gives 35, while 33 and 50 stay as they are; since each sample restarts the wait, samples fall
  // at whole multiples of it.
  const Case cases[] = {{10, 40}, {16, 48}, {33, 33}, {5, 35}, {50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.moveCount << " ms frames");
    Recording h;
    h.Form->Match.StatusTimer = 0;
    h.Key(keys::F6);
    h.Fake.Input->Next.Up = true;
    h.Fake.Input->Next.Right = true;
    std::vector<uint32_t> times;
    while (h.Fake.Clock->Ms < 600) {
      const size_t before = h.Recorded().size();
      h.Frame(c.moveCount);
      // Frames without a sample are skipped; a frame with one must add exactly one line, matching
      // the tank's state.
      if (h.Recorded().size() == before) continue;
      ASSERT_EQ(h.Recorded().size(), before + 1);
      EXPECT_EQ(h.Recorded().back(), StateLine(h.Tank()));
      times.push_back(h.Fake.Clock->Ms);
    }
    ASSERT_FALSE(times.empty());
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], (i + 1) * c.interval) << "sample " << i;
    EXPECT_EQ(times.size(), h.Fake.Clock->Ms / c.interval);
    // The samples follow the tank: it drove down and turned.
    EXPECT_NE(h.Recorded().front(), h.Recorded().back());

    // Standing still adds nothing once the last move has been reported
    // (it waits for its 33 ms like any other); a mouse move adds one line.
    h.Fake.Input->Next = {};
    // Running on for 40 ms after the input stops lets the last move's report out before the count
    // is taken.
    for (const uint32_t end = h.Fake.Clock->Ms + 40; h.Fake.Clock->Ms < end;) h.Frame(c.moveCount);
    const size_t still = h.Recorded().size();
    for (int frame = 0; frame < 20; ++frame) h.Frame(c.moveCount);
    EXPECT_EQ(h.Recorded().size(), still);
    h.Form->OnMouseMove(500, 100);
    for (int frame = 0; frame < 20; ++frame) h.Frame(c.moveCount);
    EXPECT_EQ(h.Recorded().size(), still + 1);
  }
}

TEST_F(RecordingTest, StandingStillForTwentySecondsGivesOneSamplePerStatusRefresh) {
  for (int frame = 0; frame < 5; ++frame) Frame(16);  // the spawn's report goes out
  Form().Match.StatusTimer = 0;
  Key(keys::F6);
  while (h.Fake.Clock->Ms < 20000) Frame(16);
  EXPECT_EQ(Recorded(), std::vector<std::string>(3, StateLine(Tank())));
}

TEST_F(RecordingTest, F7SavesNumberedFilesInTheWorkingFolderAndTheRecordingGoesOn) {
  Key(keys::F6);
  Recorded() = {"10,20,30", "-5,7,255"};
  // F7 raises BotSaveCount and writes LevelName_count.bot with CRLF after every line, the last
  // included; the recording stays on and keeps its lines.
  Key(keys::F7);
  EXPECT_EQ(Form().BotSaveCount, 1);
  EXPECT_EQ(h.Work.Read("ARENA_1.bot"), "10,20,30\r\n-5,7,255\r\n");
  EXPECT_EQ(Form().InfoText, "BOT SAVED");
  EXPECT_TRUE(Form().Match.RecordingBot);
  EXPECT_EQ(Recorded().size(), 2u);

  Recorded().push_back("40,50,60");
  Key(keys::F7);
  // The second save holds all three lines and leaves the first file as it was.
  EXPECT_EQ(h.Work.Read("ARENA_2.bot"), "10,20,30\r\n-5,7,255\r\n40,50,60\r\n");
  EXPECT_EQ(h.Work.Read("ARENA_1.bot"), "10,20,30\r\n-5,7,255\r\n");

  // The name is the level name as it stands, whatever it is.
  Form().LevelName = "FRAGTEMPLE.LEV";
  Key(keys::F7);
  EXPECT_EQ(h.Work.Read("FRAGTEMPLE.LEV_3.bot"), "10,20,30\r\n-5,7,255\r\n40,50,60\r\n");
}

TEST_F(RecordingTest, F7ReportsAFileItCannotWrite) {
  // A folder named ARENA_1.bot makes the write fail; the count still advances, so the next save
  // goes to ARENA_2.bot.
  ASSERT_EQ(::mkdir((h.Work / "ARENA_1.bot").c_str(), 0755), 0);
  Recorded() = {"1,2,3"};
  Key(keys::F7);
  EXPECT_EQ(Form().BotSaveCount, 1);
  EXPECT_EQ(Form().InfoText, "COULD NOT SAVE ARENA_1.bot");
  EXPECT_EQ(h.LastLogLine(), "ERROR -> Could not write ARENA_1.bot");
  Key(keys::F7);
  EXPECT_EQ(h.Work.Read("ARENA_2.bot"), "1,2,3\r\n");
}

TEST_F(RecordingTest, F8SendsABotDownThePathSavedLast) {
  // The first definition gives the bot the name Tester and the tank Pirate.
  Form().BotDefinitions = {"Tester,Pirate", "Other,Enforcer"};
  Key(keys::F6);
  // Saves 1 and 3 hold points and save 2 is empty; F8 must use ARENA_3.bot, the highest save
  // count.
  Recorded() = {"300,300,1", "310,300,1", "320,300,1"};
  Key(keys::F7);
  Recorded().clear();
  Key(keys::F7);
  Recorded() = {"120,130,5", "140,150,6"};
  Key(keys::F7);
  const std::vector<std::string> path = Recorded();

  Key(keys::F8);
  EXPECT_TRUE(testing::ContainsInOrder(h.LogLines(), {"Test bot on ARENA_3.bot"}));
  const auto bots = h.All<TForceBot>();
  ASSERT_EQ(bots.size(), 1u);
  TForceBot& bot = *bots[0];
  EXPECT_EQ(bot.PathFile, "ARENA_3.bot");
  EXPECT_EQ(bot.PlayerName, "Tester");
  EXPECT_TRUE(std::any_of(Form().TankSlots.begin(), Form().TankSlots.end(),
                          [](const TTankListObject& slot) { return slot.Name == "Pirate"; }));
  EXPECT_EQ(bot.X, kParkedPosition);
  EXPECT_EQ(bot.PathLines, path);
  // On a two-point path the bot steps to point 1, holds it, walks back to 0, holds it and goes out
  // again.
  const int order[] = {1, 1, 0, 0, 1};
  for (const int index : order) {
    h.Fake.Clock->Advance(33);
    bot.Advance(33);
    EXPECT_EQ(StateLine(bot), path[index]);
  }
}

TEST_F(RecordingTest, ARecordingDrivenByTheLocalTankIsReplayedPointByPoint) {
  Key(keys::F6);
  h.Fake.Input->Next.Up = true;
  h.Fake.Input->Next.Left = true;
  while (h.Fake.Clock->Ms < 500) Frame(16);
  h.Fake.Input->Next = {};
  Key(keys::F6);
  Key(keys::F7);
  const std::vector<std::string> path = Recorded();
  ASSERT_GE(path.size(), 8u);
  // The local tank is moved away so it cannot block the replay.
  h.PutLocalTankAway();
  Key(keys::F8);
  TForceBot& bot = *h.All<TForceBot>().at(0);
  // Starting from the parked spot the first step takes point 1, so each step should reproduce the
  // next recorded line exactly.
  for (size_t index = 1; index < path.size(); ++index) {
    h.Fake.Clock->Advance(33);
    bot.Advance(33);
    EXPECT_EQ(StateLine(bot), path[index]) << "point " << index;
  }
}

TEST_F(RecordingTest, F8BeforeAnythingWasSavedMakesAFreeBot) {
  Form().BotDefinitions = {",Pirate"};
  // With no save yet the count is 0, so F8 looks for ARENA_0.bot, logs that it cannot be read and
  // makes a free bot; the empty name in the definition becomes a random "Player " name.
  Key(keys::F8);
  EXPECT_TRUE(testing::ContainsInOrder(
      h.LogLines(), {"Test bot on ARENA_0.bot", "ERROR -> Bot path ARENA_0.bot cannot be read, the bot roams freely"}));
  const auto bots = h.All<TForceBot>();
  ASSERT_EQ(bots.size(), 1u);
  EXPECT_EQ(bots[0]->PathFile, "");
  EXPECT_NE(bots[0]->X, kParkedPosition);
  EXPECT_EQ(bots[0]->PlayerName.rfind("Player ", 0), 0u);
}

}  // namespace
}  // namespace vantorix
