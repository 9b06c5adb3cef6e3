// The option pages as a player meets them: which page is in front after
// each page button, the tabs of the multiplayer page, the limits of the
// spin boxes, typing into the name and number fields, the level and tank
// lists, the resolution list, and starting a match from the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "levels/level_fixture.h"
#include "combat/tank.h"
#include "platform/keys.h"

namespace vantorix {
namespace {

using testing::FakeControlPanels;
using testing::LevelHarness;
using testing::MemorySettings;

// A menu with two levels in the catalogue, both loadable.  No tank files:
// a match then drives the built-in tank.
class PagesTest : public ::testing::Test {
 protected:
  // The harness writes each level under a staging name, which is then moved to game/LEVELS as
  // ARENA.LEV and CANYON.LEV. Settings are then loaded, and the menu starts with the intro done
  // and MusicPlaying set, so frames start no song.
  PagesTest() {
    for (const char* level : {"ARENA", "CANYON"}) {
      const std::string staged = h.WriteLevel("staging.lev", "");
      std::rename(staged.c_str(), h.Program.Write(std::string("game/LEVELS/") + level + ".LEV", "").c_str());
    }
    Form().LoadVariables();
    Form().LoadRegistrySettings();
    Form().Screen = scMenu;
    Form().IntroState = isDone;
    Form().MusicPlaying = true;
  }

  TForm1& Form() { return *h.Form; }
  FakeControlPanels& Ui() { return *h.Fake.Panels; }
  // One menu frame of one unit. The option pages and their controls are declared during such
  // frames.
  void Frame() { Form().MenuFrame(1); }
  // A complete click at (x,y). The move sets the position the frame uses, and the frame right
  // after the press takes the click.
  void ClickMenu(int x, int y) {
    Form().OnMouseMove(x, y);
    Form().OnMouseDown(MouseButton::Left, x, y);
    Form().OnMouseUp(MouseButton::Left, x, y);
    Frame();
  }
  // Sends each character through FormKeyPress, as the window delivers typed text.
  void Type(const std::string& text) {
    for (char ch : text) Form().FormKeyPress(ch);
  }
  // Returns the on-screen control with this id. If there is none, it records a failure and returns
  // an empty Control, so the test goes on without a null dereference.
  const FakeControlPanels::Control& Shown(const std::string& id) {
    const FakeControlPanels::Control* control = Ui().FindShown(id);
    EXPECT_NE(control, nullptr) << id << " is not on screen";
    static const FakeControlPanels::Control kNone{};
    return control ? *control : kNone;
  }
  // Returns the log lines after the last occurrence of line; it.base() points just past that
  // match. If the line is missing, one line naming it comes back, so the comparison fails
  // readably.
  std::vector<std::string> LogAfter(const std::string& line) {
    const std::vector<std::string> lines = h.LogLines();
    auto it = std::find(lines.rbegin(), lines.rend(), line);
    if (it == lines.rend()) return {"<no " + line + ">"};
    return std::vector<std::string>(it.base(), lines.end());
  }

