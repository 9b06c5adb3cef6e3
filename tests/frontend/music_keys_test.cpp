// The typed music commands: next song and music volume.

#include <gtest/gtest.h>

#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FormHarness;

// Sets the playlist and writes each file it names, meaning the part of a line before its first
// comma or the whole line, so the fake player can load it.
class MusicKeysTest : public ::testing::Test {
 protected:
  void UsePlaylist(const std::vector<std::string>& lines) {
    h.Form->Playlist = lines;
    for (const std::string& line : lines) h.Temp.Write(line.substr(0, line.find(',')), "module");
  }
  FormHarness h;
};

// '*' raises SongIndex by one, wrapping past the last line to 0. It plays that line's file and
// sets InfoText to "Playing " followed by the title after the comma.
TEST_F(MusicKeysTest, NextSongWrapsToTheFirstLineAndNamesTheTitle) {
  UsePlaylist({"menu.xm,Menu theme", "m1.xm,Desert heat", "m2.xm,Night raid"});
  h.Form->SongIndex = 1;
  h.Form->FormKeyPress('*');
  EXPECT_EQ(h.Form->SongIndex, 2);
  EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "m2.xm");
  EXPECT_EQ(h.Form->InfoText, "Playing Night raid");
  h.Form->FormKeyPress('*');
  EXPECT_EQ(h.Form->SongIndex, 0);
  EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "menu.xm");
  EXPECT_EQ(h.Form->InfoText, "Playing Menu theme");
}

// Without a comma the whole line is the file name and the title is empty, so InfoText ends in a
// space.
TEST_F(MusicKeysTest, ALineWithoutACommaIsItsOwnFileWithAnEmptyTitle) {
  UsePlaylist({"menu.xm", "m1.xm"});
  h.Form->FormKeyPress('*');
  EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "m1.xm");
  EXPECT_EQ(h.Form->InfoText, "Playing ");
}

// With an empty playlist '*' changes nothing: SongIndex stays 0, no player call is made and
// InfoText stays empty.
TEST_F(MusicKeysTest, NextSongDoesNothingWithoutAPlaylist) {
  h.Form->FormKeyPress('*');
  EXPECT_EQ(h.Form->SongIndex, 0);
  EXPECT_TRUE(h.Fake.Music->Calls.empty());
  EXPECT_FALSE(h.Form->MusicPlaying);
  EXPECT_TRUE(h.Form->InfoText.empty());
}

// '+' and '-' change the player's volume by 5 and show the value the player then reports: 128 + 5
// = 133, and two '-' give 133 - 10 = 123.
TEST_F(MusicKeysTest, VolumeStepsByFiveAndShowsWhatThePlayerReports) {
  UsePlaylist({"menu.xm,Menu"});
  h.Form->PlaySong(0);
  h.Fake.Music->Volume = 128;
  h.Form->FormKeyPress('+');
  EXPECT_EQ(h.Fake.Music->Volume, 133);
  EXPECT_EQ(h.Form->InfoText, "MUSIC VOLUME: 133");
  h.Form->FormKeyPress('-');
  h.Form->FormKeyPress('-');
  EXPECT_EQ(h.Fake.Music->Volume, 123);
  EXPECT_EQ(h.Form->InfoText, "MUSIC VOLUME: 123");
}

// Other characters make no music call and leave the fake's starting volume of 128.
TEST_F(MusicKeysTest, OtherCharactersLeaveTheMusicAlone) {
  UsePlaylist({"menu.xm,Menu", "m1.xm,One"});
  for (const char c : std::string("x/=_ 0")) h.Form->FormKeyPress(c);
  EXPECT_TRUE(h.Fake.Music->Calls.empty());
  EXPECT_EQ(h.Fake.Music->Volume, 128);
  EXPECT_TRUE(h.Form->InfoText.empty());
}

}  // namespace
}  // namespace vantorix
