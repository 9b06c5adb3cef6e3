// The head-up display: what is drawn where in play, in the demo and while
// eliminated; the player list and its order; the message, chat and debug
// lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "combat/combat_fixture.h"

namespace vantorix {
namespace {

using testing::AsDrawn;
using testing::CombatTest;
using testing::DrawnPattern;

// Font numbers passed to TextAt; the player-list tests show red marks the local player's own line
// and blue every other line.
constexpr int kLarge = 3, kSmall = 0, kRed = 1, kBlue = 2;

// A screen size to run the in-play layout at; PrintTo makes gtest print it as WxH in failure
// messages.
struct LayoutCase {
  int Width, Height;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Width << "x" << c.Height; }
};

class HudLayout : public CombatTest, public ::testing::WithParamInterface<LayoutCase> {};

// The pointer, icon and counter positions are measured from the top-left and right edges, so one
// test covers both sizes with offsets taken from the width.
TEST_P(HudLayout, PointerIconsCountersAndMessageInPlay) {
  const LayoutCase& c = GetParam();
  Form().SetSurfaceSize(c.Width, c.Height, true);
  // The pointer image is 32 pixels square and centred on the pointer: at (200, 100) it spans
  // 184..215 by 84..115, so column 183 stays empty.
  Form().OnMouseMove(200, 100);
  Form().ShowInfo("Hello there");
  // A negative frag count is drawn with its minus sign, as "-3".
  Tank().Frags = -3;
  Tank().Health = 123;
  Frame();
  // The skull and health icons sit in a column 70 pixels in from the right edge: 570 at 640 wide,
  // 730 at 800.
  const int right = c.Width - 70;
  EXPECT_EQ(DrawnAt(184, 84), (DrawnPattern{kImgZeiger2, 0}));
  EXPECT_EQ(DrawnAt(215, 115), (DrawnPattern{kImgZeiger2, 0}));
  EXPECT_EQ(DrawnAt(183, 84), std::nullopt);
  EXPECT_EQ(DrawnAt(right, 2), (DrawnPattern{kImgFragSkull, 0}));
  EXPECT_EQ(DrawnAt(right - 1, 2), std::nullopt);
  EXPECT_EQ(DrawnAt(right, 52), (DrawnPattern{kImgHealth, 0}));
  // With no weapon chosen the gun's icon is shown at (2, 2), and nothing is drawn to its left.
  EXPECT_EQ(DrawnAt(2, 2), (DrawnPattern{kImgInfoS, 0}));
  EXPECT_EQ(DrawnAt(1, 2), std::nullopt);
  // The counters are drawn 15 pixels right of their icons, at y 20 for the frags and y 70 for the
  // health.
  EXPECT_EQ(TextAt(kLarge, c.Width - 55, 20), "-3");
  EXPECT_EQ(TextAt(kLarge, c.Width - 55, 70), "123");
  // The message stays at 450 whatever the height.
  EXPECT_EQ(TextAt(kLarge, 10, 450), AsDrawn("Hello there"));
  // The gun has no ammunition to show.
  EXPECT_EQ(TextAt(kLarge, 52, 25), "");
  // The system cursor stays hidden during play; only the drawn pointer shows.
  EXPECT_FALSE(h.Fake.Screen->CursorVisible);
}

// The name generator gives each run a readable name such as 640x480.
INSTANTIATE_TEST_SUITE_P(Resolutions, HudLayout, ::testing::Values(LayoutCase{640, 480}, LayoutCase{800, 600}),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                           return std::to_string(param.param.Width) + "x" + std::to_string(param.param.Height);
                         });

