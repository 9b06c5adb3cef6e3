// One menu frame: the picture, the status line and its messages, the page
// buttons' animation, the idle timer, the music and the debug lines.

#include <gtest/gtest.h>

#include <ostream>

#include "frontend/menu_fixture.h"

namespace vantorix {
namespace {

using testing::kMarkerColour;
using testing::kMenuBackground;
using testing::kStartColour;
using testing::LargeCellColour;
using testing::MenuTest;
using testing::PatternColour;

// Converts text to the form that StatusLine and SmallText read back, character by character
// through its glyph cell.
std::string AsDrawn(const std::string& text) {
  std::string drawn;
  for (char ch : text) drawn += kGlyphOrder[GlyphCell(ch)];
  return drawn;
}

// The surface is first filled with 0xFFFF, so every check shows what this single frame drew. The
// frame makes the cursor visible, flips once, keeps the 16 ms frame interval, and draws each page
// button at pattern 0.
TEST_F(MenuTest, FrameDrawsThePictureButtonsStatusAndExitWord) {
  h.Fake.Screen->CursorVisible = false;
  h.Surface().Fill(0xFFFF);
  Frames(1);
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
  EXPECT_EQ(Form().Clock.MinFrameInterval, 16u);
  EXPECT_TRUE(h.Fake.Screen->CursorVisible);
  EXPECT_EQ(At(0, 0), kMenuBackground);
  EXPECT_EQ(At(639, 479), kMenuBackground);
  EXPECT_EQ(At(40, 140), PatternColour(kImgMenuSingle, 0));
  EXPECT_EQ(At(129, 229), PatternColour(kImgMenuSingle, 0));
  EXPECT_EQ(At(40, 230), PatternColour(kImgMenuMulti, 0));
  EXPECT_EQ(At(40, 320), PatternColour(kImgMenuOptions, 0));
  // The three page buttons start at y 140, 230 and 320 and are 90 pixels high, so at y 410 the
  // background shows again.
  EXPECT_EQ(At(40, 410), kMenuBackground);
  EXPECT_EQ(At(430, 400), kMenuBackground);  // Start waits for the mouse
  EXPECT_EQ(StatusLine(), AsDrawn("Vantorix version 0.6.1"));
  // ReadText starts one cell right of the given x, so reading from x 29 returns the word whose
  // first cell is at x 39.
  EXPECT_EQ(LargeText(29, 447), "EXIT");
  EXPECT_EQ(At(39, 447), LargeCellColour(GlyphCell('E')));
  // No debug markers outside debug mode.
  EXPECT_EQ(SmallText(5, 5), "");
}

// A DDMessage replaces the status line for 99 frames, even with the mouse over a button. The 100th
// frame shows the button's name again.
TEST_F(MenuTest, MessageOverridesTheStatusLineFor99FramesEvenOverAButton) {
  MoveTo(41, 180);
  Form().DDMessage("Level MOON missing");
  for (int frame = 1; frame <= 99; ++frame) {
    Frames(1);
    ASSERT_EQ(StatusLine(), AsDrawn("Level MOON missing")) << "frame " << frame;
  }
  Frames(1);
  EXPECT_EQ(StatusLine(), AsDrawn("Single Player"));
}

// MenuAnimPhase rises each frame, and every page button draws the pattern given by the phase's
// integer part. Patterns 0 to 28 each last 2 to 4 frames, frame 87 lands on 29.0, and frame 88
// wraps to 0.
TEST_F(MenuTest, PagePatternsFollowThePhaseAndWrapOnThe88thFrame) {
  std::vector<int> frames_per_pattern(30, 0);
  for (int frame = 1; frame <= 87; ++frame) {
    Frames(1);
    const int pattern = static_cast<int>(Form().MenuAnimPhase);
    ASSERT_GE(pattern, 0);
    ASSERT_LT(pattern, 30);
    ++frames_per_pattern[static_cast<size_t>(pattern)];
    for (int image : {kImgMenuSingle, kImgMenuMulti, kImgMenuOptions}) {
      // A pixel inside each button, one pixel in from its top-left corner.
      const int left = 41, top = image == kImgMenuSingle ? 141 : image == kImgMenuMulti ? 231 : 321;
      ASSERT_EQ(At(left, top), PatternColour(image, pattern)) << "frame " << frame;
    }
  }
  EXPECT_NEAR(Form().MenuAnimPhase, 29.0, 1e-9);
  for (int pattern = 0; pattern < 29; ++pattern) {
    EXPECT_GE(frames_per_pattern[static_cast<size_t>(pattern)], 2) << pattern;
    EXPECT_LE(frames_per_pattern[static_cast<size_t>(pattern)], 4) << pattern;
  }
  Frames(1);
  EXPECT_EQ(Form().MenuAnimPhase, 0.0);
  EXPECT_EQ(At(41, 141), PatternColour(kImgMenuSingle, 0));
}

// One frame's move count and the phase it should leave, starting from zero.
struct PhaseCase {
  int move_count;
  double phase;
};
std::ostream& operator<<(std::ostream& out, const PhaseCase& c) {
  return out << "MoveCount " << c.move_count << " -> " << c.phase;
}

class MenuPhaseJumpTest : public MenuTest, public ::testing::WithParamInterface<PhaseCase> {};

// The cases show one third of a pattern per unit: 30 units give 10 and 87 give 29. A frame that
// passes 29, as 88 or 90 units do, sets the phase to 0 instead of carrying the remainder.
TEST_P(MenuPhaseJumpTest, OneLongFrameFromZero) {
  Frames(1, GetParam().move_count);
  EXPECT_EQ(Form().MenuAnimPhase, GetParam().phase);
  EXPECT_EQ(At(41, 141), PatternColour(kImgMenuSingle, static_cast<int>(GetParam().phase)));
}

// Landing exactly on 29 is the only way to see pattern 29.
INSTANTIATE_TEST_SUITE_P(Jumps, MenuPhaseJumpTest,
                         ::testing::Values(PhaseCase{87, 29.0}, PhaseCase{88, 0.0}, PhaseCase{90, 0.0},
                                           PhaseCase{30, 10.0}));

// When MusicPlaying is false, a frame starts the playlist's first song even without a surface.
// Once the song plays, later frames make no further music calls.
TEST_F(MenuTest, MenuSongStartsWhenNoMusicPlaysEvenWithoutASurface) {
  h.Temp.Write("menu.xm", "module");
  h.Temp.Write("battle.xm", "module");
  Form().Playlist = {"menu.xm,Menu", "battle.xm,Battle"};
  Form().MusicPlaying = false;
  h.Fake.Screen->Initialized = false;
  Frames(1);
  EXPECT_TRUE(Form().MusicPlaying);
  EXPECT_EQ(h.Fake.Music->Playing, h.Temp / "menu.xm");
  const size_t calls = h.Fake.Music->Calls.size();
  h.Fake.Screen->Initialized = true;
  Frames(3);
  EXPECT_EQ(h.Fake.Music->Calls.size(), calls);
}

// Without a surface a frame draws and flips nothing, and a pending click stays in MouseClicked.
// The first frame that can draw then acts on it.
TEST_F(MenuTest, WithoutASurfaceNothingIsDrawnAndAClickWaits) {
  h.Fake.Screen->Initialized = false;
  h.Surface().Fill(0x1234);
  MoveTo(85, 275);
  Press();
  Frames(3);
  EXPECT_EQ(h.Fake.Screen->Flips, 0);
  EXPECT_EQ(At(41, 231), 0x1234);
  EXPECT_EQ(Form().GameMode, gmSinglePlayer);
  EXPECT_TRUE(Form().MouseClicked);
  h.Fake.Screen->Initialized = true;
  Frames(1);
  EXPECT_EQ(Form().GameMode, gmMultiplayer);
}

// In this fixture MenuButtons.back() is the Start image. Its Shown flag changes only on a frame
// that has a surface.
TEST_F(MenuTest, WithoutASurfaceTheStartImageKeepsItsState) {
  h.Fake.Screen->Initialized = false;
  MoveTo(430, 400);
  Frames(1);
  EXPECT_FALSE(Form().MenuButtons.back()->Shown);
  h.Fake.Screen->Initialized = true;
  Frames(1);
  EXPECT_TRUE(Form().MenuButtons.back()->Shown);
  EXPECT_EQ(At(430, 400), kStartColour);
}

// IdleSeconds grows once for each new clock second, however many frames share that second. At
// second 21 the frame resets the count to 0 and starts the demo, and the count keeps running
// without a surface.
TEST_F(MenuTest, TwentyOneIdleSecondsEndTheFrameAndRestartTheCount) {
  h.Fake.Screen->Initialized = false;  // the count runs without a surface too
  for (int second = 1; second <= 20; ++second) {
    h.Fake.Clock->Second = second;
    Frames(2);  // a second frame within the same second counts nothing
  }
  EXPECT_EQ(Form().IdleSeconds, 20);
  h.Fake.Screen->Initialized = true;
  h.Fake.Clock->Second = 21;
  Frames(1);
  EXPECT_EQ(Form().IdleSeconds, 0);
  // The frame ends with the demo: the one picture shown is its loading
  // picture, not the menu.
  EXPECT_TRUE(Form().DemoMode);
  // The single flip shows the demo's loading picture, so no menu status line is on the surface.
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
  EXPECT_EQ(StatusLine(), "");
  Frames(1);
  EXPECT_EQ(h.Fake.Screen->Flips, 2);
}

// A move resets the count: 15 seconds, then a move, then 15 more seconds leave 15 rather than 30.
// No demo starts, so all 30 frames draw the menu and flip.
TEST_F(MenuTest, MovingTheMouseRestartsTheIdleCount) {
  for (int second = 1; second <= 15; ++second) {
    h.Fake.Clock->Second = second;
    Frames(1);
  }
  MoveTo(10, 10);
  for (int second = 16; second <= 30; ++second) {
    h.Fake.Clock->Second = second;
    Frames(1);
  }
  EXPECT_EQ(Form().IdleSeconds, 15);
  EXPECT_EQ(h.Fake.Screen->Flips, 30);
}

// In debug mode the marker colour covers the top-left corner, at least x 0 to 49 on rows 0 to 3,
// and the mouse position is printed as "x, y" near (5,5).
TEST_F(MenuTest, DebugModeMarksTheCornerAndShowsTheMousePosition) {
  Form().DebugMode = true;
  MoveTo(41, 180);
  Frames(1);
  EXPECT_EQ(At(0, 0), kMarkerColour);
  EXPECT_EQ(At(30, 0), kMarkerColour);
  EXPECT_EQ(At(49, 3), kMarkerColour);
  EXPECT_EQ(At(50, 0), kMenuBackground);
  EXPECT_EQ(SmallText(5, 5), AsDrawn("41, 180"));
}

// The line shows Clock.Fps, the count of all sprites, and the count of sprites drawn by DrawAll.
// The three created sprites plus the local tank make 4, and only the two on-screen sprites count
// as drawn.
TEST_F(MenuTest, F12LineCountsFramesAndSprites) {
  Form().ShowDebugInfo = true;
  Form().Clock.Fps = 57;
  for (int i = 0; i < 3; ++i) {
    auto sprite = Form().DXSpriteEngine.Create<TSprite>();
    sprite->Width = 4;
    sprite->Height = 4;
    sprite->X = i == 2 ? 5000 : 10 * i;
  }
  Form().DXSpriteEngine.DrawAll();
  Frames(1);
  // The local tank is always there too, off the screen until a match.
  EXPECT_EQ(SmallText(20, 0), AsDrawn("FPS: 57  All sprites: 4  Draw sprites: 2"));
}

}  // namespace
}  // namespace vantorix
