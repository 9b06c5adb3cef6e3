// The intro screen's three pages and how the mouse, Escape and time move
// between them.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "resources/bitmap_font.h"
#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FormHarness;

// Gives each font cell its own colour by adding the cell index to 0x2000, so a pixel read back
// from the surface names the glyph drawn there; cell 3, for example, reads back as 0x2003.
uint16_t CellColour(int cell) { return static_cast<uint16_t>(0x2000 + cell); }

// A double-size font whose every cell is one colour of its own.
Bitmap565 LargeFont() {
  // Each cell is 10 pixels wide and 12 high, laid side by side for kGlyphCount cells, so x / 10 in
  // the loop below is the cell index: x 25 falls in cell 2.
  Bitmap565 picture(10 * kGlyphCount, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < picture.Width; ++x) picture.Row(y)[x] = CellColour(x / 10);
  return picture;
}

// A 2x2 title picture: four quarters of the stretched surface.
Bitmap565 TitlePicture() {
  Bitmap565 picture(2, 2);
  // The pixels are in row order: top-left, top-right, bottom-left, bottom-right. Stretched to
  // 640x480, each pixel covers one 320x240 quarter of the surface.
  picture.Pixels = {0x1111, 0x2222, 0x3333, 0x4444};
  return picture;
}

class IntroFrameTest : public ::testing::Test {
 protected:
  // Each test starts on the intro screen with the large font, the title picture and the announcer
  // wave loaded. IntroState keeps its initial value, which the tests below expect to be the
  // credits page.
  IntroFrameTest() {
    h.Form->Screen = scIntro;
    h.Form->ImageList.SetPicture(kImgFontX2, LargeFont());
    h.Form->ImageList.SetPicture(kImgIntro, TitlePicture());
    h.Form->WaveList.Load(WaveList::IndexOf("vantorix"), "vantorix.wav");
  }
  // Writes the file named before the comma of the playlist line "file,title", so the title page
  // has a menu song it can load and play.
  void UseMenuSong() {
    h.Temp.Write("menu.xm", "module");
    h.Form->Playlist = {"menu.xm,Menu"};
  }
  // Changes both the form's screen size and the fake surface's size. The title picture is
  // stretched to the form's size, while the tests read pixels from the surface.
  void SwitchTo800() {
    h.Form->ScreenWidth = 800;
    h.Form->ScreenHeight = 600;
    h.Fake.Screen->SetSurfaceSize(800, 600);
  }
  // Each call runs one intro frame. move_count is the number of elapsed time units, which the
  // match-end page adds to MatchEndTime.
  void Frames(int count, int move_count = 1) {
    for (int i = 0; i < count; ++i) h.Form->IntroFrame(move_count);
  }
  uint16_t At(int x, int y) { return h.Surface().At(x, y); }
  // A release of the left button. Its position does not matter to the intro, because a release
  // only steps the page.
  void ReleaseMouse() { h.Form->OnMouseUp(MouseButton::Left, 10, 10); }

  FormHarness h;
};

TEST_F(IntroFrameTest, CreditsPageDrawsItsLinesInTheLargeFont) {
  // The credits page has no timer, so even 100000 units in one frame leave it on screen.
  Frames(1, 100000);  // the first frame's huge count is ignored here
  // The first credits line starts at x 110, y 60. Its first cell holds 'Q', and the next 10-pixel
  // cell holds 'U'.
  EXPECT_EQ(At(110, 60), CellColour(GlyphCell('Q')));
  EXPECT_EQ(At(120, 60), CellColour(GlyphCell('U')));
  EXPECT_EQ(At(110, 80), CellColour(GlyphCell('V')));
  EXPECT_EQ(At(200, 80), CellColour(GlyphCell('0')));  // "Vantorix 0.6.1"
  EXPECT_NE(At(110, 120), 0);
  EXPECT_NE(At(110, 140), 0);
  EXPECT_NE(At(110, 280), 0);
  // One pixel left of the text nothing was drawn, so the surface there still holds 0.
  EXPECT_EQ(At(109, 60), 0);
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
  EXPECT_EQ(h.Form->Clock.MinFrameInterval, 16u);
  EXPECT_TRUE(h.Fake.Sound->Played.empty());
  EXPECT_TRUE(h.Fake.Music->Calls.empty());
}