// Selecting a weapon swaps the icon at (2, 2) and the number drawn at (52, 25); the gun has no
// ammunition, so its text is empty.
TEST_F(CombatTest, EachWeaponShowsItsIconAndAmmunition) {
  const struct {
    uint8_t Weapon;
    int Icon;
    const char* Ammo;
  } cases[] = {{wpGun, kImgInfoS, ""},     {wpGrenade, kImgInfoG, "7"}, {wpRocket, kImgInfoR, "13"},
               {wpMine, kImgInfoM, "2"},   {wpFlame, kImgInfoF, "120"}};
  // Each supply gets a different value, so a number drawn for the wrong weapon would show as a
  // mismatch.
  Tank().GrenadeAmmo = 7;
  Tank().RocketAmmo = 13;
  Tank().MineAmmo = 2;
  Tank().FlameAmmo = 120;
  for (const auto& c : cases) {
    Form().Match.SelectedWeapon = c.Weapon;
    Frame();
    EXPECT_EQ(DrawnAt(2, 2), (DrawnPattern{c.Icon, 0})) << int{c.Weapon};
    EXPECT_EQ(TextAt(kLarge, 52, 25), c.Ammo) << int{c.Weapon};
  }
}

// Every frame adds 0.03 per unit of move count to the pointer phase and wraps it below 15; the
// drawn pattern is the whole part. Traced: 16, 16, 100, 250, 7 give 0.48, 0.96, 3.96, 11.46,
// 11.67; 300 adds 9 to reach 20.67, which wraps to 5.67; 500 and 1000 add exactly 15 and 30, so
// the phase stays 5.67.
TEST_F(CombatTest, APointerPatternFollowsItsPhaseModulo15) {
  Form().OnMouseMove(300, 300);
  double phase = 0;
  for (int move : {16, 16, 100, 250, 7, 300, 500, 1000, 1, 33}) {
    Frame(move);
    // The expected phase is built with the same fmod so rounding errors match those of the code
    // under test.
    phase = std::fmod(phase + 0.03 * move, 15.0);
    ASSERT_NEAR(Form().Match.PointerPhase, phase, 1e-9) << move;
    EXPECT_EQ(DrawnAt(284, 284), (DrawnPattern{kImgZeiger2, static_cast<int>(phase)})) << move;
  }
}

TEST_F(CombatTest, DemoModeShowsMessageAmmunitionListAndChatOnly) {
  // The list line "2 Demo Bot|5" shows the fourth argument is the frag count and the fifth the
  // list colour.
  auto bot = AddTank(TankKind::Computer, "Demo Bot", 11, 2, 5);
  Form().Match.CameraTarget = bot;
  Form().DemoMode = true;
  Form().ShowPlayerList = true;
  Form().ChatVisible = true;
  Form().ChatLines = {"one", "two", "three", "four", "five", "six"};
  Form().Match.SelectedWeapon = wpGrenade;
  Tank().GrenadeAmmo = 4;
  Form().ShowInfo("Demo");
  Form().OnMouseMove(200, 200);
  // The player list is only rebuilt on a second tick; the plain frame after it draws the result.
  TickFrame();  // builds the list
  Frame();
  // In demo mode neither the pointer nor the skull, health or weapon icons are drawn.
  for (int image : {kImgZeiger2, kImgFragSkull, kImgHealth, kImgInfoG, kImgInfoS})
    EXPECT_EQ(PixelsOf(image), 0) << image;
  EXPECT_EQ(TextAt(kLarge, 640 - 55, 20), "");
  EXPECT_EQ(TextAt(kLarge, 640 - 55, 70), "");
  // The message is drawn in capitals: "Demo" shows as "DEMO".
  EXPECT_EQ(TextAt(kLarge, 10, 450), "DEMO");
  // The ammunition number is still drawn although its icon is not.
  EXPECT_EQ(TextAt(kLarge, 52, 25), "4");
  // The local tank has no line in the demo list, so no line matches and OwnListLine holds 255.
  EXPECT_EQ(Form().Match.PlayerList, std::vector<std::string>{"2 Demo Bot|5"});
  EXPECT_EQ(Form().Match.OwnListLine, 255);
  // The drawn text drops the "|colour" part; with no own line every line is blue.
  EXPECT_EQ(TextAt(kBlue, 32, 67), AsDrawn("2 Demo Bot"));
  EXPECT_EQ(TextAt(kRed, 32, 67), "");
  // A list marker is drawn 7 pixels above each line's text, its pattern being that line's colour.
  EXPECT_EQ(DrawnAt(0, 60), (DrawnPattern{kImgFL, 5}));
  // Only six chat lines are drawn, 12 pixels apart from y 10, in capitals.
  EXPECT_EQ(TextAt(kSmall, 100, 10), "ONE");
  EXPECT_EQ(TextAt(kSmall, 100, 70), "SIX");
  // The pointer does not even turn.
  EXPECT_EQ(Form().Match.PointerPhase, 0);
}

