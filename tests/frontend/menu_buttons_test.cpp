// The menu's buttons: where the mouse is over them, how a press becomes a
// click on the next menu frame, and what each click does.

#include <gtest/gtest.h>

#include <ostream>

#include "frontend/menu_fixture.h"

namespace vantorix {
namespace {

using testing::kMenuBackground;
using testing::kStartColour;
using testing::MenuTest;

// Converts text to the form StatusLine reads back: each character becomes kGlyphOrder's character
// for the cell that GlyphCell picks for it. The tests compare this form with the surface.
std::string AsDrawn(const std::string& text) {
  std::string drawn;
  for (char ch : text) drawn += kGlyphOrder[GlyphCell(ch)];
  return drawn;
}

// One point under the mouse and the status text expected there. operator<< prints the case in test
// output.
struct HoverCase {
  int x, y;
  const char* status;
};
std::ostream& operator<<(std::ostream& out, const HoverCase& c) {
  return out << "(" << c.x << "," << c.y << ") -> " << c.status;
}

class MenuHoverTest : public MenuTest, public ::testing::WithParamInterface<HoverCase> {};

// A move followed by one frame updates MenuStatusText and draws it. By the cases below, Single
// Player covers x 41 to 129 and y 141 to 229, Multiplayer starts at y 231, and Options ends at y
// 409. Start covers x up to 536 and y up to 457, and its edge lines show the default text.
TEST_P(MenuHoverTest, StatusLineNamesTheButtonUnderTheMouse) {
  const HoverCase c = GetParam();
  MoveTo(c.x, c.y);
  Frames(1);
  EXPECT_EQ(Form().MenuStatusText, c.status);
  EXPECT_EQ(StatusLine(), AsDrawn(c.status));
}

// Every border line belongs to no button.
INSTANTIATE_TEST_SUITE_P(Borders, MenuHoverTest,
                         ::testing::Values(HoverCase{40, 180, "Vantorix version 0.6.1"},
                                           HoverCase{41, 180, "Single Player"},
                                           HoverCase{129, 180, "Single Player"},
                                           HoverCase{130, 180, "Vantorix version 0.6.1"},
                                           HoverCase{80, 140, "Vantorix version 0.6.1"},
                                           HoverCase{80, 141, "Single Player"},
                                           HoverCase{80, 230, "Vantorix version 0.6.1"},
                                           HoverCase{80, 231, "Multiplayer"},
                                           HoverCase{80, 320, "Vantorix version 0.6.1"},
                                           HoverCase{80, 409, "Options"},
                                           HoverCase{80, 410, "Vantorix version 0.6.1"},
                                           HoverCase{30, 448, "Exit"},
                                           HoverCase{78, 479, "Exit"},
                                           HoverCase{429, 359, "Start Game"},
                                           HoverCase{536, 457, "Start Game"},
                                           HoverCase{537, 400, "Vantorix version 0.6.1"},
                                           HoverCase{480, 458, "Vantorix version 0.6.1"}));

// A click point, the GameMode it should select, and the status text expected afterwards. The text
// also names the case in output.
struct PageCase {
  int x, y;
  uint8_t mode;
  const char* hint;
};
std::ostream& operator<<(std::ostream& out, const PageCase& c) { return out << c.hint; }

class MenuPageClickTest : public MenuTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenuPageClickTest, ClickTakesThePositionOfTheLastMoveOnTheNextFrame) {
  const PageCase c = GetParam();
  // The test starts from a mode other than the expected one, so the change can be seen:
  // gmSinglePlayer when the case expects gmOptions, and gmOptions otherwise.
  Form().GameMode = c.mode == gmOptions ? gmSinglePlayer : gmOptions;
  const uint8_t before = Form().GameMode;
  MoveTo(c.x, c.y);
  // Where the press itself happens does not matter.
  Press(MouseButton::Left, 600, 20);
  // A press on the menu only sets MouseClicked and leaves GameMode alone. The next MenuFrame acts
  // on the click at the position of the last move, not of the press, and then clears the flag.
  EXPECT_TRUE(Form().MouseClicked);
  EXPECT_EQ(Form().GameMode, before);
  Frames(1);
  EXPECT_EQ(Form().GameMode, c.mode);
  EXPECT_FALSE(Form().MouseClicked);
  EXPECT_EQ(StatusLine(), AsDrawn(c.hint));
}

// One point on each of the three page buttons.
INSTANTIATE_TEST_SUITE_P(Pages, MenuPageClickTest,
                         ::testing::Values(PageCase{41, 180, gmSinglePlayer, "Single Player"},
                                           PageCase{85, 275, gmMultiplayer, "Multiplayer"},
                                           PageCase{85, 365, gmOptions, "Options"}));

// A press over no button is used up on the next frame, so moving onto Multiplayer afterwards
// changes nothing. A right or middle press clicks just as a left press does.
TEST_F(MenuTest, AnyButtonClicksButOnlyOnceAndOnlyWhereTheMouseIs) {
  MoveTo(300, 300);
  Press();
  Frames(1);
  // The press was used up over nothing; moving onto a button later is no click.
  MoveTo(85, 275);
  Frames(1);
  EXPECT_EQ(Form().GameMode, gmSinglePlayer);
  Press(MouseButton::Right);
  Frames(1);
  EXPECT_EQ(Form().GameMode, gmMultiplayer);
  MoveTo(85, 365);
  Press(MouseButton::Middle);
  Frames(1);
  EXPECT_EQ(Form().GameMode, gmOptions);
}

// A press outside scMenu does not set MouseClicked.
TEST_F(MenuTest, PressesOutsideTheMenuAreNoClicks) {
  Form().Screen = scGame;
  MoveTo(85, 275);
  Press();
  EXPECT_FALSE(Form().MouseClicked);
}

// The Start image is drawn only while the mouse is over it. The image covers x 428 to 536 and y
// 358 to 457, and the status line switches between "Start Game" and the default text.
TEST_F(MenuTest, StartImageShowsOnlyWhileTheMouseIsOverIt) {
  Frames(1);
  EXPECT_EQ(At(430, 400), kMenuBackground);
  MoveTo(430, 400);
  Frames(1);
  EXPECT_EQ(At(428, 358), kStartColour);
  EXPECT_EQ(At(536, 457), kStartColour);
  EXPECT_EQ(At(427, 358), kMenuBackground);
  EXPECT_EQ(StatusLine(), AsDrawn("Start Game"));
  MoveTo(300, 300);
  Frames(1);
  EXPECT_EQ(At(430, 400), kMenuBackground);
  EXPECT_EQ(StatusLine(), AsDrawn("Vantorix version 0.6.1"));
}

// LevelList holds ARENA and CANYON, from the fixture's LEVELS/ARENA.LEV and CANYON.LEV. Only a
// click on Start, not hovering, sets LevelName to the first entry.
TEST_F(MenuTest, StartTakesTheFirstLevelOfTheCatalogue) {
  ASSERT_EQ(Form().LevelList, (std::vector<std::string>{"ARENA", "CANYON"}));
  EXPECT_EQ(Form().LevelName, "FRAGTEMPLE.LEV");
  MoveTo(430, 400);
  Frames(1);
  EXPECT_EQ(Form().LevelName, "FRAGTEMPLE.LEV");  // hovering is no click
  Press();
  Frames(1);
  EXPECT_EQ(Form().LevelName, "ARENA");
}

// With an empty LevelList a click on Start leaves LevelName unchanged.
TEST_F(MenuTest, StartWithAnEmptyCatalogueKeepsTheLevelName) {
  Form().LevelList.clear();
  MoveTo(430, 400);
  Press();
  Frames(1);
  EXPECT_EQ(Form().LevelName, "FRAGTEMPLE.LEV");
}

// A click on the Exit word asks the loop to close, but only when the next frame handles the click.
TEST_F(MenuTest, ExitWordClosesTheWindowOnTheNextFrame) {
  MoveTo(50, 465);
  Press();
  EXPECT_FALSE(h.Fake.Loop->CloseRequested);
  Frames(1);
  EXPECT_TRUE(h.Fake.Loop->CloseRequested);
}

// On the credits page, and while Eliminated is set, a move still resets IdleSeconds but keeps the
// previous MouseX and MouseY. Once neither holds, the new position is stored.
TEST_F(MenuTest, MovesOnTheCreditsPageOrWhileEliminatedKeepTheOldPosition) {
  MoveTo(41, 180);
  for (bool credits : {true, false}) {
    Form().IntroState = credits ? isCredits : isDone;
    Form().Eliminated = !credits;
    Form().IdleSeconds = 7;
    MoveTo(300, 300);
    EXPECT_EQ(Form().IdleSeconds, 0);
    EXPECT_EQ(Form().MouseX, 41);
    EXPECT_EQ(Form().MouseY, 180);
  }
  Form().Eliminated = false;
  MoveTo(300, 301);
  EXPECT_EQ(Form().MouseX, 300);
  EXPECT_EQ(Form().MouseY, 301);
}

// During the demo a press only ends the demo and returns to the menu. It sets no MouseClicked, so
// the next frame leaves GameMode at gmSinglePlayer even though the mouse is over Multiplayer.
TEST_F(MenuTest, PressDuringTheDemoOnlyEndsIt) {
  Form().DemoMode = true;
  Form().Screen = scGame;
  MoveTo(85, 275);
  Press();
  EXPECT_FALSE(Form().DemoMode);
  EXPECT_EQ(Form().Screen, scMenu);
  EXPECT_FALSE(Form().MouseClicked);
  Frames(1);
  EXPECT_EQ(Form().GameMode, gmSinglePlayer);
}

}  // namespace
}  // namespace vantorix
