// Filling the image list, the sample list and the playlist from the
// archives beside the program or from loose folders below the working
// folder.

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/form_harness.h"
#include "resources/zlb_archive.h"

namespace vantorix {
namespace {

using testing::FormHarness;
using testing::RgbTriple;
using testing::SilentWave;
using testing::SolidGif;
using testing::WorkingFolder;
using testing::WriteTestArchive;

// Membership test for folder listings, where only presence matters and the order of entries is
// never checked.
bool Contains(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Each test builds its own harness, so archives and loose files written by one test never reach
// another.
class LoadRessourcesTest : public ::testing::Test {
 protected:
  // The playlist member uses CRLF line ends, and the tests expect the loader to strip them. The
  // two module members must stay behind in the extraction folder for the player.
  void WriteMusicArchive() {
    WriteTestArchive(h.Program / "Music.DAT", {{"playlist.txt", "menu.xm,Menu theme\r\nm1.xm,First\r\n"},
                                               {"menu.xm", "module"},
                                               {"m1.xm", "module"}});
  }
  // "ex.WAV" matches a sample name directly and "VANTORIX.wav" matches one only without regard to
  // case. "spare.WAV" names no sample at all, so it shows what the loader leaves unread.
  void WriteSoundArchive() {
    WriteTestArchive(h.Program / "Sounds.DAT",
                     {{"ex.WAV", SilentWave()}, {"VANTORIX.wav", SilentWave()}, {"spare.WAV", SilentWave()}});
  }
  // FONT.gif is 335 pixels wide and is expected to split into 67 patterns (335 / 67 = 5 pixels
  // each). The other two pictures fill single items.
  void WriteGraphicsArchive() {
    WriteTestArchive(h.Program / "Graphics.DAT", {{"intro.GIF", SolidGif(8, 6, RgbTriple{200, 0, 0})},
                                                  {"FONT.gif", SolidGif(335, 6, RgbTriple{0, 0, 255})},
                                                  {"Ball.GIF", SolidGif(3, 3, RgbTriple{0, 255, 0})}});
  }

  FormHarness h;
};

// The log order shows the order of work: music, then sounds, then images, each read from its
// archive. The names are logged as "Music.dat" and so on, although the files on disk end in
// ".DAT".
TEST_F(LoadRessourcesTest, LoadsEveryKindFromItsArchiveAndLogsEachStep) {
  WriteMusicArchive();
  WriteSoundArchive();
  WriteGraphicsArchive();
  h.Form->LoadRessources();

  const std::vector<std::string> expected = {
      "ENTER -> LoadRessources", "Load Music",  "-> Loading archive Music.dat",
      "Load Sounds",             "-> Loading archive Sounds.dat",
      "Load Images",             "-> Loading archive Graphics.dat"};
  EXPECT_EQ(h.LogLines(), expected);

  // The CRLF ends of the playlist member are gone from the stored lines.
  EXPECT_EQ(h.Form->Playlist, (std::vector<std::string>{"menu.xm,Menu theme", "m1.xm,First"}));
  EXPECT_TRUE(h.Form->WaveList.Loaded(WaveList::IndexOf("ex")));
  EXPECT_TRUE(h.Form->WaveList.Loaded(WaveList::IndexOf("vantorix")));  // member name in other case
  EXPECT_FALSE(h.Form->WaveList.Loaded(WaveList::IndexOf("g")));
  // Only the two members that name samples reach the sound device. The check for position 0 in
  // rfind is a prefix test, showing that the device was given files inside the extraction folder.
  ASSERT_EQ(h.Fake.Sound->Loaded.size(), 2u);
  EXPECT_EQ(h.Fake.Sound->Loaded[0].rfind(h.Temp.Path(), 0), 0u) << h.Fake.Sound->Loaded[0];

  EXPECT_EQ(h.Form->ImageList.Item(kImgIntro).Picture().Width, 8);
  EXPECT_EQ(h.Form->ImageList.Item(kImgFont).PatternCount(), 67);
  EXPECT_EQ(h.Form->ImageList.Item(kImgBall).Picture().Height, 3);
  // The graphics archive has no fragend member, so that item stays empty.
  EXPECT_TRUE(h.Form->ImageList.Item(kImgFragend).Empty());
}

TEST_F(LoadRessourcesTest, LeavesOnlyMusicAndUnknownMembersInTheExtractionFolder) {
  WriteMusicArchive();
  WriteSoundArchive();
  WriteGraphicsArchive();
  h.Form->LoadRessources();

  // Module files stay extracted, because the player later loads songs by path from the extraction
  // folder. The playlist, the samples and the pictures are deleted once they have been read, and a
  // member naming no sample is left as written.
  const auto left = h.TempEntries();
  EXPECT_TRUE(Contains(left, "menu.xm"));
  EXPECT_TRUE(Contains(left, "m1.xm"));
  EXPECT_TRUE(Contains(left, "spare.WAV"));  // names no sample
  for (const char* gone : {"playlist.txt", "ex.WAV", "VANTORIX.wav", "intro.GIF", "FONT.gif", "Ball.GIF"}) {
    EXPECT_FALSE(Contains(left, gone)) << gone;
  }
}

// When an archive exists, members it lacks are not looked for in the loose folders, even though
// the working folder holds both missing files.
TEST_F(LoadRessourcesTest, AMemberMissingFromAnArchiveIsNotTakenFromTheLooseFolder) {
  WriteGraphicsArchive();
  WriteTestArchive(h.Program / "Sounds.DAT", {{"g.WAV", SilentWave()}});
  h.Work.Write("Graphics/fragend.GIF", SolidGif(4, 4, RgbTriple{1, 2, 3}));
  h.Work.Write("Sounds/ex.WAV", SilentWave());
  // Switches the process working folder until the end of the test, where the destructor returns to
  // the previous folder.
  WorkingFolder cwd(h.Work.Path());
  h.Form->LoadRessources();

  EXPECT_TRUE(h.Form->ImageList.Item(kImgFragend).Empty());
  EXPECT_FALSE(h.Form->ImageList.Item(kImgIntro).Empty());
  EXPECT_FALSE(h.Form->WaveList.Loaded(WaveList::IndexOf("ex")));
  EXPECT_TRUE(h.Form->WaveList.Loaded(WaveList::IndexOf("g")));
}

// Each kind decides on its own: graphics use the archive here and ignore the loose Graphics
// folder, while sounds, having no archive, come from the folder below the working folder.
TEST_F(LoadRessourcesTest, EachKindFallsBackToItsFolderBelowTheWorkingFolderOnlyWithoutItsArchive) {
  WriteGraphicsArchive();  // graphics come from the archive, sounds from the folder
  // The folder is named in lower case yet is still found; the log spells it "\Sounds" whatever its
  // case on disk.
  h.Work.Write("sounds/EX.wav", SilentWave());
  h.Work.Write("Graphics/fragend.GIF", SolidGif(4, 4, RgbTriple{1, 2, 3}));
  // The program folder's own loose folders are not the fallback.
  h.Program.Write("Sounds/g.WAV", SilentWave());
  // The working folder is set only after all files are written, since the writes go through the
  // scratch folders' own paths.
  WorkingFolder cwd(h.Work.Path());
  h.Form->LoadRessources();

  // With neither a music archive nor a music folder, only "Load Music" is logged, with no source
  // line after it.
  const std::vector<std::string> expected = {
      "ENTER -> LoadRessources", "Load Music", "Load Sounds", "-> Loading sounds in \\Sounds",
      "Load Images", "-> Loading archive Graphics.dat"};
  EXPECT_EQ(h.LogLines(), expected);
  EXPECT_TRUE(h.Form->WaveList.Loaded(WaveList::IndexOf("ex")));
  EXPECT_FALSE(h.Form->WaveList.Loaded(WaveList::IndexOf("g")));
  EXPECT_TRUE(h.Form->ImageList.Item(kImgFragend).Empty());
  // No music archive means no playlist lines at all.
  EXPECT_TRUE(h.Form->Playlist.empty());
  // Loose files are read where they are, never deleted.
  EXPECT_TRUE(FileExists(h.Work / "sounds/EX.wav"));
}

// An upper-case GRAPHICS folder is accepted; its pictures load, and the file stays in place.
TEST_F(LoadRessourcesTest, LoadsLoosePicturesWhenThereIsNoGraphicsArchive) {
  h.Work.Write("GRAPHICS/Intro.gif", SolidGif(5, 5, RgbTriple{9, 9, 9}));
  WorkingFolder cwd(h.Work.Path());
  h.Form->LoadRessources();
  EXPECT_EQ(h.LastLogLine(), "-> Loading graphics in \\Graphics");
  EXPECT_EQ(h.Form->ImageList.Item(kImgIntro).Picture().Width, 5);
  EXPECT_TRUE(FileExists(h.Work / "GRAPHICS/Intro.gif"));
}

// Archive names in lower and upper case are both found, as is an upper-case playlist member with
// an LF-only line end. The playlist is still deleted after reading.
TEST_F(LoadRessourcesTest, FindsArchivesAndThePlaylistWhateverTheCaseOfTheirNames) {
  WriteTestArchive(h.Program / "music.dat", {{"PLAYLIST.TXT", "menu.xm,Menu\n"}, {"menu.xm", "module"}});
  WriteTestArchive(h.Program / "GRAPHICS.dat", {{"intro.GIF", SolidGif(8, 6, RgbTriple{200, 0, 0})}});
  h.Form->LoadRessources();
  EXPECT_EQ(h.Form->Playlist, std::vector<std::string>{"menu.xm,Menu"});
  EXPECT_FALSE(Contains(h.TempEntries(), "PLAYLIST.TXT"));
  EXPECT_FALSE(h.Form->ImageList.Item(kImgIntro).Empty());
}

// A GIF header followed by plain text fails to decode. Only the intro item stays empty, Ball still
// loads, and the damaged file is deleted like a good one.
TEST_F(LoadRessourcesTest, ADamagedPictureLeavesOnlyItsOwnItemEmpty) {
  WriteTestArchive(h.Program / "Graphics.DAT",
                   {{"intro.GIF", "GIF89a but nothing after"}, {"Ball.GIF", SolidGif(3, 3, RgbTriple{0, 255, 0})}});
  h.Form->LoadRessources();
  EXPECT_TRUE(h.Form->ImageList.Item(kImgIntro).Empty());
  EXPECT_FALSE(h.Form->ImageList.Item(kImgBall).Empty());
  EXPECT_FALSE(Contains(h.TempEntries(), "intro.GIF"));
}

// Graphics.DAT holds 100 'x' bytes, and the ZLBArchiveError leaves LoadRessources uncaught.
// Samples loaded before the failure stay loaded, and the graphics attempt is the last line logged
// because nothing after it ran.
TEST_F(LoadRessourcesTest, AnArchiveErrorEndsTheLoadingWithWhatWasLoadedSoFar) {
  WriteSoundArchive();
  h.Program.Write("Graphics.DAT", std::string(100, 'x'));
  EXPECT_THROW(h.Form->LoadRessources(), ZLBArchiveError);
  EXPECT_TRUE(h.Form->WaveList.Loaded(WaveList::IndexOf("ex")));
  EXPECT_EQ(h.LastLogLine(), "-> Loading archive Graphics.dat");
}

// On first activation the registry settings are read before resources. The error from the damaged
// music archive is caught, so activation still reaches the intro screen. Because music is loaded
// first, the graphics archive is never read.
TEST_F(LoadRessourcesTest, TheFirstActivationLoadsResourcesAndSurvivesADamagedArchive) {
  h.Program.Write("Music.DAT", "not an archive");
  WriteGraphicsArchive();
  h.Form->FormActivate();
  const auto lines = h.LogLines();
  const auto enter = std::find(lines.begin(), lines.end(), "ENTER -> LoadRessources");
  ASSERT_NE(enter, lines.end());
  EXPECT_TRUE(std::find(lines.begin(), enter, "ENTER -> LoadRegistrySettings") != enter);
  // The music archive's error stopped the loading before the pictures.
  EXPECT_TRUE(h.Form->ImageList.Item(kImgIntro).Empty());
  EXPECT_EQ(h.Form->Screen, scIntro);
}

}  // namespace
}  // namespace vantorix