// Elimination hides only the pointer; icons, counters, the message and the elimination line with
// the killer's name are all drawn.
TEST_F(CombatTest, WhileEliminatedEverythingButThePointerIsDrawn) {
  Form().OnMouseMove(200, 100);
  Form().Eliminated = true;
  Tank().KillerName = "Bot 7";
  Form().ShowInfo("YOU KILLED X");
  Frame();
  EXPECT_EQ(PixelsOf(kImgZeiger2), 0);
  EXPECT_EQ(DrawnAt(570, 2), (DrawnPattern{kImgFragSkull, 0}));
  EXPECT_EQ(DrawnAt(570, 52), (DrawnPattern{kImgHealth, 0}));
  EXPECT_EQ(DrawnAt(2, 2), (DrawnPattern{kImgInfoS, 0}));
  // A fresh tank shows 0 frags and 300 health, 55 pixels in from the right of a 640-wide screen.
  EXPECT_EQ(TextAt(kLarge, 585, 20), "0");
  EXPECT_EQ(TextAt(kLarge, 585, 70), "300");
  EXPECT_EQ(TextAt(kLarge, 10, 450), AsDrawn("YOU KILLED X"));
  // The elimination line starts 161 pixels left of the screen centre at half the height.
  EXPECT_EQ(TextAt(kLarge, 320 - 161, 240), AsDrawn("YOU WERE ELIMINATED BY Bot 7"));
  // The pointer still turns, unseen.
  EXPECT_NEAR(Form().Match.PointerPhase, 0.48, 1e-12);
}

TEST_F(CombatTest, ExitPromptAndEliminationLineSitByTheScreenCentre) {
  for (const auto& [w, hgt] : {std::pair{640, 480}, std::pair{800, 600}}) {
    Form().SetSurfaceSize(w, hgt, true);
    Form().ExitPrompt = true;
    Frame();
    EXPECT_EQ(TextAt(kLarge, w / 2 - 220, hgt / 2), AsDrawn("Press ENTER to exit or ESC to continue playing"));
    Form().ExitPrompt = false;
    Form().Eliminated = true;
    Frame();
    // Once ExitPrompt is cleared the prompt's place stays empty even while eliminated.
    EXPECT_EQ(TextAt(kLarge, w / 2 - 220, hgt / 2), "");
    // With no killer name set the line ends in the bare "BY ".
    EXPECT_EQ(TextAt(kLarge, w / 2 - 161, hgt / 2), AsDrawn("YOU WERE ELIMINATED BY "));
    // Reset so the next size starts from normal play.
    Form().Eliminated = false;
  }
}

// ---- the player list -----------------------------------------------------------

