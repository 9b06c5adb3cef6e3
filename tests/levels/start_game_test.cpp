// Turning a level archive into a match: where the level is found, what a
// broken level leaves behind, and the world it builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "levels/level_fixture.h"
#include "platform/files.h"
#include "platform/image_catalogue.h"

namespace vantorix {
namespace {

using testing::LevelHarness;

// Counts exact matches, so a message can be checked as logged once rather than merely present.
int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Each copy of ARENA.LEV SAYs where it lies, so InfoText shows which copy was loaded. The cases
// rank the working folder's Levels, the working folder, the program folder's LEVELS, then the
// program folder. The second case also shows a lower-case arena.lev being found.
TEST(StartGame, FindsTheLevelInTheLevelsFolderThenTheWorkingAndProgramFolders) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> levels;  // path below the scratch root, SAY text
    std::string expected;
  };
  const Case cases[] = {
      {{{"work/Levels/ARENA.LEV", "levels"}, {"work/ARENA.LEV", "working"}}, "SAY levels"},
      {{{"work/arena.lev", "working"}, {"game/LEVELS/ARENA.LEV", "program"}}, "SAY working"},
      {{{"game/LEVELS/ARENA.LEV", "program levels"}, {"game/ARENA.LEV", "program"}}, "SAY program levels"},
      {{{"game/ARENA.LEV", "program"}}, "SAY program"},
  };
  for (const Case& c : cases) {
    LevelHarness h;
    // "game/" and "work/" are both five characters, so substr(5) leaves the path inside the chosen
    // folder. WriteLevel writes only below Work, so each level is staged there and renamed into
    // place.
    for (const auto& [where, text] : c.levels) {
      const bool inProgram = where.rfind("game/", 0) == 0;
      const std::string relative = where.substr(5);
      const std::string path = h.WriteLevel("staging.lev", "SAY " + text + "\n");
      const std::string target = inProgram ? h.Program.Write("game/" + relative, "") : h.Work.Write(relative, "");
      std::rename(path.c_str(), target.c_str());
    }
    h.Start("ARENA");
    EXPECT_EQ(h.Form->InfoText, c.expected) << c.levels[0].first;
    EXPECT_FALSE(h.Form->Level.LoadFailed);
  }
}

// A joiner loading a level must keep answering the others: the session is
// kept alive between the long steps, the first as soon as the level
// picture is out of the archive, before the collision picture.
TEST(StartGame, TheSessionIsKeptAliveAfterEachFileOfTheLevel) {
  LevelHarness h;
  h.WriteLevel("Levels/BIG.LEV", "ADDSP 100,200,64\n", {}, 1600, 1200);
  std::vector<std::string> extracted;  // at each keep-alive: L for LEVEL.BMP, C for COLI.BMP
  // Runs at each keep-alive and records which of the two pictures exist in TempDir at that moment.
  h.Fake.Session->OnKeepAlive = [&] {
    std::string files;
    if (FileExists(h.Form->TempDir + "LEVEL.BMP")) files += "L";
    if (FileExists(h.Form->TempDir + "COLI.BMP")) files += "C";
    extracted.push_back(files);
  };
  h.Start("BIG");
  ASSERT_FALSE(h.Form->Level.LoadFailed);
  ASSERT_GE(extracted.size(), 2u);
  // The first keep-alive sees only LEVEL.BMP and the second sees both. So one keep-alive falls
  // between the two extractions.
  EXPECT_EQ(extracted[0], "L");
  EXPECT_EQ(extracted[1], "LC");
}

