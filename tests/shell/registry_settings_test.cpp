// Stored options: defaults, clamping, bad numbers and selections that no
// longer exist, through the same load and save the game runs.

#include <gtest/gtest.h>

#include "shell/form.h"
#include "support/fake_platform.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::FakePlatform;
using testing::MemorySettings;
using testing::ScratchFolder;

// Writes the given numbers of level and tank files, so stored indexes can be checked against list
// sizes. It then seeds the stored values and runs create and activate, which load them.
struct SettingsHarness {
  explicit SettingsHarness(std::map<std::string, std::string> stored, int levels = 2, int tanks = 2) {
    for (int i = 0; i < levels; ++i) Program.Write("LEVELS/L" + std::to_string(i) + ".LEV", "");
    for (int i = 0; i < tanks; ++i) Program.Write("TANKS/T" + std::to_string(i) + ".TK", "");
    auto settings = std::make_unique<MemorySettings>();
    settings->Values = std::move(stored);
    Settings = settings.get();
    FormEnvironment env;
    env.ProgramDir = Program.Path();
    env.TempDir = Temp.Path();
    env.Settings = std::move(settings);
    env.LogPath = Program / "debug.log";
    Form = std::make_unique<TForm1>(Fake.Bundle, std::move(env));
    Form->FormCreate();
    Form->FormActivate();
  }
  // Saving and reading back shows what loading made of each stored value.
  std::string Saved(const std::string& name) {
    Form->SaveRegistrySettings();
    return Settings->Values.at(name);
  }

  ScratchFolder Program, Temp;
  FakePlatform Fake;
  MemorySettings* Settings;
  std::unique_ptr<TForm1> Form;
};

// With nothing stored, the defaults are: name "Unnamed", 4 bots, both frag limits 0, the first
// level and tank selected, and Res off.
TEST(RegistrySettings, FirstRunGivesTheDefaults) {
  SettingsHarness h({});
  const OptionControls& o = h.Form->Options;
  EXPECT_EQ(o.playernameedit, "Unnamed");
  EXPECT_EQ(o.botcountbox.Value, 4);
  EXPECT_EQ(o.fraglimitbox.Value, 0);
  EXPECT_EQ(o.fraglimitbox2.Value, 0);
  EXPECT_EQ(o.splevelbox.ItemIndex, 0);
  EXPECT_EQ(o.mplevelbox.ItemIndex, 0);
  EXPECT_EQ(o.tankbox.ItemIndex, 0);
  EXPECT_FALSE(h.Form->Res);
  EXPECT_EQ(o.resbox.Selected(), "800x600x16Bit");
}

TEST(RegistrySettings, StoredValuesAreClampedOrFallBack) {
  struct Case {
    const char* name;
    const char* stored;
    const char* saved_back;
  };
  // Bot count is clamped to 0..10 and falls back to 4 when not a number. Frag limits are clamped
  // at 200, and a non-integer gives 0. A level or tank index past the list gives -1, since only
  // indexes 0 and 1 exist here, and a stored -1 is kept. A bad tank number falls back to 0, and
  // any non-empty Res reads back as 1.
  const Case cases[] = {
      {"BotCount", "25", "10"},   {"BotCount", "-3", "0"},     {"BotCount", "abc", "4"},
      {"BotCount", "7", "7"},     {"SFraglimit", "500", "200"}, {"MFraglimit", "1.5", "0"},
      {"SPLevel", "1", "1"},      {"SPLevel", "2", "-1"},       {"MPLevel", "-1", "-1"},
      {"Tank", "7", "-1"},        {"Tank", "x", "0"},           {"Res", "1", "1"},
      {"Res", "5", "1"},          {"Res", "", "0"},             {"Name", "", ""},
      {"Name", "Ace", "Ace"},
  };
  for (const Case& c : cases) {
    SettingsHarness h(std::map<std::string, std::string>{{c.name, c.stored}});
    EXPECT_EQ(h.Saved(c.name), c.saved_back) << c.name << "=" << c.stored;
  }
}

// Select only highlights a line; setting resboxClickedLine, as a click would, is what turns Res
// on.
TEST(RegistrySettings, ResFollowsOnlyAClickOnTheList) {
  SettingsHarness h(std::map<std::string, std::string>{{"Res", "0"}});
  h.Form->Options.resbox.Select(0);  // highlighting is not a click
  EXPECT_EQ(h.Saved("Res"), "0");
  h.Form->Options.resboxClickedLine = 0;
  EXPECT_EQ(h.Saved("Res"), "1");
  EXPECT_TRUE(h.Form->Res);
}

// LastWrite holds the names in the order they were written.
TEST(RegistrySettings, SavesAllEightValuesInOrder) {
  SettingsHarness h({});
  h.Form->SaveRegistrySettings();
  std::vector<std::string> names;
  for (const auto& [name, value] : h.Settings->LastWrite) names.push_back(name);
  const std::vector<std::string> expected = {"Name",       "MPLevel",    "SPLevel", "BotCount",
                                             "MFraglimit", "SFraglimit", "Tank",    "Res"};
  EXPECT_EQ(names, expected);
}

// With no tanks, a stored index of 0 is already past the end, so nothing is selected and -1 is
// saved.
TEST(RegistrySettings, WithoutTanksNothingIsSelected) {
  SettingsHarness h(std::map<std::string, std::string>{{"Tank", "0"}}, 1, 0);
  EXPECT_EQ(h.Form->Options.tankbox.ItemIndex, -1);
  EXPECT_EQ(h.Saved("Tank"), "-1");
}

}  // namespace
}  // namespace vantorix