TEST_F(CombatTest, PlayerListSortsByFragsAndKeepsEqualLinesInOrder) {
  // The list is drawn only while ShowPlayerList is set; it is built on each tick either way.
  Form().ShowPlayerList = true;
  Tank().Frags = 1;
  Tank().ListColor = 6;
  // Frags and list colour follow the name: Alpha has 5 frags and colour 1.
  AddTank(TankKind::Computer, "Alpha", 1, 5, 1);
  AddTank(TankKind::Computer, "Bravo", 2, 1, 2);
  AddTank(TankKind::Computer, "Charlie", 3, 5, 3);
  AddTank(TankKind::Remote, "Delta", 4, 3, 4);
  AddTank(TankKind::Remote, "Echo", 5, -2, 7);
  TickFrame();
  // Built as local line, then the tanks from the last made to the first.
  EXPECT_EQ(Form().Match.PlayerList,
            (std::vector<std::string>{"5 Charlie|3", "5 Alpha|1", "3 Delta|4", "1 Tester|6", "1 Bravo|2",
                                      "-2 Echo|7"}));
  EXPECT_EQ(Form().Match.OwnListLine, 3);
  // The colours move with their lines, so index i matches the sorted line i.
  const uint8_t colours[] = {3, 1, 4, 6, 2, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Form().Match.PlayerListColors[static_cast<size_t>(i)], colours[i]) << i;
  // The list of a second tick is drawn in the frame after the tick too.
  Frame();
  const char* names[] = {"5 CHARLIE", "5 ALPHA", "3 DELTA", "1 TESTER", "1 BRAVO", "-2 ECHO"};
  for (int i = 0; i < 6; ++i) {
    // Only the own line is drawn in red; each other line is blue and never in both fonts.
    const int font = i == 3 ? kRed : kBlue;
    EXPECT_EQ(TextAt(font, 32, 67 + 12 * i), names[i]) << i;
    EXPECT_EQ(TextAt(font == kRed ? kBlue : kRed, 32, 67 + 12 * i), "") << i;
    // Markers sit 12 pixels apart from y 60, each showing its line's colour as its pattern.
    EXPECT_EQ(DrawnAt(0, 60 + 12 * i), (DrawnPattern{kImgFL, colours[i]})) << i;
  }
  // Turning the list off removes both the markers and the text on the next frame.
  Form().ShowPlayerList = false;
  Frame();
  EXPECT_EQ(PixelsOf(kImgFL), 0);
  EXPECT_EQ(TextAt(kBlue, 32, 67), "");
}

// The name is read as everything between the first space and the bar, so a name with spaces still
// matches the local player's line.
TEST_F(CombatTest, PlayerListFindsANameWithSpacesAndTheLastMatchingLineWins) {
  Tank().PlayerName = "Big Tank Joe";
  Tank().Frags = 1;
  // With no colour given the line ends in "|0".
  AddTank(TankKind::Computer, "Big", 1, 5);
  TickFrame();
  EXPECT_EQ(Form().Match.PlayerList, (std::vector<std::string>{"5 Big|0", "1 Big Tank Joe|0"}));
  // "5 Big" does not match "Big Tank Joe"; the own line is the second one, drawn in red at y 79.
  EXPECT_EQ(Form().Match.OwnListLine, 1);
  Form().ShowPlayerList = true;
  Frame();
  EXPECT_EQ(TextAt(kRed, 32, 79), AsDrawn("1 Big Tank Joe"));
  EXPECT_EQ(TextAt(kBlue, 32, 67), AsDrawn("5 Big"));
  // Two matching lines: the last one wins.
  Tank().PlayerName = "Big";
  Tank().Frags = 9;
  TickFrame();
  EXPECT_EQ(Form().Match.PlayerList, (std::vector<std::string>{"9 Big|0", "5 Big|0"}));
  EXPECT_EQ(Form().Match.OwnListLine, 1);
  Tank().Frags = 0;
  TickFrame();
  EXPECT_EQ(Form().Match.PlayerList, (std::vector<std::string>{"5 Big|0", "0 Big|0"}));
  EXPECT_EQ(Form().Match.OwnListLine, 1);
}

