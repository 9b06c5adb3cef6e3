/*
 * Tests IniSettingsStore, which keeps one named section of an INI file as a map from names to
 * strings. WriteAll replaces the whole file with quoted values, one per line, and ReadAll, usually
 * through a second store on the same path, must return exactly what was written. ReadAll also
 * accepts older files with bare values and hand-edited comments and spacing. The last test checks
 * where DefaultSettingsPath points for the XDG_CONFIG_HOME and HOME variables.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/files.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::ScratchFolder;

// The section this store reads and writes; its text appears verbatim between brackets as the
// file's header.
constexpr const char* kSection = "Software\\Quelm-Software\\Vantorix";

TEST(IniSettingsStore, MissingFileReadsAsNoValues) {
  ScratchFolder folder;
  // Neither the file nor its folder exists; reading gives an empty map, not an error.
  IniSettingsStore store(folder / "none/settings.ini", kSection);
  EXPECT_TRUE(store.ReadAll().empty());
}

TEST(IniSettingsStore, RoundTripsValuesIncludingEmptyOnes) {
  ScratchFolder folder;
  // The test never makes these nested folders itself, yet expects the file to read back from this
  // path after WriteAll.
  IniSettingsStore store(folder / "cfg/Vantorix/settings.ini", kSection);
  store.WriteAll({{"Name", ""}, {"BotCount", "4"}, {"Res", "1"}, {"Tank", "-1"}});
  // A fresh store on the same path proves the values come back from the file, not from the first
  // store's memory.
  const auto values = IniSettingsStore(store.Path(), kSection).ReadAll();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values.at("Name"), "");
  EXPECT_EQ(values.at("BotCount"), "4");
  EXPECT_EQ(values.at("Tank"), "-1");
  // rfind with position 0 is a prefix test: the file opens with the header, then the values in the
  // order passed, each quoted, the empty one as "".
  EXPECT_EQ(folder.Read("cfg/Vantorix/settings.ini").rfind("[Software\\Quelm-Software\\Vantorix]\nName=\"\"\nBotCount=\"4\"\n", 0), 0u);
}

TEST(IniSettingsStore, OnlyItsOwnSectionCounts) {
  ScratchFolder folder;
  // The Name under the earlier section is skipped; only lines under the store's own header count.
  const std::string path = folder.Write("settings.ini", "[Other]\nName=Wrong\n[Software\\Quelm-Software\\Vantorix]\nName=Right\n");
  EXPECT_EQ(IniSettingsStore(path, kSection).ReadAll().at("Name"), "Right");
}

// Every name the text box can hold must come back exactly, whatever an INI
// reader would make of it.
TEST(IniSettingsStore, AwkwardNamesComeBackExactly) {
  // Byte 0 is left out here; the NUL case below covers it.
  std::string every_byte;  // 1 to 255: 255 characters, none left out
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"semicolon", "Ace ;)"},
      {"semicolon first", ";Ace"},
      {"hash", "# 1 #"},
      {"equals signs", "a=b==c"},
      {"leading and trailing spaces", "  Ace  "},
      {"only spaces", "   "},
      {"tabs", "\tAce\t"},
      {"quotes", "\"Ace\" 'the' \""},
      {"starts with a quote", "\"\"quoted"},
      {"backslashes", "C:\\games\\ \\n \\x41 \\"},
      {"brackets", "[Software\\Quelm-Software\\Vantorix]"},
      {"line breaks", "Evil\nRes=1\r\n[Other]\rName=x"},
      {"non-ASCII bytes", "J\xc3\xbcrgen \xe2\x98\x85 \xff\xfe"},
      {"a NUL byte", std::string("A\0B", 3)},
      {"255 characters", std::string(254, 'x') + ";"},
      {"every byte value", every_byte},
      {"longer than any line limit", std::string(5000, '#')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    IniSettingsStore store(folder / "settings.ini", kSection);
    // Each name sits between two other values, so a name spilling past its own line would change
    // BotCount or Res.
    store.WriteAll({{"Name", c.name}, {"BotCount", "7"}, {"Res", "0"}});
    const auto values = IniSettingsStore(store.Path(), kSection).ReadAll();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.at("Name"), c.name);
    // Nothing in the name may leak into the values around it.
    EXPECT_EQ(values.at("BotCount"), "7");
    EXPECT_EQ(values.at("Res"), "0");
    // One line per value: a name never breaks the file.
    const std::string text = folder.Read("settings.ini");
    // Four line breaks are the header plus three value lines, so line breaks in a name must be
    // written in some other form, and no carriage return may reach the file.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 0);
  }
}

// Files from before values were quoted: bare "Name=value" lines, read as
// written, with the comment and spacing rules of the INI files people edit.
TEST(IniSettingsStore, ReadsFilesWithBareValues) {
  // Bare values keep every space and any # or ; inside them; a quoted value ends at its closing
  // quote, which drops the trailing "; note", and an unclosed quote runs to the line end.
  const struct {
    const char* what;
    std::string file;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"as the earlier writer left it",
       "[Software\\Quelm-Software\\Vantorix]\nName=Ace ;)\nMPLevel=1\nSPLevel=-1\nBotCount=25\n"
       "MFraglimit=0\nSFraglimit=10\nTank=2\nRes=1\n",
       {{"Name", "Ace ;)"}, {"MPLevel", "1"}, {"SPLevel", "-1"}, {"BotCount", "25"},
        {"MFraglimit", "0"}, {"SFraglimit", "10"}, {"Tank", "2"}, {"Res", "1"}}},
      {"spaces in the value kept", "[Software\\Quelm-Software\\Vantorix]\nName=  Ace # 1  \n",
       {{"Name", "  Ace # 1  "}}},
      {"empty value", "[Software\\Quelm-Software\\Vantorix]\nName=\n", {{"Name", ""}}},
      {"CR LF lines, no final line break", "[Software\\Quelm-Software\\Vantorix]\r\nName=Bob\r\nRes=1",
       {{"Name", "Bob"}, {"Res", "1"}}},
      {"comment lines and blank lines skipped",
       "; settings\n\n[Software\\Quelm-Software\\Vantorix]\n# Name=Hidden\n  ; Res=1\nTank=3\n",
       {{"Tank", "3"}}},
      {"spaces around the name and the section",
       "  [Software\\Quelm-Software\\Vantorix]  \n  Tank =4\nName = \"Quoted\"  ; note\n",
       {{"Tank", "4"}, {"Name", "Quoted"}}},
      {"the last of two values wins", "[Software\\Quelm-Software\\Vantorix]\nTank=1\nTank=2\n", {{"Tank", "2"}}},
      {"unterminated quote ends at the line end", "[Software\\Quelm-Software\\Vantorix]\nName=\"Ace\nRes=1\n",
       {{"Name", "Ace"}, {"Res", "1"}}},
      {"lines before any section ignored", "Name=Nobody\n[Software\\Quelm-Software\\Vantorix]\nRes=0\n",
       {{"Res", "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder.Write("settings.ini", c.file);
    // The whole map is compared, so an extra entry, such as one read from a comment line, fails
    // the case.
    EXPECT_EQ(IniSettingsStore(path, kSection).ReadAll(), c.expected);
  }
}

TEST(IniSettingsStore, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ScratchFolder folder;
  IniSettingsStore store(folder / "settings.ini", kSection);
  store.WriteAll({{"Name", "First"}, {"Tank", "3"}});
  // The second write leaves out Tank and Tank is gone afterwards: the file is replaced, not
  // merged.
  store.WriteAll({{"Name", "Second"}});
  const auto values = store.ReadAll();
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values.at("Name"), "Second");
  // Exactly one entry remains in the folder, settings.ini itself, so no temporary file is left
  // beside it.
  EXPECT_EQ(ListFolder(folder.Path(), "").size(), 1u);
}

TEST(IniSettingsStore, DefaultPathFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg-home", 1);
  // With XDG_CONFIG_HOME set, the path is that folder plus Vantorix/settings.ini.
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/cfg-home/Vantorix/settings.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/player", 1);
  // With it unset, the path falls back to HOME plus .config/Vantorix/settings.ini.
  EXPECT_EQ(DefaultSettingsPath(), "/home/player/.config/Vantorix/settings.ini");
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace vantorix