  LevelHarness h;
};

// ShownPanels lists the panels from back to front, so the page in front is last. The mode changes
// on the click's frame, and the new order shows on the next frame.
TEST_F(PagesTest, PageButtonsBringTheirPageToTheFrontAndSetTheMode) {
  struct Case {
    int x, y;  // a point on the page button
    uint8_t mode;
    std::vector<std::string> backToFront;
  };
  const Case cases[] = {
      {85, 365, gmOptions, {"sppanel", "mppanel", "oppanel"}},
      {85, 275, gmMultiplayer, {"sppanel", "oppanel", "mppanel"}},
      {85, 185, gmSinglePlayer, {"mppanel", "oppanel", "sppanel"}},
      {85, 275, gmMultiplayer, {"sppanel", "oppanel", "mppanel"}},
      {85, 365, gmOptions, {"sppanel", "mppanel", "oppanel"}},
  };
  Frame();
  EXPECT_EQ(Ui().ShownPanels(), (std::vector<std::string>{"mppanel", "oppanel", "sppanel"}))
      << "the single-player page starts in front";
  for (const Case& c : cases) {
    ClickMenu(c.x, c.y);  // the button takes the click on this frame
    Frame();
    EXPECT_EQ(Form().GameMode, c.mode);
    EXPECT_EQ(Ui().ShownPanels(), c.backToFront) << "after the button at " << c.x << "," << c.y;
  }
}

// All three pages are declared on the same frame at their fixed places. Their controls sit at
// offsets from (156,180), written as sums, and each page shows its heading label.
TEST_F(PagesTest, PagesLieAtTheirPlaceWithTheirControls) {
  struct Case {
    const char* id;
    const char* kind;
    ControlRect rect;
  };
  const Case cases[] = {
      {"sppanel", "panel", {150, 150, 265, 253}},
      {"mppanel", "panel", {150, 150, 265, 253}},
      {"oppanel", "panel", {150, 150, 262, 172}},
      {"botcountbox", "spin", {156 + 111, 180 + 18, 46, 20}},
      {"fraglimitbox2", "spin", {156 + 111, 180 + 45, 46, 20}},
      {"splevelbox", "dropdown", {156 + 111, 180 + 72, 112, 21}},
      {"FlatTabControl1", "tabs", {156, 180, 250, 211}},
      {"playernameedit", "edit", {156 + 98, 180 + 8, 117, 19}},
      {"resbox", "lines", {156 + 98, 180 + 30, 117, 42}},
      {"tankbox", "dropdown", {156 + 98, 180 + 76, 117, 21}},
  };
  Frame();
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.id).Kind, c.kind) << c.id;
    EXPECT_EQ(Shown(c.id).Rect, c.rect) << c.id;
  }
  EXPECT_TRUE(Ui().ShownLabel("Single Player Game"));
  EXPECT_TRUE(Ui().ShownLabel("Direct TCP/IP connection"));
  EXPECT_TRUE(Ui().ShownLabel("Options"));
  EXPECT_EQ(Shown("FlatTabControl1").Items,
            (std::vector<std::string>{"Join existing game", "Start new game"}));
  EXPECT_EQ(Shown("resbox").Items, (std::vector<std::string>{"640x480x16Bit", "800x600x16Bit"}));
  EXPECT_EQ(Shown("splevelbox").Items, (std::vector<std::string>{"ARENA", "CANYON"}));
}

// On the join tab the LAN instructions show and the host controls do not. A Pick is taken on the
// frame that declares the tabs, and the change shows on the frame after. The host controls sit at
// offsets from (156,200).
TEST_F(PagesTest, TabsShowTheHostControlsAndThenTheJoinInstructionsAgain) {
  Frame();
  EXPECT_TRUE(Ui().ShownLabel("Playing over the LAN:"));
  EXPECT_EQ(Ui().FindShown("fraglimitbox"), nullptr);
  Ui().Pick("FlatTabControl1", tabHost);
  Frame();  // the click is taken while this frame declares the tabs
  Frame();
  EXPECT_EQ(Form().Options.TabIndex, tabHost);
  EXPECT_FALSE(Ui().ShownLabel("Playing over the LAN:"));
  EXPECT_EQ(Shown("fraglimitbox").Rect, (ControlRect{156 + 93, 200 + 18, 57, 20}));
  EXPECT_EQ(Shown("maxplayersbox").Rect, (ControlRect{156 + 93, 200 + 45, 57, 20}));
  EXPECT_EQ(Shown("mplevelbox").Rect, (ControlRect{156 + 93, 200 + 72, 121, 21}));
  EXPECT_EQ(Shown("FlatTabControl1").Selected, tabHost);
  Ui().Pick("FlatTabControl1", tabJoin);
  Frame();
  Frame();
  EXPECT_TRUE(Ui().ShownLabel("Playing over the internet:"));
  EXPECT_EQ(Ui().FindShown("fraglimitbox"), nullptr);
}

