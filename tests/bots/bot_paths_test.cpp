// Recorded paths: the line format, reading path files and mending what
// cannot be walked, where a match's bots find their paths, and a path bot
// walking its route back and forth.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "bots/bot_fixture.h"
#include "bots/bot_paths.h"

namespace vantorix {
namespace {

using testing::BotHarness;
using testing::LevelHarness;
using testing::ScratchFolder;
using testing::WallRect;

// Each line gets the line end appended, the last one included, so {"1,2,3", "4,5,6"} gives
// "1,2,3\r\n4,5,6\r\n", which is the shape F7 writes.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// ---- Format and reading -------------------------------------------------------

TEST(PathLines, OnlyThreeWholeNumbersJoinedByCommasMakeAPoint) {
  // Each case pairs a line with whether ParsePathLine should accept it; the coordinates are
  // checked only for accepted lines, so rejected cases leave them at 0.
  struct Case {
    const char* line;
    bool valid;
    double x = 0, y = 0, direction = 0;
  };
  // Accepted lines include negatives and both 32-bit signed extremes; rejected lines cover wrong
  // field counts, empty fields, spaces at either end, decimals, letters, another separator, a
  // doubled sign and 2147483648, one past the largest int.
  const Case cases[] = {
      {"812,377,64", true, 812, 377, 64},
      {"-12,-3,0", true, -12, -3, 0},
      {"0,0,255", true, 0, 0, 255},
      {"2147483647,-2147483648,1", true, 2147483647.0, -2147483648.0, 1},
      {"", false},
      {"1,2", false},
      {"1,2,3,4", false},
      {"1,2,3,", false},
      {",1,2,3", false},
      {"1,,3", false},
      {" 1,2,3", false},
      {"1,2,3 ", false},
      {"1.5,2,3", false},
      {"a,b,c", false},
      {"1;2;3", false},
      {"1,2,--3", false},
      {"2147483648,0,0", false},
  };
  for (const Case& c : cases) {
    const std::optional<PathPoint> point = ParsePathLine(c.line);
    EXPECT_EQ(point.has_value(), c.valid) << '"' << c.line << '"';
    // Values are compared only when both the parser and the table call the line valid; a
    // disagreement has already failed the check above.
    if (point && c.valid) {
      EXPECT_EQ(point->X, c.x) << c.line;
      EXPECT_EQ(point->Y, c.y) << c.line;
      EXPECT_EQ(point->Direction, c.direction) << c.line;
    }
  }
}

TEST(PathFiles, LinesMayEndInCrLfCrOrLfAndTheLastNeedsNoEnd) {
  ScratchFolder folder;
  // A CRLF, a lone CR, a lone LF and an unterminated last line must each end exactly one line, so
  // CR followed by LF counts as one end and yields no empty line between.
  const std::string path = folder.Write("mixed.bot", "1,2,3\r\n4,5,6\r7,8,9\n-10,-11,12");
  const PathFileContents contents = ReadPathFile(path);
  EXPECT_TRUE(contents.Readable);
  EXPECT_EQ(contents.Lines, (std::vector<std::string>{"1,2,3", "4,5,6", "7,8,9", "-10,-11,12"}));
  ASSERT_EQ(contents.Points.size(), 4u);
  EXPECT_EQ(contents.Points[1].X, 4);
  EXPECT_EQ(contents.Points[2].Direction, 9);
  EXPECT_EQ(contents.Points[3].X, -10);
  EXPECT_EQ(contents.Points[3].Y, -11);
  EXPECT_FALSE(contents.FirstBadLine.has_value());
  EXPECT_FALSE(contents.Truncated);
}

TEST(PathFiles, BadLinesAreKeptAsLinesButGiveNoPoints) {
  ScratchFolder folder;
  // "hello", the blank line and "7,8" are bad, so BadLines is 3; FirstBadLine is 2 because "hello"
  // is the second line, counting from one.
  const std::string path = folder.Write("bad.bot", "1,2,3\r\nhello\r\n\r\n4,5,6\r\n7,8\r\n");
  const PathFileContents contents = ReadPathFile(path);
  EXPECT_EQ(contents.Lines, (std::vector<std::string>{"1,2,3", "hello", "", "4,5,6", "7,8"}));
  ASSERT_EQ(contents.Points.size(), 2u);
  EXPECT_EQ(contents.Points[1].X, 4);
  EXPECT_EQ(contents.FirstBadLine, std::optional<size_t>(2));
  EXPECT_EQ(contents.BadLines, 3u);
}

TEST(PathFiles, AtMostOneHundredThousandPointsAreRead) {
  // At the limit and one past it, exactly kMaxPathPoints points are kept; line i has X = i, so the
  // last kept X is kMaxPathPoints - 1, and only the longer file sets Truncated.
  for (const size_t count : {kMaxPathPoints, kMaxPathPoints + 1}) {
    ScratchFolder folder;
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::to_string(i) + ",1,2\r\n";
    const PathFileContents contents = ReadPathFile(folder.Write("long.bot", text));
    ASSERT_EQ(contents.Points.size(), kMaxPathPoints) << count;
    EXPECT_EQ(contents.Points.back().X, static_cast<double>(kMaxPathPoints - 1));
    EXPECT_EQ(contents.Truncated, count > kMaxPathPoints);
  }
}

TEST(PathFiles, AMissingFileIsNotReadable) {
  ScratchFolder folder;
  // The path is only named, never written, so the file does not exist.
  const PathFileContents contents = ReadPathFile(folder / "none.bot");
  EXPECT_FALSE(contents.Readable);
  EXPECT_TRUE(contents.Points.empty());
  EXPECT_TRUE(contents.Lines.empty());
}

// ---- Where match bots find their paths -----------------------------------------

TEST(PathFiles, AMatchBotLooksInTheWorkingFoldersBotsFolderThenTheProgramFolders) {
  // Whether the file exists in the working folder's bots folder and in the program folder's
  // game/bots; expected names which of the two should be found.
  struct Case {
    bool inWork, inProgram;
    const char* expected;  // "work", "program" or ""
  };
  // When both files exist the working folder's copy wins.
  const Case cases[] = {{true, true, "work"}, {false, true, "program"}, {true, false, "work"}, {false, false, ""}};
  for (const Case& c : cases) {
    LevelHarness h;
    std::string work, program;
    if (c.inWork) work = h.Work.Write("bots/ARENA_2.bot", "1,2,3\r\n");
    if (c.inProgram) program = h.Program.Write("game/bots/ARENA_2.bot", "1,2,3\r\n");
    // Turns the case's tag into the path that was actually written, or "" when none should be
    // found.
    const std::string expected = std::string(c.expected) == "work" ? work : std::string(c.expected) == "program" ? program : "";
    const std::string found = FindBotPathFile(h.ProgramDir, "ARENA", 2);
    EXPECT_EQ(found.empty(), expected.empty()) << c.expected;
    if (!expected.empty()) {
      // Inode numbers are compared rather than strings, so the found path need not be spelled as
      // Write returned it, only name the same file.
      struct stat a {}, b {};
      ASSERT_EQ(::stat(found.c_str(), &a), 0) << found;
      ASSERT_EQ(::stat(expected.c_str(), &b), 0);
      EXPECT_EQ(a.st_ino, b.st_ino) << "found " << found << ", wanted " << expected;
    }
    // The number and the level name are part of the name.
    EXPECT_EQ(FindBotPathFile(h.ProgramDir, "ARENA", 1), "");
    EXPECT_EQ(FindBotPathFile(h.ProgramDir, "OTHER", 2), "");
  }
}

TEST(PathFiles, EachMatchBotGetsThePathOfItsNumberOnTheLevel) {
  BotHarness h;
  // Only the file for number 2 exists, so bots[1] is expected to take the path and start parked,
  // while bots[0] and bots[2] have no path and spawn on the level.
  const std::string second = h.Work.Write("bots/ARENA_2.bot", "300,300,0\r\n310,300,0\r\n");
  h.Form->Match.BotCount = 3;
  h.Form->CreateBots();
  const auto bots = h.All<TForceBot>();
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(bots[0]->PathFile, "");
  EXPECT_FALSE(bots[1]->PathFile.empty());
  EXPECT_EQ(bots[1]->PathPoints.size(), 2u);
  EXPECT_EQ(bots[1]->X, kParkedPosition);
  EXPECT_EQ(bots[2]->PathFile, "");
  EXPECT_NE(bots[2]->X, kParkedPosition);
  // The camera of a demo follows the last bot made.
  EXPECT_EQ(h.Form->Match.CameraTarget.lock().get(), bots[2]);
}

// ---- Mending path files --------------------------------------------------------

TEST(PathBots, PathFilesThatCannotBeWalkedWhollyAreMendedAndLogged) {
  // A nullptr content means no file is written; points is how many points the bot keeps; each log
  // line has % where the path goes.
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    size_t points;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"a bad line among good ones", "100,100,0\r\nbad\r\n120,100,0\r\n1,2\r\n", 2,
       {"ERROR -> Bot path %: line 2 is not x,y,direction (2 such lines skipped)"}},
      {"an empty file", "", 0, {"ERROR -> Bot path % has no points, the bot roams freely"}},
      {"only bad lines", "junk\r\n\r\n", 0,
       {"ERROR -> Bot path %: line 1 is not x,y,direction (2 such lines skipped)",
        "ERROR -> Bot path % has no points, the bot roams freely"}},
      {"no file", nullptr, 0, {"ERROR -> Bot path % cannot be read, the bot roams freely"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotHarness h;
    // Without content the path is only named, giving the unreadable-file case.
    const std::string path = c.content ? h.Work.Write("try.bot", c.content) : h.Work / "try.bot";
    TForceBot& bot = h.AddBot(0, 0, path);
    std::vector<std::string> wanted;
    // Puts the real path in place of % so the expected messages match the harness's scratch
    // folder.
    for (std::string line : c.log) wanted.push_back(line.replace(line.find('%'), 1, path));
    // ContainsInOrder lets other log lines come before, between and after the wanted ones.
    EXPECT_TRUE(testing::ContainsInOrder(h.LogLines(), wanted));
    EXPECT_EQ(bot.PathPoints.size(), c.points);
    if (c.points > 0) {
      EXPECT_EQ(bot.PathFile, path);
      EXPECT_EQ(bot.X, kParkedPosition);
    } else {
      // A bot with nothing to walk roams from a start position instead.
      EXPECT_EQ(bot.PathFile, "");
      // Either of the two start positions is accepted.
      EXPECT_TRUE((bot.X == 100 && bot.Y == 100) || (bot.X == 600 && bot.Y == 450)) << bot.X << "," << bot.Y;
      // A single 16 ms advance must change Y, showing the freely roaming bot is driving.
      bot.Advance(16);
      EXPECT_NE(bot.Y, bot.PrevY) << "it drives";
    }
  }
}

// ---- Playback ---------------------------------------------------------------------

const std::vector<std::string> kFourPoints = {"100,100,0", "200,150,64", "300,200,128", "400,250,192"};

// A step needs 33 ms since the last one, so 10 ms frames step on the 4th frame (40 ms), 16 ms on
// the 3rd (48), 33 and 40 ms on every frame, and 5 ms on the 7th (35).
TEST(PathPlayback, WalksForwardThenBackOnePointPer33MsHoldingEachEndForTwoSteps) {
  struct Case {
    int moveCount;
    int framesPerStep;  // the clock must have gone on 33 ms since the last step
  };
  const Case cases[] = {{10, 4}, {16, 3}, {33, 1}, {40, 1}, {5, 7}};
  // The point index expected after each step: the parked bot's first step takes point 1, then 2
  // and 3, holds 3 while turning, walks back to 0, holds 0 and heads out again.
  const int order[] = {1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.moveCount << " ms frames");
    BotHarness h;
    const std::string path = h.Work.Write("walk.bot", Lines(kFourPoints));
    TForceBot& bot = h.AddBot(0, 0, path);
    ASSERT_EQ(bot.PathPoints.size(), 4u);
    EXPECT_EQ(bot.X, kParkedPosition);
    const int steps = static_cast<int>(std::size(order));
    double lastX = bot.X;
    // The fake clock and the bot advance by the same frame time so the bot's 33 ms check sees real
    // progress.
    for (int frame = 1; frame <= steps * c.framesPerStep; ++frame) {
      h.Fake.Clock->Advance(c.moveCount);
      bot.Advance(c.moveCount);
      // Between steps the bot must not move.
      if (frame % c.framesPerStep != 0) {
        EXPECT_EQ(bot.X, lastX) << "frame " << frame << ": no step yet";
        continue;
      }
      // step counts the steps taken so far, so order[step - 1] is the point the latest step should
      // land on.
      const int step = frame / c.framesPerStep;
      const PathPoint& point = bot.PathPoints[order[step - 1]];
      EXPECT_EQ(bot.X, point.X) << "step " << step;
      EXPECT_EQ(bot.Y, point.Y) << "step " << step;
      EXPECT_EQ(bot.HullAngle, point.Direction) << "step " << step;
      // PrevX keeps where the previous step left the bot, the parked position before the first
      // step.
      EXPECT_EQ(bot.PrevX, lastX) << "step " << step;
      // Each step records the clock, so the next step waits 33 ms from this step rather than from
      // the sum of frames; with 10 ms frames steps land at 40, 80, 120 ms.
      EXPECT_EQ(bot.LastStepTime, h.Fake.Clock->Ms);
      lastX = bot.X;
    }
  }
}

// With one point that point is both ends, so the index stays 0 while PathBackwards flips at every
// step, true after each odd step.
TEST(PathPlayback, AOnePointPathHoldsItsPointAndTurnsAroundAtEveryStep) {
  BotHarness h;
  const std::string path = h.Work.Write("one.bot", "250,260,32\r\n");
  TForceBot& bot = h.AddBot(0, 0, path);
  for (int step = 1; step <= 5; ++step) {
    h.Fake.Clock->Advance(33);
    bot.Advance(33);
    EXPECT_EQ(bot.X, 250);
    EXPECT_EQ(bot.Y, 260);
    EXPECT_EQ(bot.HullAngle, 32);
    EXPECT_EQ(bot.PathIndex, 0);
    EXPECT_EQ(bot.PathBackwards, step % 2 == 1) << "step " << step;
  }
}

TEST(PathPlayback, PathBotsGoThroughWallsButTurnBackAtTanks) {
  enum Obstacle { kWall, kBot, kLocalTank, kRemoteTank };
  struct Case {
    const char* name;
    Obstacle obstacle;
    std::vector<double> xs;  // after each step
  };
  // through walks to 500, holds it two steps and walks back; back turns at 420, stays there for
  // two more steps, then walks back and holds 300 as the other end.
  const std::vector<double> through = {340, 380, 420, 460, 500, 500, 460, 420, 380, 340};
  const std::vector<double> back = {340, 380, 420, 420, 420, 380, 340, 300, 300, 340};
  const Case cases[] = {
      {"a wall across the path", kWall, through},
      {"a bot on the path", kBot, back},
      {"the local tank on the path", kLocalTank, back},
      {"a remote player's tank on the path", kRemoteTank, through},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first wall spans x 370 to 400 over the whole height and the box covers about 455 to 495
    // by 290 to 330, both lying on the path at y 300.
    BotHarness h(c.obstacle == kWall ? std::vector<WallRect>{{370, 0, 30, 600}, {455, 290, 40, 40}}
                                     : std::vector<WallRect>{});
    const std::string path = h.Work.Write(
        "line.bot", Lines({"300,300,192", "340,300,192", "380,300,192", "420,300,192", "460,300,192", "500,300,192"}));
    TForceBot& bot = h.AddBot(0, 0, path);
    if (c.obstacle == kBot) h.AddBot(460, 300);
    if (c.obstacle == kLocalTank) {
      h.Tank().X = 460;
      h.Tank().Y = 300;
    }
    std::shared_ptr<testing::RemoteTankStandIn> remote;
    if (c.obstacle == kRemoteTank) {
      remote = h.Form->DXSpriteEngine.Create<testing::RemoteTankStandIn>(*h.Form);
      remote->X = 460;
      remote->Y = 300;
      remote->Width = remote->Height = kTankBoxSize;
    }
    for (size_t step = 0; step < c.xs.size(); ++step) {
      h.Fake.Clock->Advance(33);
      bot.Advance(33);
      EXPECT_EQ(bot.X, c.xs[step]) << "step " << step + 1;
      EXPECT_EQ(bot.Y, 300);
      // After the fourth step PathBackwards tells whether the bot turned around, which only the
      // back cases expect.
      if (step == 3) {
        EXPECT_EQ(bot.PathBackwards, c.xs == back) << "turned around at the tank";
      }
    }
  }
}

TEST(PathPlayback, ARespawnedPathBotWaitsOutsideUntilItsNextStepTakesTheSecondPoint) {
  BotHarness h;
  // Eliminated keeps the local tank off the field so it cannot block the path.
  h.Form->Eliminated = true;  // the local tank stays away
  const std::string path = h.Work.Write("walk.bot", Lines(kFourPoints));
  TForceBot& bot = h.AddBot(0, 0, path);
  // Three 33 ms frames take the bot through points 1, 2 and 3, ending at X 400.
  for (int step = 0; step < 3; ++step) h.WorldFrame(33);
  EXPECT_EQ(bot.X, 400);
  // The path was read once; the file is not needed again.
  std::remove(path.c_str());
  bot.Health = 0;
  ASSERT_TRUE(h.RunUntilRespawned(bot));
  EXPECT_EQ(bot.X, kParkedPosition);
  EXPECT_EQ(bot.Y, kParkedPosition);
  EXPECT_EQ(bot.PathIndex, 0);
  EXPECT_FALSE(bot.PathBackwards);
  ASSERT_EQ(bot.PathPoints.size(), 4u);
  EXPECT_EQ(bot.PathLines, kFourPoints);
  // 16 ms frames are run until the bot leaves the parked spot, at most ten; its first step lands
  // on point 1, as after creation.
  for (int frame = 0; frame < 10 && bot.X == kParkedPosition; ++frame) h.WorldFrame(16);
  EXPECT_EQ(bot.X, 200);
  EXPECT_EQ(bot.Y, 150);
  EXPECT_EQ(bot.HullAngle, 64);
}

}  // namespace
}  // namespace vantorix
