// The level and tank catalogues and the bot roster found beside the program.

#include <gtest/gtest.h>

#include "shell/form.h"
#include "support/fake_platform.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::FakePlatform;
using testing::MemorySettings;
using testing::ScratchFolder;

// Builds the form without running FormCreate. The argument list is empty by default, so no log is
// written.
std::unique_ptr<TForm1> MakeForm(FakePlatform& fake, const ScratchFolder& program,
                                 const ScratchFolder& temp, std::vector<std::string> args = {}) {
  FormEnvironment env;
  env.Args = std::move(args);
  env.ProgramDir = program.Path();
  env.TempDir = temp.Path();
  env.Settings = std::make_unique<MemorySettings>();
  env.LogPath = program / "debug.log";
  return std::make_unique<TForm1>(fake.Bundle, std::move(env));
}

// Level names come from .LEV files in the levels subfolder first, then from the program folder,
// with the extension matched in any case. Each name is cut at its first dot, so MY.OLD.LEV is
// listed as MY, and other files are ignored. The first level is selected in both level lists, and
// its file name is kept with the extension.
TEST(LoadVariables, LevelsFolderFirstThenTheProgramFolder) {
  ScratchFolder program, temp;
  program.Write("levels/FRAGTEMPLE.LEV", "");
  program.Write("ARENA.lev", "");
  program.Write("MY.OLD.LEV", "");
  program.Write("notes.txt", "");
  FakePlatform fake;
  auto form = MakeForm(fake, program, temp);
  form->LoadVariables();
  const std::vector<std::string> expected = {"FRAGTEMPLE", "ARENA", "MY"};
  EXPECT_EQ(form->LevelList, expected);
  EXPECT_EQ(form->Options.splevelbox.Selected(), "FRAGTEMPLE");
  EXPECT_EQ(form->Options.mplevelbox.Selected(), "FRAGTEMPLE");
  EXPECT_EQ(form->Screen, scIntro);
  EXPECT_EQ(form->LevelName, "FRAGTEMPLE.LEV");
}

// Tank names come from .TK files in the program folder and its tank subfolder, in any case, sorted
// by name, with the first one selected.
TEST(LoadVariables, TanksAreSortedAndTheFirstIsSelected) {
  ScratchFolder program, temp;
  program.Write("Pirate.TK", "");
  program.Write("Tanks/Enforcer.tk", "");
  program.Write("LEVELS/A.LEV", "");
  FakePlatform fake;
  auto form = MakeForm(fake, program, temp);
  form->LoadVariables();
  const std::vector<std::string> expected = {"Enforcer", "Pirate"};
  EXPECT_EQ(form->Options.tankbox.Items, expected);
  EXPECT_EQ(form->Options.tankbox.Selected(), "Enforcer");
}

// The two roster lines plus 31 empty entries make 33.
TEST(LoadVariables, BotRosterGetsThirtyOneEmptyLines) {
  ScratchFolder program, temp;
  program.Write("bots.txt", "Ace,Enforcer\r\nBolt,Pirate\r\n");
  program.Write("LEVELS/A.LEV", "");
  FakePlatform fake;
  auto form = MakeForm(fake, program, temp);
  form->LoadVariables();
  ASSERT_EQ(form->BotDefinitions.size(), 33u);
  EXPECT_EQ(form->BotDefinitions[1], "Bolt,Pirate");
  EXPECT_EQ(form->BotDefinitions[2], "");
}

// An empty program folder has no levels, so the fatal error is logged either way. The window
// closes only when NOIFE is given, and neither level list gets a selection.
TEST(LoadVariables, NoLevelsIsAFatalErrorThatOnlyLogsByDefault) {
  for (bool noife : {false, true}) {
    ScratchFolder program, temp;
    FakePlatform fake;
    auto form = MakeForm(fake, program, temp,
                         noife ? std::vector<std::string>{"DEBUG", "NOIFE"} : std::vector<std::string>{"DEBUG"});
    form->FormCreate();
    form->FormActivate();
    const auto lines = ReadTextLines(program / "debug.log");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "FATALERROR -> \"No Levels were found. You need at least one Level to play the game\""),
              lines.end());
    EXPECT_EQ(fake.Loop->CloseRequested, noife);
    EXPECT_EQ(form->Options.splevelbox.ItemIndex, -1);
  }
}

}  // namespace
}  // namespace vantorix