// The cases show the limits: botcountbox holds 0 to 10, fraglimitbox2 stops at 200, fraglimitbox
// stays at 0 or above, and maxplayersbox stops at 10.
TEST_F(PagesTest, SpinArrowsStayWithinEachBoxsLimits) {
  struct Case {
    const char* id;
    SpinBox OptionControls::*box;
    int start, steps, expected;
  };
  const Case cases[] = {
      {"botcountbox", &OptionControls::botcountbox, 4, -2, 2},
      {"botcountbox", &OptionControls::botcountbox, 9, 5, 10},
      {"botcountbox", &OptionControls::botcountbox, 1, -3, 0},
      {"fraglimitbox2", &OptionControls::fraglimitbox2, 199, 3, 200},
      {"fraglimitbox", &OptionControls::fraglimitbox, 0, -1, 0},
      {"maxplayersbox", &OptionControls::maxplayersbox, 8, 4, 10},
  };
  // The host tab is chosen and the change applied first, because its boxes are shown only on that
  // tab.
  Form().Options.TabIndex = tabHost;
  Form().FlatTabControl1TabChanged();
  for (const Case& c : cases) {
    (Form().Options.*c.box).Set(c.start);
    Ui().Step(c.id, c.steps);
    Frame();
    EXPECT_EQ((Form().Options.*c.box).Value, c.expected) << c.id << " from " << c.start;
  }
}

// A click focuses the box, and three backspaces empty a field that holds at most three digits. The
// typed value is clamped to 0 to 10 when a click on the menu picture ends the typing: "25" gives
// 10, empty gives 0, "007" gives 7, the refused fourth digit leaves "200" and so 10, and "x3"
// gives 3.
TEST_F(PagesTest, TypedNumbersAreClampedWhenTheFieldLetsGo) {
  struct Case {
    const char* typed;  // after the field was emptied; a fourth digit is refused
    int expected;
  };
  const Case cases[] = {{"2", 2}, {"25", 10}, {"", 0}, {"007", 7}, {"2000", 10}, {"x3", 3}};
  for (const Case& c : cases) {
    Form().Options.botcountbox.Set(4);
    Ui().Click("botcountbox");
    Frame();
    ASSERT_EQ(Form().Options.Focus, EditFocus::BotCount);
    Type("\b\b\b");
    Type(c.typed);
    Frame();
    ClickMenu(600, 20);  // a click on the picture ends the typing
    EXPECT_EQ(Form().Options.Focus, EditFocus::None);
    EXPECT_EQ(Form().Options.botcountbox.Value, c.expected) << "typed '" << c.typed << "'";
  }
}

// A value still being typed into a focused field is saved by SaveRegistrySettings without the
// field losing focus, so "150" is stored under SFraglimit.
TEST_F(PagesTest, ANumberStillBeingTypedIsSavedWithTheOthers) {
  Ui().Click("fraglimitbox2");
  Frame();
  Type("\b\b\b150");
  Form().SaveRegistrySettings();
  auto* stored = static_cast<MemorySettings*>(Form().Env.Settings.get());
  EXPECT_EQ(stored->Values.at("SFraglimit"), "150");
}