TEST(StartGame, BuildsTheWorldInOrder) {
  LevelHarness h;
  h.WriteLevel("Levels/BIG.LEV", "ADDSP 100,200,64\nMAKEDECORE repair 10 10 1\nMAKEFGOBJECT 5 5 busch\n", {},
               1600, 1200);
  h.Start("BIG");
  TForm1& form = *h.Form;
  EXPECT_EQ(form.Level.Width(), 1600);
  EXPECT_EQ(form.Level.Height(), 1200);

  // The local tank first, then the script's sprites, the background and
  // the collision map.
  const auto& sprites = form.DXSpriteEngine.Sprites();
  // Five sprites in creation order: the tank, then the script's two decores, then the background
  // and the collision map, which come after the script.
  ASSERT_EQ(sprites.size(), 5u);
  EXPECT_EQ(sprites[0].get(), form.PlayerSprite.get());
  EXPECT_NE(dynamic_cast<TDecore*>(sprites[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<TDecore*>(sprites[2].get()), nullptr);
  auto* background = dynamic_cast<TBackgroundSprite*>(sprites[3].get());
  auto* coli = dynamic_cast<TBackColi*>(sprites[4].get());
  ASSERT_NE(background, nullptr);
  ASSERT_NE(coli, nullptr);
  EXPECT_EQ(background->Z(), -2);
  EXPECT_EQ(background->Width, 1600);
  EXPECT_FALSE(background->Collisioned);
  // The collision map is pixel-exact and white is its image's key colour. So only the non-white
  // wall pixels of the collision picture can collide.
  EXPECT_EQ(coli->Z(), -50);
  EXPECT_TRUE(coli->PixelExact);
  EXPECT_EQ(coli->Height, 1200);
  EXPECT_TRUE(form.ImageList.Item(kImgBgColi).Transparent);
  EXPECT_EQ(form.ImageList.Item(kImgBgColi).KeyColour(), (Rgb888{255, 255, 255}));

  const TPlayerSprite& tank = *form.PlayerSprite;
  // With one position the index advances from 0 to 1, which is not below 1, so it resets to 0. The
  // tank gets 100,200 and angle 64 for both hull and turret.
  EXPECT_EQ(tank.X, 100);
  EXPECT_EQ(tank.Y, 200);
  EXPECT_EQ(tank.HullAngle, 64);
  EXPECT_EQ(tank.TurretAngle, 64);
  EXPECT_EQ(tank.Health, 300);
  EXPECT_EQ(tank.Image, kImgColi3);
  EXPECT_EQ(tank.Width, 32);
  EXPECT_EQ(form.Screen, scGame);
  EXPECT_EQ(form.ScreenWidth, 800);  // the 640 x 480 resolution is not chosen

  // The script runs through an OPEN of AUTO.FFS in the extraction folder, after extraction and
  // before the background sprites and bots are created.
  EXPECT_TRUE(testing::ContainsInOrder(h.LogLines(),
                                        {"ENTER -> StartGame", "Extract Levels",
                                         "ENTER -> Console command OPEN " + h.Temp.Path() + "AUTO.FFS",
                                         "ENTER -> Console command ADDSP 100,200,64",
                                         "Create Level Backgroundsprite", "Create Collision Map Backgroundsprite",
                                         "Create Bots"}));
}

TEST(StartGame, ABrokenLevelIsReportedOnceAndKeepsWhatRanBeforeTheError) {
  LevelHarness h;
  // The MAKEDECORE line lacks its fourth argument. The error stops the script, so ADDSP 1,1,1
  // stays and ADDSP 2,2,2 never runs. The error is shown in the status line and logged exactly
  // once.
  h.WriteLevel("Levels/BROKEN.LEV", "ADDSP 1,1,1\nMAKEDECORE repair 10 20\nADDSP 2,2,2\n");
  h.Start("BROKEN");
  EXPECT_TRUE(h.Form->Level.LoadFailed);
  EXPECT_EQ(h.Form->StatusMessage, "Error opening level");
  EXPECT_EQ(CountOf(h.LogLines(), "ENTER -> DDMessage Error opening level"), 1);
  EXPECT_EQ(h.Form->Level.StartPositions, std::vector<std::string>{"1,1,1"});
  // The match is built all the same.
  EXPECT_EQ(h.Form->Screen, scGame);
}

// The cases are no file, a file that is not an archive, and an archive without COLI.BMP. In the
// third, the script's ADDSP does not run, so the missing picture is found before the script
// starts.
TEST(StartGame, MissingOrDamagedLevelsAndPictures) {
  struct Case {
    const char* name;
    std::function<void(LevelHarness&)> write;
  };
  const Case cases[] = {
      {"no file", [](LevelHarness&) {}},
      {"not an archive", [](LevelHarness& h) { h.Work.Write("Levels/X.LEV", "hello, this is no archive at all......"); }},
      {"no collision picture",
       [](LevelHarness& h) {
         testing::WriteTestArchive(h.Work.Write("Levels/X.LEV", ""),
                                   {{"LEVEL.BMP", testing::SolidBmp(8, 8, {1, 2, 3})}, {"AUTO.FFS", "ADDSP 1,1,1\n"}});
       }},
  };
  for (const Case& c : cases) {
    LevelHarness h;
    c.write(h);
    h.Start("X");
    EXPECT_TRUE(h.Form->Level.LoadFailed) << c.name;
    EXPECT_EQ(h.Form->StatusMessage, "Error opening level") << c.name;
    EXPECT_TRUE(h.Form->Level.StartPositions.empty()) << c.name;
  }
}

// SECOND has no AUTO.FFS, since WriteLevel skips an empty script. FIRST's script must not run
// again for it. The extracted pictures are also gone from the extraction folder after loading.
TEST(StartGame, AScriptLeftByTheLastLevelDoesNotRunForOneWithout) {
  LevelHarness h;
  h.WriteLevel("Levels/FIRST.LEV", "ADDSP 1,1,1\n");
  h.WriteLevel("Levels/SECOND.LEV", "");
  h.Start("FIRST");
  ASSERT_EQ(h.Form->Level.StartPositions.size(), 1u);
  h.Form->ExitGame();
  h.Start("SECOND");
  EXPECT_TRUE(h.Form->Level.StartPositions.empty());
  EXPECT_FALSE(h.Form->Level.LoadFailed);
  EXPECT_FALSE(FileExists(h.Temp / "LEVEL.BMP"));
  EXPECT_FALSE(FileExists(h.Temp / "COLI.BMP"));
}

// Leaving the match removes the decore, the shot and the other sprites, leaving the local tank as
// sprite 0. Frags, border mode and positions are reset, and the menu runs at 640 wide.
TEST(StartGame, LeavingTheMatchKeepsOnlyTheLocalTank) {
  LevelHarness h;
  h.WriteLevel("Levels/ARENA.LEV", "ADDSP 50,50,0\nBORDER1\nMAKEDECORE repair 10 20 1\n");
  h.Start("ARENA");
  h.Tank().Frags = 4;
  h.Form->FireGun(0, 1, 10, 10, true);
  h.Form->ExitGame();
  EXPECT_EQ(h.Form->DXSpriteEngine.SpriteCount(), 1);
  EXPECT_EQ(h.Form->DXSpriteEngine.Sprites()[0].get(), h.Form->PlayerSprite.get());
  EXPECT_EQ(h.Tank().Frags, 0);
  EXPECT_FALSE(h.Form->Level.BorderMode);
  EXPECT_TRUE(h.Form->Level.StartPositions.empty());
  EXPECT_EQ(h.Form->Screen, scMenu);
  EXPECT_EQ(h.Form->ScreenWidth, 640);
}

}  // namespace
}  // namespace vantorix