// Lines are built local first; a line with fewer frags before one with more is swapped, while
// equal counts keep their order.
TEST_F(CombatTest, ALowerLineBeforeAHigherOneIsExchanged) {
  Tank().Frags = 1;
  AddTank(TankKind::Computer, "Five", 1, 5);
  TickFrame();
  EXPECT_EQ(Form().Match.PlayerList, (std::vector<std::string>{"5 Five|0", "1 Tester|0"}));
  Tank().Frags = 5;
  TickFrame();
  // With both at 5, "5 Tester" was built first and stays first, so the own line is 0.
  EXPECT_EQ(Form().Match.PlayerList, (std::vector<std::string>{"5 Tester|0", "5 Five|0"}));
  EXPECT_EQ(Form().Match.OwnListLine, 0);
}

// ---- message, chat and debug lines -----------------------------------------------

TEST_F(CombatTest, AMessageIsClearedAtTheFourthSecondTickAfterItWasShown) {
  // A first tick lines the count up, so the message's age starts at the next tick.
  TickFrame();
  Form().ShowInfo("Fresh news");
  // Each of three ticks, plus three plain frames after it, leaves the message in place and drawn.
  for (int tick = 1; tick <= 3; ++tick) {
    TickFrame();
    Frames(3);
    EXPECT_EQ(Form().InfoText, "Fresh news") << tick;
    EXPECT_EQ(TextAt(kLarge, 10, 450), AsDrawn("Fresh news")) << tick;
  }
  // The fourth tick still draws it (the display comes before the upkeep).
  TickFrame();
  // The upkeep of the fourth tick empties the text after the frame has drawn it.
  EXPECT_EQ(Form().InfoText, "");
  EXPECT_EQ(TextAt(kLarge, 10, 450), AsDrawn("Fresh news"));
  // The next frame has nothing to draw.
  Frame();
  EXPECT_EQ(TextAt(kLarge, 10, 450), "");
}

// Each frame drops the first chat line while more than six remain, after drawing: frames 0 to 3
// show L1, L2, L3 and then L4 as their first line.
TEST_F(CombatTest, NineChatLinesShowTheFirstSixThenLoseOneLinePerFrame) {
  Form().ChatVisible = true;
  Form().ChatLines = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"};
  for (int frame = 0; frame < 4; ++frame) {
    Frame();
    // After three frames six lines are left, so the fourth frame shows L4..L9 again.
    const int first = std::min(frame, 3) + 1;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(TextAt(kSmall, 100, 10 + 12 * i), "L" + std::to_string(first + i)) << frame << " " << i;
  }
  EXPECT_EQ(Form().ChatLines, (std::vector<std::string>{"L4", "L5", "L6", "L7", "L8", "L9"}));
  Form().ChatVisible = false;
  // A seventh line is trimmed on the next frame even though the chat is hidden.
  Form().ChatLines.push_back("L10");
  Frame();
  EXPECT_EQ(TextAt(kSmall, 100, 10), "");
  EXPECT_EQ(Form().ChatLines.size(), 6u);  // trimmed even when hidden
}

// ChatAge counts ticks while the chat is visible; the fifth tick hides it and resets the count,
// and hidden chat is not counted.
TEST_F(CombatTest, ChatLinesHideAfterFiveSecondTicks) {
  Form().ChatVisible = true;
  for (int tick = 1; tick <= 4; ++tick) {
    TickFrame();
    EXPECT_TRUE(Form().ChatVisible) << tick;
    EXPECT_EQ(Form().Match.ChatAge, tick);
  }
  TickFrame();
  EXPECT_FALSE(Form().ChatVisible);
  EXPECT_EQ(Form().Match.ChatAge, 0);
  TickFrame();
  EXPECT_EQ(Form().Match.ChatAge, 0);
}