// The first release moves from the credits page to the title page and stays on scIntro. The second
// ends the intro and switches to the menu screen.
TEST_F(IntroFrameTest, MouseReleasesLeadFromCreditsToTitleToMenu) {
  ReleaseMouse();
  EXPECT_EQ(h.Form->IntroState, isTitle);
  EXPECT_EQ(h.Form->Screen, scIntro);
  ReleaseMouse();
  EXPECT_EQ(h.Form->IntroState, isDone);
  EXPECT_EQ(h.Form->Screen, scMenu);
}

// On the credits page Escape and Return are both ignored, and on the title page Escape is ignored
// too. Only a mouse release moves on.
TEST_F(IntroFrameTest, KeysDoNotLeaveTheCreditsOrTheTitle) {
  h.Form->FormKeyDown(keys::Escape, {});
  h.Form->FormKeyDown(keys::Return, {});
  EXPECT_EQ(h.Form->IntroState, isCredits);
  ReleaseMouse();
  h.Form->FormKeyDown(keys::Escape, {});
  EXPECT_EQ(h.Form->IntroState, isTitle);
  EXPECT_EQ(h.Form->Screen, scIntro);
}

// Outside the intro a release only clears FireHeld. IntroState and Screen keep their values.
TEST_F(IntroFrameTest, ReleasingDuringAMatchOnlyLetsGoOfTheFireButton) {
  h.Form->IntroState = isDone;
  h.Form->Screen = scGame;
  h.Form->FireHeld = true;
  ReleaseMouse();
  EXPECT_EQ(h.Form->IntroState, isDone);
  EXPECT_EQ(h.Form->Screen, scGame);
  EXPECT_FALSE(h.Form->FireHeld);
}

// Three frames on the title page play the announcer once and make the music calls init, load and
// play once each.
TEST_F(IntroFrameTest, TitleAnnouncesOncePerRunAndStartsTheMenuSong) {
  UseMenuSong();
  ReleaseMouse();
  Frames(3);
  EXPECT_EQ(h.Fake.Sound->Played, std::vector<std::string>{"vantorix.wav"});
  EXPECT_EQ(h.Fake.Music->Calls, (std::vector<std::string>{"init", "load " + (h.Temp / "menu.xm"), "play"}));
  // A later visit to the title page (a new intro) stays silent.
  h.Form->IntroState = isTitle;
  Frames(1);
  EXPECT_EQ(h.Fake.Sound->Played.size(), 1u);
}

// When MusicPlaying is already true, the title page makes no call to the music player.
TEST_F(IntroFrameTest, TitleLeavesMusicThatIsAlreadyPlaying) {
  UseMenuSong();
  h.Form->MusicPlaying = true;
  ReleaseMouse();
  Frames(1);
  EXPECT_TRUE(h.Fake.Music->Calls.empty());
}

TEST_F(IntroFrameTest, TitlePictureFillsTheScreenSize) {
  ReleaseMouse();
  Frames(1);
  EXPECT_EQ(At(0, 0), 0x1111);
  EXPECT_EQ(At(639, 0), 0x2222);
  EXPECT_EQ(At(0, 479), 0x3333);
  EXPECT_EQ(At(639, 479), 0x4444);
  // The 2x2 picture is scaled by 320 on each axis. (320,240) is the first pixel of the
  // bottom-right quarter, and (319,239) is the last pixel of the top-left quarter.
  EXPECT_EQ(At(320, 240), 0x4444);
  EXPECT_EQ(At(319, 239), 0x1111);

  SwitchTo800();
  Frames(1);
  // At 800x600 each quarter is 400x300, so the quarters meet at (400,300).
  EXPECT_EQ(At(799, 599), 0x4444);
  EXPECT_EQ(At(399, 299), 0x1111);
  EXPECT_EQ(At(400, 300), 0x4444);
}

