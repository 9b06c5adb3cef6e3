#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::ScratchFolder;

constexpr const char* kSection = "Software\\Quelm-Software\\Vantorix";

TEST(IniSettingsStore, MissingFileReadsAsNoValues) {
  ScratchFolder folder;
  IniSettingsStore store(folder / "none/settings.ini", kSection);
  EXPECT_TRUE(store.ReadAll().empty());
}

TEST(IniSettingsStore, RoundTripsValuesIncludingEmptyOnes) {
  ScratchFolder folder;
  IniSettingsStore store(folder / "cfg/Vantorix/settings.ini", kSection);
  store.WriteAll({{"Name", ""}, {"BotCount", "4"}, {"Res", "1"}, {"Tank", "-1"}});
  const auto values = IniSettingsStore(store.Path(), kSection).ReadAll();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values.at("Name"), "");
  EXPECT_EQ(values.at("BotCount"), "4");
  EXPECT_EQ(values.at("Tank"), "-1");
  EXPECT_EQ(folder.Read("cfg/Vantorix/settings.ini").rfind("[Software\\Quelm-Software\\Vantorix]\nName=\n", 0), 0u);
}

TEST(IniSettingsStore, OnlyItsOwnSectionCounts) {
  ScratchFolder folder;
  const std::string path = folder.Write("settings.ini", "[Other]\nName=Wrong\n[Software\\Quelm-Software\\Vantorix]\nName=Right\n");
  EXPECT_EQ(IniSettingsStore(path, kSection).ReadAll().at("Name"), "Right");
}

TEST(IniSettingsStore, ALineBreakInAValueCannotAddAValue) {
  ScratchFolder folder;
  IniSettingsStore store(folder / "settings.ini", kSection);
  store.WriteAll({{"Name", "Evil\nRes=1"}, {"Res", "0"}});
  const auto values = store.ReadAll();
  EXPECT_EQ(values.at("Res"), "0");
  EXPECT_EQ(values.at("Name"), "Evil Res=1");
}

TEST(IniSettingsStore, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ScratchFolder folder;
  IniSettingsStore store(folder / "settings.ini", kSection);
  store.WriteAll({{"Name", "First"}, {"Tank", "3"}});
  store.WriteAll({{"Name", "Second"}});
  const auto values = store.ReadAll();
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values.at("Name"), "Second");
  EXPECT_EQ(ListFolder(folder.Path(), "").size(), 1u);
}

TEST(IniSettingsStore, DefaultPathFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg-home", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/cfg-home/Vantorix/settings.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/player/.config/Vantorix/settings.ini");
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace vantorix