// The name field keeps printable characters and bytes above 0x7F, and drops control characters and
// DEL. It stops at 255 characters. While it has focus, 3 and * are text rather than commands;
// after a click on the picture takes the focus away, 3 selects rockets.
TEST_F(PagesTest, TheNameBoxTakesPrintableTextUpTo255CharactersAndNoCommands) {
  Form().Match.SelectedWeapon = wpGun;
  Ui().Click("playernameedit");
  Frame();
  Type("\b\b\b\b\b\b\b");
  EXPECT_EQ(Form().Options.playernameedit, "");
  Type("Ace ;)\x01\t\x7F 3*+-");
  EXPECT_EQ(Form().Options.playernameedit, "Ace ;) 3*+-");
  EXPECT_EQ(Form().Match.SelectedWeapon, wpGun) << "a typed 3 is part of the name";
  EXPECT_EQ(Form().SongIndex, 0) << "a typed * is part of the name";
  Type("\xC4\xE9");
  EXPECT_EQ(Form().Options.playernameedit, "Ace ;) 3*+-\xC4\xE9");
  Type(std::string(300, 'x'));
  EXPECT_EQ(Form().Options.playernameedit.size(), 255u);
  Frame();
  EXPECT_TRUE(Shown("playernameedit").Focused);
  ClickMenu(600, 20);
  Type("3");
  EXPECT_EQ(Form().Match.SelectedWeapon, wpRocket) << "with no line focused, 3 picks rockets";
}

// Picks in the level and tank lists take effect on the next frame. resbox shows 800x600
// highlighted on a first run, but picking a line changes Res only when the settings are saved.
TEST_F(PagesTest, ListsSelectWhatWasPickedAndOnlyAClickSetsTheResolution) {
  Frame();
  Form().Options.tankbox.Items = {"Enforcer", "Pirate"};
  Ui().Pick("splevelbox", 1);
  Ui().Pick("tankbox", 1);
  Frame();
  EXPECT_EQ(Form().Options.splevelbox.Selected(), "CANYON");
  EXPECT_EQ(Form().Options.tankbox.Selected(), "Pirate");
  EXPECT_FALSE(Form().Res);
  EXPECT_EQ(Shown("resbox").Selected, 1) << "800x600 is highlighted on a first run";
  Ui().Pick("resbox", 0);
  Frame();
  Frame();
  EXPECT_EQ(Shown("resbox").Selected, 0);
  EXPECT_FALSE(Form().Res) << "the click takes effect when the settings are saved";
  Form().SaveRegistrySettings();
  EXPECT_TRUE(Form().Res);
}

// A press over a page sets no MouseClicked, even though the last move was over the options button.
// A press on the bare picture does set it.
TEST_F(PagesTest, APressOnAPageIsNoClickOnTheMenu) {
  Frame();
  Form().OnMouseMove(85, 365);  // over the options button, as the last move
  Form().OnMouseDown(MouseButton::Left, 300, 300);  // but pressed on a page
  EXPECT_FALSE(Form().MouseClicked);
  Form().OnMouseDown(MouseButton::Left, 600, 20);
  EXPECT_TRUE(Form().MouseClicked);
}

