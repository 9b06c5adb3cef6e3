// The level script: keywords, arguments, OPEN and the files a script may
// name, and the start positions it hands out.

#include <gtest/gtest.h>

#include "levels/level_fixture.h"
#include "platform/errors.h"
#include "platform/image_catalogue.h"

namespace vantorix {
namespace {

using testing::LevelHarness;

std::vector<std::shared_ptr<TDecore>> Decores(TForm1& form) {
  std::vector<std::shared_ptr<TDecore>> found;
  for (const auto& sprite : form.DXSpriteEngine.Sprites())
    if (auto decore = std::dynamic_pointer_cast<TDecore>(sprite)) found.push_back(decore);
  return found;
}

// Each case runs one line on a fresh harness and checks start positions, info text and border mode
// together, so a keyword that wrongly touches a second field also fails.
TEST(ConsoleCommand, KeywordsAndTheirArguments) {
  struct Case {
    const char* line;
    std::vector<std::string> startPositions;
    std::string infoText;
    bool borderMode;
  };
  // ADDSP keeps the text between the first and second space as one field: "1,2,3 a b ..." gives
  // "1,2,3" and a double space gives "". SAY stores the whole line, keyword and letter case
  // included. Empty lines, "//" lines and unknown keywords change nothing and do not throw.
  const Case cases[] = {
      {"ADDSP 10,20,64", {"10,20,64"}, "", false},
      {"addsp 10,20,64", {"10,20,64"}, "", false},  // any letter case
      {"ADDSP  10,20,64", {""}, "", false},         // two spaces: an empty field
      {"ADDSP 1,2,3 a b c d e f g h i", {"1,2,3"}, "", false},
      {"SAY Welcome to the Temple", {}, "SAY Welcome to the Temple", false},
      {"say keeps its Case", {}, "say keeps its Case", false},
      {"BORDER1", {}, "", true},
      {"border1", {}, "", true},
      {"", {}, "", false},
      {"// ADDSP 1,1,1", {}, "", false},
      {"//ADDSP 1,1,1", {}, "", false},  // a keyword no command has
      {"TELEPORT 1 2", {}, "", false},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps positions and info text from one line out of the next.
    LevelHarness h;
    h.Form->ConsoleCommand(c.line);
    EXPECT_EQ(h.Form->Level.StartPositions, c.startPositions) << c.line;
    EXPECT_EQ(h.Form->InfoText, c.infoText) << c.line;
    EXPECT_EQ(h.Form->Level.BorderMode, c.borderMode) << c.line;
  }
}

// Only the empty line is left out of the console log. A "//" line is logged although it runs
// nothing. ConsoleLines strips the log prefix.
TEST(ConsoleCommand, EveryNonEmptyLineIsLoggedCommentsIncluded) {
  LevelHarness h;
  h.Form->ConsoleCommand("// a comment");
  h.Form->ConsoleCommand("");
  EXPECT_EQ(h.ConsoleLines(), std::vector<std::string>{"// a comment"});
}

// MAKEDECORE takes an image name, x, y and a number, and makes a pickup at Z 5. Its width comes
// from the image's pattern size, not from an argument. MAKEFGOBJECT takes x, y and an image name,
// and makes a non-pickup at Z 100. Keywords and image names match in any letter case.
TEST(ConsoleCommand, PickupsAndForegroundObjects) {
  LevelHarness h;
  h.Form->ConsoleCommand("MAKEDECORE repair 100 200 7");
  h.Form->ConsoleCommand("makefgobject 30 40 busch");
  const auto decores = Decores(*h.Form);
  ASSERT_EQ(decores.size(), 2u);
  EXPECT_TRUE(decores[0]->IsPickup);
  EXPECT_EQ(decores[0]->PickupKind, kImgRepair);
  EXPECT_EQ(decores[0]->Z(), 5);
  EXPECT_EQ(decores[0]->X, 100);
  EXPECT_EQ(decores[0]->Y, 200);
  EXPECT_EQ(decores[0]->Width, 32);  // the repair pictures' pattern size
  EXPECT_FALSE(decores[1]->IsPickup);
  EXPECT_EQ(decores[1]->PickupKind, 0);
  EXPECT_EQ(decores[1]->Z(), 100);
  EXPECT_EQ(decores[1]->X, 30);
  // The last log entry comes from the MAKEFGOBJECT handler, the second command run.
  EXPECT_EQ(h.LastLogLine(), "ENTER -> MakeFGObject");
}

// Each line has too few arguments, a non-numeric coordinate, an unknown image name or a file that
// does not exist. Each must throw GameError.
TEST(ConsoleCommand, BadArgumentsRaise) {
  for (const char* line : {"MAKEDECORE repair 10 20", "MAKEDECORE repair 10 x 1", "MAKEDECORE nothing 1 2 3",
                           "MAKEFGOBJECT 1 2 nothing", "MAKEFGOBJECT one 2 busch", "MAKEFGOBJECT 1 2",
                           "ADDCUSTOMPICTURE nothing pic.gif", "ADDCUSTOMPICTURE busch missing.gif",
                           "OPEN missing.ffs"}) {
    LevelHarness h;
    EXPECT_THROW(h.Form->ConsoleCommand(line), GameError) << line;
    // No sprite is left behind, even when a valid image name comes before the bad argument.
    EXPECT_TRUE(Decores(*h.Form).empty()) << line;
  }
}

// Script and picture names come from level archives that players pass
// around: only files directly inside the extraction folder may be read
// (and deleted).
TEST(ConsoleCommand, FilesOutsideTheExtractionFolderAreRefused) {
  // Work is a folder outside the extraction folder (Temp). Each OPEN tries to reach a script by an
  // absolute path, a ".." step or a subfolder, or names a folder. ADDCUSTOMPICTURE deletes the
  // file it reads, so victim.gif must survive.
  LevelHarness h;
  h.Work.Write("outside.ffs", "ADDSP 1,1,1\n");
  h.Temp.Write("sub/inner.ffs", "ADDSP 2,2,2\n");
  h.Work.Write("victim.gif", testing::SolidGif(4, 4, {1, 2, 3}));
  const std::string outside = h.Work / "outside.ffs";
  for (const std::string& line : std::vector<std::string>{
           "OPEN " + outside, "OPEN ../outside.ffs", "OPEN sub/inner.ffs", "OPEN " + h.Temp.Path() + "sub/inner.ffs",
        "OPEN " + h.Temp.Path() + "../outside.ffs", "OPEN .", "OPEN ..",
        "ADDCUSTOMPICTURE busch " + (h.Work / "victim.gif"), "ADDCUSTOMPICTURE busch ../victim.gif"}) {
    EXPECT_THROW(h.Form->ConsoleCommand(line), GameError) << line;
  }
  // No refused script ran a line, so neither ADDSP added a position.
  EXPECT_TRUE(h.Form->Level.StartPositions.empty());
  EXPECT_TRUE(FileExists(h.Work / "victim.gif"));
}

// The file is written as Inner.FFS and opened by a lower-case bare name and by an upper-case full
// path. Both reach it. CRLF endings are stripped, so the field is "2,2,2" and the SAY text is "SAY
// hi".
TEST(ConsoleCommand, OpenRunsAFileOfTheExtractionFolderInAnyLetterCase) {
  LevelHarness h;
  h.Temp.Write("Inner.FFS", "ADDSP 2,2,2\r\nSAY hi\r\n");
  h.Form->ConsoleCommand("OPEN inner.ffs");
  h.Form->ConsoleCommand("OPEN " + h.Temp.Path() + "INNER.FFS");
  EXPECT_EQ(h.Form->Level.StartPositions, (std::vector<std::string>{"2,2,2", "2,2,2"}));
  EXPECT_EQ(h.Form->InfoText, "SAY hi");
}

// The outer script's third line still runs after the inner OPEN returns. Afterwards ScriptLines
// holds the inner file's lines, not the outer's.
TEST(ConsoleCommand, AnInnerOpenRunsThenTheOuterScriptGoesOn) {
  LevelHarness h;
  h.Temp.Write("outer.ffs", "ADDSP 1,1,1\nOPEN inner.ffs\nADDSP 3,3,3\n");
  h.Temp.Write("inner.ffs", "ADDSP 2,2,2\n");
  h.Form->ConsoleCommand("OPEN outer.ffs");
  EXPECT_EQ(h.Form->Level.StartPositions, (std::vector<std::string>{"1,1,1", "2,2,2", "3,3,3"}));
  EXPECT_EQ(h.Form->Level.ScriptLines, (std::vector<std::string>{"ADDSP 2,2,2"}));
}

// There are two loops: a file that opens itself, and a three-file cycle. Both must end in
// GameError with ScriptDepth back at 0. Otherwise the depth left over would refuse the next
// level's OPEN.
TEST(ConsoleCommand, ScriptsThatOpenEachOtherInALoopStopWithAnError) {
  for (const auto& files : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"self.ffs", "ADDSP 1,1,1\nOPEN self.ffs\n"}},
           {{"self.ffs", "OPEN a.ffs\n"}, {"a.ffs", "OPEN b.ffs\n"}, {"b.ffs", "OPEN self.ffs\n"}}}) {
    LevelHarness h;
    for (const auto& [name, text] : files) h.Temp.Write(name, text);
    EXPECT_THROW(h.Form->ConsoleCommand("OPEN self.ffs"), GameError);
    EXPECT_EQ(h.Form->Level.ScriptDepth, 0);
    // The next level's script is not refused for the loop of this one.
    h.Temp.Write("next.ffs", "ADDSP 9,9,9\n");
    // Cleared because self.ffs's ADDSP may have run one or more times before the error.
    h.Form->Level.StartPositions.clear();
    h.Form->ConsoleCommand("OPEN next.ffs");
    EXPECT_EQ(h.Form->Level.StartPositions, std::vector<std::string>{"9,9,9"});
  }
}