// While the fake surface is not initialized, frames draw, flip and play nothing, and
// AnnouncerPlayed stays false. The title page can therefore still announce once the surface works.
// Releases keep stepping the pages all the same.
TEST_F(IntroFrameTest, NothingHappensWhileTheSurfaceCannotDraw) {
  UseMenuSong();
  h.Fake.Screen->Initialized = false;
  ReleaseMouse();
  Frames(5);
  EXPECT_TRUE(h.Fake.Sound->Played.empty());
  EXPECT_TRUE(h.Fake.Music->Calls.empty());
  EXPECT_EQ(h.Fake.Screen->Flips, 0);
  EXPECT_FALSE(h.Form->AnnouncerPlayed);
  ReleaseMouse();
  EXPECT_EQ(h.Form->Screen, scMenu);
}

class MatchEndTest : public IntroFrameTest {
 protected:
  // Sets up the match-end page: the winner text, a timer set to zero, and the intro screen that
  // shows it.
  void ShowMatchEnd() {
    h.Form->WinText = "Ann wins";
    h.Form->MatchEndTime = 0;
    h.Form->IntroState = isMatchEnd;
    h.Form->Screen = scIntro;
  }
};

// Each frame adds its move count to MatchEndTime. After 200 frames the count is 200 and the page
// stays; the 201st frame brings it to 201 and leads to the menu. The page therefore ends once the
// count passes 200.
TEST_F(MatchEndTest, LastsTwoHundredAndOneFramesOfOneUnit) {
  ShowMatchEnd();
  Frames(200);
  EXPECT_EQ(h.Form->IntroState, isMatchEnd);
  EXPECT_EQ(h.Form->Screen, scIntro);
  EXPECT_EQ(h.Form->MatchEndTime, 200);
  Frames(1);
  EXPECT_EQ(h.Form->IntroState, isDone);
  EXPECT_EQ(h.Form->Screen, scMenu);
  EXPECT_EQ(h.Form->MatchEndTime, 201);
}

// A single frame of 201 units passes the limit at once, with the same result as 201 frames of one
// unit.
TEST_F(MatchEndTest, ALargeMoveCountEndsItAtOnce) {
  ShowMatchEnd();
  Frames(1, 201);
  EXPECT_EQ(h.Form->Screen, scMenu);
}

TEST_F(MatchEndTest, WinnerLineStandsLowerOnTheLargerScreen) {
  ShowMatchEnd();
  Frames(1);
  // At 640x480 the winner line starts at x 86, y 440. 'A' fills the first 10-pixel cell and 'N'
  // fills the next one.
  EXPECT_EQ(At(86, 440), CellColour(GlyphCell('A')));
  EXPECT_EQ(At(96, 440), CellColour(GlyphCell('N')));
  // Left of the text the stretched title picture still shows; (85,440) lies in its bottom-left
  // quarter.
  EXPECT_EQ(At(85, 440), 0x3333);  // the stretched picture around it
  EXPECT_EQ(At(639, 479), 0x4444);

  SwitchTo800();
  Frames(1);
  // At 800x600 the same line sits at y 534, and the old position at y 440 now shows only the
  // picture.
  EXPECT_EQ(At(86, 534), CellColour(GlyphCell('A')));
  EXPECT_EQ(At(86, 440), 0x3333);
  EXPECT_EQ(At(799, 599), 0x4444);
}

// Escape on the match-end page goes straight to the menu and leaves ExitPrompt false. In the next
// game the first Escape opens the prompt and the second closes it, and both stay on scGame.
TEST_F(MatchEndTest, EscapeReturnsToTheMenuAndTheNextMatchPromptsAsUsual) {
  ShowMatchEnd();
  Frames(3);
  h.Form->FormKeyDown(keys::Escape, {});
  EXPECT_EQ(h.Form->IntroState, isDone);
  EXPECT_EQ(h.Form->Screen, scMenu);
  EXPECT_FALSE(h.Form->ExitPrompt);

  h.Form->Screen = scGame;
  h.Form->FormKeyDown(keys::Escape, {});
  EXPECT_TRUE(h.Form->ExitPrompt);
  EXPECT_EQ(h.Form->Screen, scGame);
  h.Form->FormKeyDown(keys::Escape, {});
  EXPECT_FALSE(h.Form->ExitPrompt);
  EXPECT_EQ(h.Form->Screen, scGame);
}

}  // namespace
}  // namespace vantorix