// For each front page and tab, the test runs InitGame and checks its log, the session calls and
// the resulting state. The options page starts nothing. A failed open still starts the match with
// an error status, while a missing session or level leaves the menu showing the error.
TEST_F(PagesTest, StartRunsTheMatchOfTheFrontPage) {
  const std::vector<std::string> prologue = {"ENTER -> SaveRegistrySettings", "ENTER -> LoadRegistrySettings",
                                             "INIT -> TCP/IP Provider"};
  // Returns the prologue followed by the given lines, because every case that starts a match first
  // logs the same settings save, settings load and provider setup.
  const auto then = [&](std::vector<std::string> more) {
    std::vector<std::string> lines = prologue;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  struct Case {
    const char* what;
    uint8_t mode;
    uint8_t tab;
    std::vector<std::optional<std::string>> answers;  // to the address question
    std::vector<std::string> sessionsFound;
    bool openFails;
    std::vector<std::string> log;  // after "ENTER -> InitGame", up to the level's loading
    std::vector<std::string> sessionCalls;
    uint8_t screen;
    int bots, fragLimit;
    bool netGame;
    const char* level;
    const char* status;
  };
  const std::string provider = "SelectProvider Internet TCP/IP Connection (fake)";
  const Case cases[] = {
      {"options page", gmOptions, tabJoin, {}, {}, false, {}, {}, scMenu, 0, 0, false, "FRAGTEMPLE.LEV", ""},
      {"single player", gmSinglePlayer, tabJoin, {}, {}, false,
       then({"Start Singleplayer game", "ENTER -> StartGame"}), {provider}, scGame, 2, 7, false, "CANYON", ""},
      // The session announces the local player as it opens.
      {"host", gmMultiplayer, tabHost, {}, {}, false, then({"Host Multiplayer game", "ENTER -> DXPlayAddPlayer"}),
       {provider, provider, "Create ARENA as Ace ;)"}, scGame, 0, 12, true, "ARENA", ""},
      {"host, no session", gmMultiplayer, tabHost, {}, {}, true,
       then({"Host Multiplayer game", "ENTER -> DDMessage Error creating game", "ENTER -> StartGame"}),
       {provider, provider, "Create ARENA as Ace ;)"}, scGame, 0, 12, true, "ARENA", "Error creating game"},
      {"join, nothing on the LAN", gmMultiplayer, tabJoin, {""}, {}, false,
       then({"Join Multiplayer game", "ENTER -> DDMessage No active session found"}),
       {provider, provider, "RefreshSessions", "Address ''"}, scMenu, 0, 0, false, "FRAGTEMPLE.LEV",
       "No active session found"},
      {"join", gmMultiplayer, tabJoin, {"127.0.0.2"}, {"CANYON", "ARENA"}, false,
       then({"Join Multiplayer game", "ENTER -> DXPlayAddPlayer"}),
       {provider, provider, "RefreshSessions", "Address '127.0.0.2'", "Join CANYON as Ace ;)"}, scGame, 0, 0,
       true, "CANYON", ""},
      {"join, refused", gmMultiplayer, tabJoin, {"host.lan"}, {"ARENA"}, true,
       then({"Join Multiplayer game", "ENTER -> DDMessage Error joining game", "ENTER -> StartGame"}),
       {provider, provider, "RefreshSessions", "Address 'host.lan'", "Join ARENA as Ace ;)"}, scGame, 0, 0, true,
       "ARENA", "Error joining game"},
      {"join, level not here", gmMultiplayer, tabJoin, {""}, {"MOONBASE"}, false,
       then({"Join Multiplayer game", "ENTER -> DDMessage Level MOONBASE missing"}),
       {provider, provider, "RefreshSessions", "Address ''"}, scMenu, 0, 0, false, "MOONBASE",
       "Level MOONBASE missing"},
      // A session name is the host's word: a path in it names no level.
      {"join, a path for a level", gmMultiplayer, tabJoin, {""}, {"../LEVELS/ARENA"}, false,
       then({"Join Multiplayer game", "ENTER -> DDMessage Level ../LEVELS/ARENA missing"}),
       {provider, provider, "RefreshSessions", "Address ''"}, scMenu, 0, 0, false, "../LEVELS/ARENA",
       "Level ../LEVELS/ARENA missing"},
  };
  // Each case first restores a known state: it leaves any match, clears the session record, sets
  // the fakes' answers, and resets the match values and option controls, so one case does not
  // carry into the next.
  testing::FakeSession& session = *h.Fake.Session;
  for (const Case& c : cases) {
    TForm1& form = Form();
    form.ExitGame();
    session.Calls.clear();
    session.SessionsToFind = c.sessionsFound;
    session.OpenFails = c.openFails;
    session.TCPIP = {};
    h.Fake.Boxes->Answers = c.answers;
    form.LevelName = "FRAGTEMPLE.LEV";
    form.Match.BotCount = 0;
    form.Match.FragLimit = 0;
    form.Match.NetGame = false;
    form.StatusMessage.clear();
    form.GameMode = c.mode;
    form.Options.TabIndex = c.tab;
    form.Options.botcountbox.Set(2);
    form.Options.fraglimitbox2.Set(7);
    form.Options.fraglimitbox.Set(12);
    // The single-player list picks entry 1 (CANYON) and the multiplayer list entry 0 (ARENA), so
    // the chosen level shows which page was used.
    form.Options.splevelbox.Select(1);
    form.Options.mplevelbox.Select(0);
    form.Options.playernameedit = "Ace ;)";
    // Flips are counted before InitGame, so the case can check whether a loading picture was
    // shown.
    const int flips = h.Fake.Screen->Flips;
    form.InitGame();
    // Only the lines after the last InitGame entry belong to this case. They are cut to the
    // expected length, because the level's loading lines are not compared.
    std::vector<std::string> log = LogAfter("ENTER -> InitGame");
    const bool started = std::find(log.begin(), log.end(), "ENTER -> StartGame") != log.end();
    EXPECT_EQ(started, c.screen == scGame) << c.what;
    if (log.size() > c.log.size()) log.resize(c.log.size());
    EXPECT_EQ(log, c.log) << c.what;
    std::vector<std::string> calls = session.Calls;
    // CloseSession calls are removed before the comparison, so only the other session calls are
    // checked.
    calls.erase(std::remove(calls.begin(), calls.end(), "CloseSession"), calls.end());
    EXPECT_EQ(calls, c.sessionCalls) << c.what;
    EXPECT_EQ(form.Screen, c.screen) << c.what;
    EXPECT_EQ(form.Match.BotCount, c.bots) << c.what;
    EXPECT_EQ(form.Match.FragLimit, c.fragLimit) << c.what;
    EXPECT_EQ(form.Match.NetGame, c.netGame) << c.what;
    EXPECT_EQ(form.LevelName, c.level) << c.what;
    EXPECT_EQ(form.StatusMessage, c.status) << c.what;
    // Every multiplayer case enables the provider's settings with port 4000.
    if (c.mode == gmMultiplayer) {
      EXPECT_TRUE(session.ProviderSettings.Enabled) << c.what;
      EXPECT_EQ(session.ProviderSettings.Port, 4000) << c.what;
    }
    if (c.mode == gmOptions) {
      EXPECT_EQ(h.Fake.Screen->Flips, flips) << "nothing is drawn for the options page";
    } else {
      EXPECT_GT(h.Fake.Screen->Flips, flips) << "the loading picture is shown";
      EXPECT_EQ(form.PlayerSprite->PlayerName, "Ace ;)");
      EXPECT_FALSE(form.Options.PagesShown);
    }
  }
}

// An address question answered with nullopt makes InitGame throw SessionAbort. The screen stays on
// the menu and no session is left open.
TEST_F(PagesTest, ACancelledAddressQuestionStartsNothing) {
  Form().GameMode = gmMultiplayer;
  Form().Options.TabIndex = tabJoin;
  h.Fake.Session->SessionsToFind = {"ARENA"};
  h.Fake.Boxes->Answers = {std::nullopt};
  EXPECT_THROW(Form().InitGame(), SessionAbort);
  EXPECT_EQ(Form().Screen, scMenu);
  EXPECT_FALSE(h.Fake.Session->SessionOpen());
}

// Counts the computer tanks among the sprites: the match has exactly as many as botcountbox held.
TEST_F(PagesTest, SinglePlayerMatchHasTheChosenBots) {
  Form().GameMode = gmSinglePlayer;
  Form().Options.botcountbox.Set(2);
  Form().Options.splevelbox.Select(1);
  Form().InitGame();
  ASSERT_EQ(Form().Screen, scGame);
  int bots = 0;
  Form().DXSpriteEngine.ForEach([&](TSprite& sprite) {
    if (auto* tank = dynamic_cast<TTank*>(&sprite); tank && tank->Kind() == TankKind::Computer) ++bots;
  });
  EXPECT_EQ(bots, 2);
}

// In a match: the chat line opens, takes what is typed and sends it.
class ChatLineTest : public PagesTest {
 protected:
  // Each chat test runs inside a single-player match with no bots. The player's name is set to
  // build the sent line, and nine empty lines form the chat history the tests compare against.
  ChatLineTest() {
    Form().GameMode = gmSinglePlayer;
    Form().Options.botcountbox.Set(0);
    Form().InitGame();
    Form().PlayerSprite->PlayerName = "Ace";
    Form().ChatLines.assign(9, "");
  }
  // Sends a key down. Return and Escape are also sent as characters, as the window delivers them.
  void Key(int key) {
    Form().FormKeyDown(key, ShiftState{});
    // The window also delivers Return, Escape and Backspace as characters.
    if (key == keys::Return || key == keys::Escape) Form().FormKeyPress(static_cast<char>(key));
  }
  // One match frame with a move count of 16.
  void MatchFrame() { Form().GameFrame(16); }
};

// The first Escape opens the exit prompt and the second closes it. Return then opens the chat line
// with focus instead of leaving the match. The line's control appears after two match frames, in
// white bold.
TEST_F(ChatLineTest, EscapeEscapeReturnOpensTheChatLineInsteadOfLeaving) {
  ASSERT_EQ(Form().Screen, scGame);
  Key(keys::Escape);
  EXPECT_TRUE(Form().ExitPrompt);
  Key(keys::Escape);
  EXPECT_FALSE(Form().ExitPrompt);
  Key(keys::Return);
  EXPECT_EQ(Form().Screen, scGame);
  EXPECT_TRUE(Form().Options.ChatLineShown);
  EXPECT_EQ(Form().Options.Focus, EditFocus::ChatLine);
  MatchFrame();
  MatchFrame();
  EXPECT_EQ(Shown("chatline").Rect, (ControlRect{100, 93, 183, 19}));
  EXPECT_EQ(Shown("chatline").Edit, EditStyle::WhiteBold);
  EXPECT_TRUE(Shown("chatline").Focused);
}

// While the chat line has focus, a typed 3 and * are text. Return appends "name: text" to
// ChatLines, makes the chat visible, hides and empties the line and drops the focus, after which 3
// selects rockets again.
TEST_F(ChatLineTest, TypedTextGoesToTheLineAndReturnSendsIt) {
  Form().Match.SelectedWeapon = wpGun;
  Key(keys::Return);
  Type("3 go*");
  EXPECT_EQ(Form().Options.ChatLineText, "3 go*");
  EXPECT_EQ(Form().Match.SelectedWeapon, wpGun);
  EXPECT_EQ(Form().SongIndex, 0);
  Form().ChatVisible = false;
  Key(keys::Return);
  EXPECT_EQ(Form().ChatLines.back(), "Ace: 3 go*");
  EXPECT_TRUE(Form().ChatVisible);
  EXPECT_FALSE(Form().Options.ChatLineShown);
  EXPECT_EQ(Form().Options.ChatLineText, "");
  EXPECT_EQ(Form().Options.Focus, EditFocus::None);
  Type("3");
  EXPECT_EQ(Form().Match.SelectedWeapon, wpRocket);
}

// "x" followed by a backspace leaves the line empty. Return then closes it without adding to
// ChatLines, and two frames later the control is gone.
TEST_F(ChatLineTest, ReturnOnAnEmptyLineClosesItWithoutSending) {
  Key(keys::Return);
  Type("x\b");
  const std::vector<std::string> before = Form().ChatLines;
  Key(keys::Return);
  EXPECT_FALSE(Form().Options.ChatLineShown);
  EXPECT_EQ(Form().ChatLines, before);
  MatchFrame();
  MatchFrame();
  EXPECT_EQ(Ui().FindShown("chatline"), nullptr);
}

// Of 400 typed characters only 255 are sent after the name.
TEST_F(ChatLineTest, ALongLineIsCutTo255Characters) {
  Key(keys::Return);
  Type(std::string(400, 'a'));
  Key(keys::Return);
  EXPECT_EQ(Form().ChatLines.back(), "Ace: " + std::string(255, 'a'));
}

// Escape opens the exit prompt while text is still in the line, and Return leaves for the menu.
// There the chat line is neither shown nor focused, so 3 is a command again.
TEST_F(ChatLineTest, TheMenuHidesTheChatLine) {
  Key(keys::Return);
  Type("half");
  Key(keys::Escape);
  Key(keys::Return);  // leaves from the exit prompt
  ASSERT_EQ(Form().Screen, scMenu);
  Frame();
  Frame();
  EXPECT_EQ(Ui().FindShown("chatline"), nullptr);
  EXPECT_EQ(Form().Options.Focus, EditFocus::None);
  Type("3");
  EXPECT_EQ(Form().Match.SelectedWeapon, wpRocket);
}

}  // namespace
}  // namespace vantorix