// "Busch" matches the image in any case, and bush2.gif finds BUSH2.GIF. The new picture replaces
// the kImgBusch item at its own 12 x 10 size, and the file is then deleted.
TEST(ConsoleCommand, AddCustomPictureReplacesTheItemAndDeletesTheFile) {
  LevelHarness h;
  h.Temp.Write("BUSH2.GIF", testing::SolidGif(12, 10, {200, 10, 10}));
  h.Form->ConsoleCommand("ADDCUSTOMPICTURE Busch bush2.gif");
  EXPECT_EQ(h.Form->ImageList.Item(kImgBusch).Picture().Width, 12);
  EXPECT_EQ(h.Form->ImageList.Item(kImgBusch).Picture().Height, 10);
  EXPECT_FALSE(FileExists(h.Temp / "BUSH2.GIF"));
}

// Positions A, B, C are handed out B, C, A, B: the index moves before it
// is read, and it runs on into the next match.
TEST(StartPositions, HandedOutInTurnAcrossMatches) {
  // A, B and C have x 1, 2 and 3, so x tells which position came out.
  LevelHarness h;
  for (const char* line : {"ADDSP 1,10,0", "ADDSP 2,20,64", "ADDSP 3,30,128"}) h.Form->ConsoleCommand(line);
  std::vector<int> xs;
  for (int i = 0; i < 4; ++i) {
    double x, y, angle;
    h.Form->NextStartPosition(x, y, angle);
    xs.push_back(static_cast<int>(x));
  }
  // From index 0 the first call advances to 1 (x 2), then 2 (x 3), then wraps to 0 (x 1), then 1
  // (x 2).
  EXPECT_EQ(xs, (std::vector<int>{2, 3, 1, 2}));

  // One more hands out C (index 2); a level with two positions then wraps
  // to its first.
  double x, y, angle;
  // ExitGame clears the positions but not the index, which stays 2. With two positions, 2 + 1 = 3
  // is not below 2, so the index resets to 0 and 7,70,192 comes out. A modulo would give 3 mod 2 =
  // 1, the second position.
  h.Form->NextStartPosition(x, y, angle);
  EXPECT_EQ(angle, 128);
  h.Form->ExitGame();
  EXPECT_TRUE(h.Form->Level.StartPositions.empty());
  h.Form->ConsoleCommand("ADDSP 7,70,192");
  h.Form->ConsoleCommand("ADDSP 8,80,0");
  h.Form->NextStartPosition(x, y, angle);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 70);
  EXPECT_EQ(angle, 192);
}

