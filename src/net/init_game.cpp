// Starting a match from the menu: the choices of the front page become a
// single-player match, a hosted network match or a joined one.

#include "combat/player_tank.h"
#include "platform/files.h"
#include "shell/form.h"

namespace vantorix {
namespace {

constexpr uint8_t kLargeFont = 3;
constexpr uint16_t kSessionPort = 4000;

}  // namespace

void TForm1::AskForHostAddress() {
  P.session->AskHostAddress = [this]() {
    return P.dialogs->AskText("Vantorix", "IP address or hostname of the game to join (leave it blank to find it on the LAN):");
  };
}

void TForm1::SelectTcpIpProviders() {
  const std::optional<GuidBytes> tcpip = ParseGuid(kTCPIPProviderGuid);
  // A copy: selecting may rebuild the component's list.
  const std::vector<TDXPlayProvider> providers = P.session->ProviderList();
  for (const TDXPlayProvider& provider : providers) {
    if (provider.Guid == *tcpip) P.session->SelectProvider(provider.Name);
  }
}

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
  SelectTcpIpProviders();

  if (GameMode == gmMultiplayer) {
    // Every network match, the first of a run included, is on port 4000.
    P.session->TCPIP.Port = kSessionPort;
    P.session->TCPIP.Enabled = true;
    SelectTcpIpProviders();
  }

  if (GameMode == gmMultiplayer && !host_game) {
    WriteLog("Join Multiplayer game");
    Match.BotCount = 0;
    Match.FragLimit = 0;  // the host tells its limit once we are in
    P.session->RefreshSessions();  // a cancelled address question ends here, quietly
    const std::vector<std::string> sessions = P.session->SessionList();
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
    try {
      P.session->OpenSession(false, sessions.front(), PlayerSprite->PlayerName);
    } catch (const SessionError&) {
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
    P.session->MaxPlayers = Options.maxplayersbox.Value;
    try {
      P.session->OpenSession(true, LevelName, PlayerSprite->PlayerName);
    } catch (const SessionError&) {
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
