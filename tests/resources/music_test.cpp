// Songs from the playlist: the menu song, random match songs, missing
// files, stopping.

#include <gtest/gtest.h>

#include <map>

#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FormHarness;

// Drives PlaySong and StopMusic against the fake music player, whose Calls list records each
// player operation as a string in order.
class MusicTest : public ::testing::Test {
 protected:
  // Sets the playlist and writes each line's module name (the text before the first comma) into
  // the extraction folder. Names containing '/' are skipped, so a test can point a line at a file
  // outside that folder.
  void UsePlaylist(const std::vector<std::string>& lines) {
    h.Form->Playlist = lines;
    for (const std::string& line : lines) {
      const std::string name = line.substr(0, line.find(','));
      if (name.find('/') == std::string::npos) h.Temp.Write(name, "module");
    }
  }
  std::vector<std::string>& Calls() { return h.Fake.Music->Calls; }
  // The expected load call joins the extraction folder path, which already ends in a separator,
  // with the module name.
  std::string Load(const std::string& name) { return "load " + h.Temp.Path() + name; }

  FormHarness h;
};

TEST_F(MusicTest, PlaysTheLineFromTheExtractionFolder) {
  UsePlaylist({"menu.xm,Menu theme", "m1.xm,First"});
  h.Form->PlaySong(0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"init", Load("menu.xm"), "play"}));
  EXPECT_TRUE(h.Form->MusicPlaying);
  // PlaySong enters StopMusic before starting the new song. Because nothing was playing yet, the
  // player shows only init, load and play.
  EXPECT_EQ(h.LogLines(), (std::vector<std::string>{"ENTER -> PlaySong", "ENTER -> StopMusic"}));
}

TEST_F(MusicTest, FindsTheModuleWhateverTheCaseOfItsName) {
  UsePlaylist({"menu.xm,Menu"});
  // The playlist is replaced after the file "menu.xm" was written, so "MENU.XM" can only be found
  // by a lookup that ignores case.
  h.Form->Playlist = {"MENU.XM,Menu"};
  h.Form->PlaySong(0);
  EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "menu.xm");
}

TEST_F(MusicTest, RandomMatchSongsNeverPickTheMenuSong) {
  UsePlaylist({"menu.xm,Menu", "m1.xm,One", "m2.xm,Two", "m3.xm,Three"});
  h.Form->Random.Seed(1234);
  std::map<std::string, int> chosen;
  for (int i = 0; i < 300; ++i) {
    h.Form->PlaySong(-1);
    ++chosen[h.Fake.Music->Playing];
  }
  EXPECT_EQ(chosen.count(h.Temp / "menu.xm"), 0u);
  EXPECT_GT(chosen[h.Temp / "m1.xm"], 50);
  EXPECT_GT(chosen[h.Temp / "m2.xm"], 50);
  EXPECT_GT(chosen[h.Temp / "m3.xm"], 50);
}

TEST_F(MusicTest, WithTwoLinesEveryMatchPlaysTheSecond) {
  UsePlaylist({"menu.xm,Menu", "m1.xm,One"});
  for (int i = 0; i < 20; ++i) {
    h.Form->PlaySong(-1);
    EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "m1.xm");
  }
}

TEST_F(MusicTest, WithOneLineAMatchPlaysTheMenuSong) {
  UsePlaylist({"menu.xm,Menu"});
  h.Form->PlaySong(-1);
  EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "menu.xm");
  EXPECT_TRUE(h.Form->MusicPlaying);
}

// The earlier song is stopped with free and close before the missing file is detected, so the
// fatal error leaves no music playing.
TEST_F(MusicTest, AMissingFileIsAFatalErrorAfterStoppingThePreviousSong) {
  UsePlaylist({"menu.xm,Menu", "gone.xm,Gone"});
  DeleteFileIfExists(h.Temp / "gone.xm");
  h.Form->PlaySong(0);
  Calls().clear();
  h.Form->PlaySong(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"free", "close"}));
  EXPECT_FALSE(h.Form->MusicPlaying);
  EXPECT_EQ(h.LastLogLine(), "FATALERROR -> \"PlaySong -> File not found\"");
}

TEST_F(MusicTest, AModuleNameThatLeavesTheExtractionFolderIsNotFound) {
  h.Program.Write("escape.xm", "module");
  // Builds "../<last folder of the program path>/escape.xm"; rfind starts at size-2 to skip the
  // trailing '/' and finds the separator before the last folder. Seen from the extraction folder,
  // this reaches a file in a sibling folder.
  h.Form->Playlist = {"../" + h.Program.Path().substr(h.Program.Path().rfind('/', h.Program.Path().size() - 2) + 1) +
                      "escape.xm,Escape"};
  h.Form->PlaySong(0);
  // Nothing was playing, so the call stops before touching the player at all, and not even free or
  // close appear.
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(h.Form->MusicPlaying);
  EXPECT_EQ(h.LastLogLine(), "FATALERROR -> \"PlaySong -> File not found\"");
}

// With an empty playlist, PlaySong only sets the playing flag and never touches the player.
TEST_F(MusicTest, AnEmptyPlaylistMarksMusicAsPlayingWithoutTouchingThePlayer) {
  h.Form->PlaySong(0);
  EXPECT_TRUE(h.Form->MusicPlaying);
  EXPECT_TRUE(Calls().empty());
}

// StopMusic always logs its entry, but calls free and close only while a song is playing.
TEST_F(MusicTest, StopMusicFreesAndClosesOnlyWhenASongPlays) {
  h.Form->StopMusic();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(h.LogLines(), std::vector<std::string>{"ENTER -> StopMusic"});

  UsePlaylist({"menu.xm,Menu"});
  h.Form->PlaySong(0);
  Calls().clear();
  h.Form->StopMusic();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"free", "close"}));
  EXPECT_FALSE(h.Form->MusicPlaying);
  // Stopping also clears the current module to kNoSong.
  EXPECT_EQ(h.Form->MusicModule, kNoSong);
}

}  // namespace
}  // namespace vantorix