// With no positions, the tank starts at the picture's centre: 1600 / 2 = 800 and 1200 / 2 = 600,
// with angle 0. Presetting -1 shows that all three outputs are written.
TEST(StartPositions, WithoutAnyTheCentreOfTheLevel) {
  LevelHarness h;
  h.Form->Level.PictureWidth = 1600;
  h.Form->Level.PictureHeight = 1200;
  double x = -1, y = -1, angle = -1;
  h.Form->NextStartPosition(x, y, angle);
  EXPECT_EQ(x, 800);
  EXPECT_EQ(y, 600);
  EXPECT_EQ(angle, 0);
}

TEST(StartPositions, AMalformedLineRaisesButARespawnStillGivesALife) {
  LevelHarness h;
  h.Form->ConsoleCommand("ADDSP 5,5,5");
  // The index advances from 0 to 1 before reading, so the second line is the first handed out.
  h.Form->ConsoleCommand("ADDSP 6,x,6");  // handed out first
  double x, y, angle;
  EXPECT_THROW(h.Form->NextStartPosition(x, y, angle), GameError);

  TPlayerSprite& tank = h.Tank();
  tank.X = 300;
  tank.Y = 400;
  tank.Health = -20;
  tank.Dying = true;
  // Index 0 makes the next advance land on 1, the broken line. SpawnTank absorbs the GameError: it
  // restores health to 300 and clears Dying, but leaves the position unchanged.
  h.Form->Level.StartIndex = 0;  // the broken line comes next
  tank.SpawnTank();
  EXPECT_EQ(tank.Health, 300);
  EXPECT_FALSE(tank.Dying);
  EXPECT_EQ(tank.X, 300);  // stays where it was
  // The failed read still moved the index to 1. Now 1 + 1 = 2 is not below 2, so it resets to 0,
  // giving 5,5,5.
  tank.SpawnTank();        // and the next respawn takes the next line
  EXPECT_EQ(tank.X, 5);
}

}  // namespace
}  // namespace vantorix