namespace vantorix {
namespace {

// The command line's network quick starts go through the same match start.
TEST_F(PagesTest, CommandLineHostsOrJoinsAsTheMenuWould) {
  // The host level is matched without regard to case, so "canyon" hosts CANYON, and the name loses
  // its control character. A missing host level stays on the menu with an error. A join uses the
  // address from the command line.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> sessionsFound;
    std::vector<std::string> sessionCalls;
    uint8_t screen;
    const char* status;
  };
  const std::string provider = "SelectProvider Internet TCP/IP Connection (fake)";
  const Case cases[] = {
      {{"--host", "canyon", "--name", "Bo\x01ss", "--fraglimit", "3"}, {},
       {provider, provider, "Create CANYON as Boss"}, scGame, ""},
      {{"--host", "MOONBASE"}, {}, {}, scMenu, "Level MOONBASE missing"},
      {{"--join", "127.0.0.2", "--name", "Joe"}, {"ARENA"},
       {provider, provider, "RefreshSessions", "Address '127.0.0.2'", "Join ARENA as Joe"}, scGame, ""},
  };
  testing::FakeSession& session = *h.Fake.Session;
  for (const Case& c : cases) {
    Form().ExitGame();
    Form().StatusMessage.clear();
    session.Calls.clear();
    session.TCPIP = {};
    session.SessionsToFind = c.sessionsFound;
    // ParseCommandLine and ApplyStartOptions fill the option controls. QuickNetworkStart then
    // hosts when HostLevel is set and otherwise joins JoinAddress.
    Form().StartOptions = ParseCommandLine(c.args);
    Form().ApplyStartOptions();
    if (Form().StartOptions.HostLevel)
      Form().QuickNetworkStart(true, *Form().StartOptions.HostLevel);
    else
      Form().QuickNetworkStart(false, *Form().StartOptions.JoinAddress);
    std::vector<std::string> calls = session.Calls;
    calls.erase(std::remove(calls.begin(), calls.end(), "CloseSession"), calls.end());
    EXPECT_EQ(calls, c.sessionCalls) << c.args[1];
    EXPECT_EQ(Form().Screen, c.screen) << c.args[1];
    EXPECT_EQ(Form().StatusMessage, c.status) << c.args[1];
    EXPECT_TRUE(h.Fake.Boxes->Questions.empty()) << "the address comes from the command line";
  }
  // The last case is a join, and after it Match.FragLimit is still 0.
  EXPECT_EQ(Form().Match.FragLimit, 0) << "a joiner waits for the host's limit";
}

// The name from the command line is cut to 255 characters and loses its tab. "VIPER" selects the
// tankbox item "Viper", so case does not matter, and no field is left focused.
TEST_F(PagesTest, CommandLineNameAndTankAreTakenAsTheMenuWouldTakeThem) {
  Form().Options.tankbox.Items = {"Enforcer", "Pirate", "Viper"};
  Form().StartOptions = ParseCommandLine({"--name", std::string(300, 'n') + "\t", "--tank", "VIPER"});
  Form().ApplyStartOptions();
  EXPECT_EQ(Form().Options.playernameedit, std::string(255, 'n'));
  EXPECT_EQ(Form().Options.tankbox.Selected(), "Viper");
  EXPECT_EQ(Form().Options.Focus, EditFocus::None);
}

}  // namespace
}  // namespace vantorix