// On a tick the byte counters become the per-second rates and are zeroed; rates are shown in
// kilobytes of 1024 bytes: 2048 gives 2.00 and 512 gives 0.50.
TEST_F(CombatTest, DebugLineShowsRatesOfTheLastSecondInKilobytes) {
  Form().ShowDebugInfo = true;
  Form().Match.BytesSent = 2048;
  Form().Match.BytesReceived = 512;
  Tank().HullAngle = 77.9;
  TickFrame();
  EXPECT_EQ(Form().Match.SentRate, 2048);
  EXPECT_EQ(Form().Match.BytesSent, 0);
  // "A: 77" is the hull angle 77.9 cut to a whole number; FPS reads 0 in the first second.
  const std::string expected =
      "  FPS: 0  A: 77  All Sprites: 1  Draw Sprites: 1  Network Traffic sending: 2.00 kb/s  receiving: 0.50 kb/s";
  EXPECT_EQ(Form().DebugLineText(), expected);
  EXPECT_EQ(TextAt(kSmall, 20, 0), AsDrawn(expected));
  // Rates of the last full second: a second without traffic shows zero.
  TickFrame();
  // The second tick saw no traffic, so the rate falls back to 0.
  EXPECT_EQ(Form().Match.SentRate, 0);
  Form().ShowDebugInfo = false;
  Frame();
  EXPECT_EQ(TextAt(kSmall, 20, 0), "");
}

// Every sixth tick sends a status line whose frag count is cut to 16 bits: -1 goes out as 65535.
TEST_F(CombatTest, StatusGoesOutEverySixthTickWithTheLow16BitsOfTheFrags) {
  Tank().Frags = -1;
  for (int tick = 1; tick <= 12; ++tick) {
    // Clearing the sent list and the flag before each tick leaves only what that tick did.
    Net->Sent.clear();
    Tank().StatusChanged = false;
    TickFrame();
    const bool sent = std::count(Net->Sent.begin(), Net->Sent.end(), "statusinfo 65535") == 1;
    EXPECT_EQ(sent, tick % 6 == 0) << tick;
    EXPECT_EQ(Tank().StatusChanged, tick % 6 == 0) << tick;
  }
}

// Without an initialised surface a frame does nothing: the tank does not move, timers and message
// age stay, and nothing is flipped.
TEST_F(CombatTest, NothingMovesOrCountsWhileTheSurfaceCannotDraw) {
  h.Fake.Screen->Initialized = false;
  Form().ShowInfo("Waiting");
  Tank().Speed = 100;
  Held().Up = true;
  // Makes a second tick due before the frame that cannot draw.
  NextSecond();
  Frame();
  // The pending tick is kept, not lost.
  EXPECT_TRUE(Form().SecondTick);
  EXPECT_EQ(Tank().Y, 300);
  EXPECT_EQ(Tank().GunTimer, 0);
  EXPECT_EQ(Form().Match.InfoAge, 0);
  EXPECT_EQ(h.Fake.Screen->Flips, 0);
  EXPECT_FALSE(h.Fake.Screen->CursorVisible);
  // The tick waits for the next frame that draws.
  h.Fake.Screen->Initialized = true;
  // The first frame that draws takes the pending tick, ages the message and moves the tank.
  Frame();
  EXPECT_FALSE(Form().SecondTick);
  EXPECT_EQ(Form().Match.InfoAge, 1);
  EXPECT_GT(Tank().Y, 300);
}

// A large move count alone never ages the message; only a tick does, however long the frame.
TEST_F(CombatTest, TheSecondTickFollowsTheWallClockNotTheMoveCount) {
  Form().ShowInfo("Slow");
  Frame(3000);
  EXPECT_EQ(Form().Match.InfoAge, 0);
  for (int frame = 1; frame <= 3; ++frame) {
    TickFrame(3000);
    EXPECT_EQ(Form().Match.InfoAge, frame);
  }
  // Fifty frames of 4 bring no tick, so the age stays 3.
  Frames(50, 4);
  EXPECT_EQ(Form().Match.InfoAge, 3);
}

}  // namespace
}  // namespace vantorix
