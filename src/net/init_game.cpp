// Starting a match from the menu: the choices of the front page become a
// single-player match, a hosted network match or a joined one.

#include "combat/player_tank.h"
#include "platform/files.h"
#include "shell/form.h"

namespace vantorix {
namespace {

constexpr uint8_t kLargeFont = 3;

}  // namespace

void TForm1::InitGame() {
  WriteLog("ENTER -> InitGame");
  if (GameMode == gmOptions) return;

  FocusEdit(EditFocus::None);
  DemoMode = false;
  PlayerSprite->PlayerName = Options.playernameedit;
  Options.PagesShown = false;
  if (P.display->CanDraw()) {
    P.display->BackSurface().Fill(0);
    DrawText(kLargeFont, "LOADING ... PLEASE WAIT", ScreenWidth / 2 - 138, ScreenHeight / 2);
    P.display->Flip();
  }
  const bool host_game = Options.TabIndex != tabJoin;
  Match.HostGame = GameMode == gmMultiplayer && host_game;
  SaveRegistrySettings();
  LoadRegistrySettings();
  WriteLog("INIT -> TCP/IP Provider");

  if (GameMode == gmMultiplayer && !host_game) {
    WriteLog("Join Multiplayer game");
    Match.BotCount = 0;
    Match.FragLimit = 0;  // the host tells its limit once we are in
    const std::vector<std::string> sessions = Net->RefreshSessions();
    if (sessions.empty()) {
      DDMessage("No active session found");
      return;
    }
    // A host names its session after its level.  The name comes from the
    // network, so it may only name a level file, never a path.
    LevelName = sessions.front();
    if (!IsPlainFileName(LevelName + ".LEV") || !FileExists(FindLevelFile(LevelName))) {
      DDMessage("Level " + LevelName + " missing");
      return;
    }
    if (!Net->OpenSession(false, sessions.front(), PlayerSprite->PlayerName, 0)) {
      DDMessage("Error joining game");
    }
    Net->SendTankInfo(PlayerSprite->TankType, Options.tankbox.Selected());
    Match.NetGame = true;
    StartGame();
    return;
  }
  if (GameMode == gmMultiplayer) {
    WriteLog("Host Multiplayer game");
    Match.FragLimit = Options.fraglimitbox.Value;
    LevelName = Options.mplevelbox.Selected();
    if (!Net->OpenSession(true, LevelName, PlayerSprite->PlayerName, Options.maxplayersbox.Value)) {
      DDMessage("Error creating game");
    }
    Match.BotCount = 0;
    Match.NetGame = true;
    StartGame();
    return;
  }
  WriteLog("Start Singleplayer game");
  Match.BotCount = Options.botcountbox.Value;
  LevelName = Options.splevelbox.Selected();
  Match.FragLimit = Options.fraglimitbox2.Value;
  Match.NetGame = false;
  StartGame();
}

}  // namespace vantorix
