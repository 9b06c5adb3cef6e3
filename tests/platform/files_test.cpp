/*
 * Checks the file helpers against real files in a scratch folder. FindPath resolves each path
 * component by comparing ASCII letters without regard to case. It prefers a name spelled exactly
 * as asked, and answers an empty string when nothing matches. The other tests check that
 * IsPlainFileName keeps names inside one folder, that ReadTextLines takes all three line endings,
 * and that TempFolder makes a private folder which disappears with its contents.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/temp_folder.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::ScratchFolder;

TEST(FindPath, MatchesAsciiLettersWithoutRegardToCase) {
  ScratchFolder folder;
  folder.Write("music.dat", "m");
  folder.Write("tanks/Enforcer.TK", "t");
  EXPECT_EQ(FindPath(folder.Path(), "Music.DAT"), folder / "music.dat");
  EXPECT_EQ(FindPath(folder.Path(), "TANKS"), folder / "tanks");
  EXPECT_EQ(FindPath(folder.Path(), "TANKS/enforcer.tk"), folder / "tanks/Enforcer.TK");
  EXPECT_EQ(FindPath(folder.Path(), "sounds.dat"), "");
}

// Both spellings exist side by side, so case folding alone could pick either one; the exact
// spelling must come back each time.
TEST(FindPath, AnExactSpellingWins) {
  ScratchFolder folder;
  folder.Write("Level.bmp", "a");
  folder.Write("LEVEL.BMP", "b");
  EXPECT_EQ(FindPath(folder.Path(), "LEVEL.BMP"), folder / "LEVEL.BMP");
  EXPECT_EQ(FindPath(folder.Path(), "Level.bmp"), folder / "Level.bmp");
}

TEST(FindPath, NonAsciiLettersMustMatchExactly) {
  ScratchFolder folder;
  folder.Write("\xC4rger.txt", "x");  // Latin-1 capital A with diaeresis
  EXPECT_EQ(FindPath(folder.Path(), "\xE4rger.txt"), "");
  // Only ASCII letters are folded, so the Latin-1 byte must match as written while the ASCII
  // letters after it may differ in case.
  EXPECT_EQ(FindPath(folder.Path(), "\xC4RGER.TXT"), folder / "\xC4rger.txt");
}

TEST(IsPlainFileName, RefusesAnythingThatCouldLeaveTheFolder) {
  // "..x" passes while ".." fails: only whole dot names, separators of either slash, and
  // characters such as newline and tab are refused.
  for (const char* bad : {"", ".", "..", "a/b", "..\\x", "/abs", "a\nb", "tab\t"}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  }
  for (const char* good : {"Enforcer", "My Tank", "..x", "a.b.c"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
}

TEST(ReadTextLines, AcceptsEveryLineEnding) {
  ScratchFolder folder;
  // "\r\n", a lone "\r" and "\n" each end one line; an empty line between them is kept, as is a
  // last line without any ending.
  const std::string path = folder.Write("lines.txt", "a\r\nb\rc\n\nd");
  const std::vector<std::string> expected = {"a", "b", "c", "", "d"};
  EXPECT_EQ(ReadTextLines(path), expected);
}

TEST(TempFolder, IsPrivateAndRemovedWithItsContents) {
  std::string path;
  {
    TempFolder temp;
    path = temp.Path();
    ASSERT_EQ(path.back(), '/');
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the owner may read, write or enter the folder; group and others get no bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ofstream(path + "song.mod") << "x";
    TempFolder other;
    EXPECT_NE(other.Path(), path);
  }
  EXPECT_FALSE(FolderExists(path));
}

}  // namespace
}  // namespace vantorix
