/*
 * Runs the main window's lifetime. The constructor creates the local tank sprite and, when there
 * is a network session, wires the session's callbacks to the window. FormCreate parses the command
 * line and sets up logging, display mode, frame timer and sound. FormActivate runs once to load
 * settings and resources, then starts any quick match the options ask for. ExitGame returns from a
 * match to the menu, and FormCloseQuery deletes temporary files, closes the session and saves
 * settings; the destructor clears the callbacks so the session cannot call into a destroyed
 * window.
 */
#include "shell/form.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "combat/player_tank.h"
#include "net/dxplay_link.h"
#include "platform/files.h"
#include "shell/autopilot.h"
#include "shell/text_fields.h"

namespace vantorix {

TForm1::TForm1(Platform& platform, FormEnvironment environment)
    : P(platform),
      Env(std::move(environment)),
      WaveList(*platform.sound),
      Log(Env.LogPath),
      DXSpriteEngine(ImageList, [this]() -> Bitmap565& { return P.display->BackSurface(); }) {
  // Made with the window rather than at its first activation, so that no
  // routine ever meets a window without its local tank.
  PlayerSprite = DXSpriteEngine.Create<TPlayerSprite>(*this);
  if (P.session) ConnectSession();
}

TForm1::~TForm1() {
  if (P.session) {
    P.session->OnAddPlayer = nullptr;
    P.session->OnDeletePlayer = nullptr;
    P.session->OnMessage = nullptr;
    P.session->AskHostAddress = nullptr;
  }
}

void TForm1::ConnectSession() {
  TDXPlay& session = *P.session;
  // Net is built on the bridge, so the bridge is made first, and the callbacks are set only once
  // both exist.
  SessionBridge = std::make_unique<DXPlayLink>(session);
  Net = std::make_unique<SessionMatchMessages>(*this, *SessionBridge, session);
  // Each callback turns the session's player into the window's own record of id and name.
  session.OnAddPlayer = [this](const TDXPlayPlayer& player) { DXPlayAddPlayer({player.Id, player.Name}); };
  session.OnDeletePlayer = [this](const TDXPlayPlayer& player) { DXPlayDeletePlayer({player.Id, player.Name}); };
  session.OnMessage = [this](const TDXPlayPlayer& from, const uint8_t* data, size_t size) {
    DXPlayMessage({from.Id, from.Name}, data, size);
  };
  AskForHostAddress();
}

void TForm1::FormCreate() {
  // A CommandLineError from the parser is not caught here and leaves FormCreate before logging is
  // enabled.
  StartOptions = ParseCommandLine(Env.Args);
  const CommandLineOptions& options = StartOptions;
  DebugMode = options.DebugMode;
  Log.Enabled = DebugMode;
  WriteLog("-");
  WriteLog("-");
  WriteLog("Session Start " + P.clock->DateTimeText());
  if (DebugMode) WriteLog("Running in DEBUG MODE");

  if (options.StartFullscreen) {
    SwitchFullscreen(false);
  } else {
    SwitchWindow(false);
  }

  IgnoreFatalErrors = options.IgnoreFatalErrors;
  WriteLog(IgnoreFatalErrors ? "MODE -> Ignore Fatal Errors" : "MODE -> DO NOT Ignore Fatal Errors");

  WriteLog("INIT -> Timer");
  SetFrameInterval(33);
  P.loop->SetIdleHandlerInstalled(true);

  WriteLog("INIT -> DXDraw Surface");
  // A failed surface or sound start is only logged, so the window still opens without it.
  try {
    P.display->InitializeSurface();
  } catch (const std::exception&) {
    WriteLog("ERROR -> Init DXDraw surface");
  }

  WriteLog("INIT -> Sound");
  try {
    P.sound->Initialize();
  } catch (const std::exception&) {
    WriteLog("ERROR -> Init Sound");
  }
}

void TForm1::FormActivate() {
  // Activation can happen many times; the flag limits the loading and quick start to the first.
  if (Activated) return;
  Activated = true;
  WriteLog("ENTER -> FormActivate");
  LoadVariables();
  LoadRegistrySettings();
  // Nothing above the event loop would catch an archive error here; the
  // game goes on with what was loaded.
  try {
    LoadRessources();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantorix: %s\n", error.what());
  }
  ApplyStartOptions();
  if (StartOptions.BenchmarkFrames) return;
  // Hosting is tried before joining and joining before --level; the parser already rejects --host
  // together with --join or --level.
  if (StartOptions.HostLevel) {
    QuickNetworkStart(true, *StartOptions.HostLevel);
  } else if (StartOptions.JoinAddress) {
    QuickNetworkStart(false, *StartOptions.JoinAddress);
  } else if (StartOptions.Level) {
    QuickStart(*StartOptions.Level);
  }
}

void TForm1::QuickStart(const std::string& level) {
  WriteLog("ENTER -> QuickStart " + level);
  IntroState = isDone;
  Screen = scMenu;
  LevelName = level;
  Match.BotCount = StartOptions.Bots;
  Match.FragLimit = StartOptions.FragLimit;
  Match.NetGame = false;
  DemoMode = false;
  StartGame();
  // A level that cannot be opened leaves the player in the menu, whose
  // status line says so.
  if (Level.LoadFailed) ExitGame();
}

void TForm1::ApplyStartOptions() {
  const CommandLineOptions& options = StartOptions;
  if (options.Name) {
    // As if typed into the name box: printable characters, 255 at most.
    const EditFocus focus = Options.Focus;
    Options.playernameedit.clear();
    Options.Focus = EditFocus::PlayerName;
    for (char ch : *options.Name) EditKeyPress(ch);
    Options.Focus = focus;
  }
  if (options.Tank) {
    const auto& tanks = Options.tankbox.Items;
    for (size_t i = 0; i < tanks.size(); ++i) {
      // Names compare without regard to ASCII case; when several match, the last one stays
      // selected.
      if (AsciiUpper(tanks[i]) == AsciiUpper(*options.Tank)) Options.tankbox.Select(static_cast<int>(i));
    }
  }
  if (options.AutopilotSeed) {
    auto autopilot = std::make_unique<AutopilotInput>(*options.AutopilotSeed);
    if (options.AutopilotSeconds)
      autopilot->ParkFrom(P.clock->Milliseconds() + int64_t{1000} * *options.AutopilotSeconds);
    // Autopilot only points at the device; P.input owns it from here on.
    Autopilot = autopilot.get();
    P.input = std::move(autopilot);
  }
}

void TForm1::QuickNetworkStart(bool host, const std::string& where) {
  WriteLog(std::string("ENTER -> QuickNetworkStart ") + (host ? "host " : "join ") + where);
  IntroState = isDone;
  Screen = scMenu;
  GameMode = gmMultiplayer;
  Options.TabIndex = host ? tabHost : tabJoin;
  FlatTabControl1TabChanged();
  if (host) {
    const auto& levels = Options.mplevelbox.Items;
    // The level is looked up in the multiplayer list without regard to ASCII case; a name not
    // listed only shows a status message, and no match is hosted.
    const auto it = std::find_if(levels.begin(), levels.end(),
                                 [&](const std::string& level) { return AsciiUpper(level) == AsciiUpper(where); });
    if (it == levels.end()) {
      DDMessage("Level " + where + " missing");
      return;
    }
    Options.mplevelbox.Select(static_cast<int>(it - levels.begin()));
    Options.fraglimitbox.Set(StartOptions.FragLimit);
    Options.maxplayersbox.Set(StartOptions.MaxPlayers);
    InitGame();
  } else {
    // The address from the command line answers the session's question.
    const auto ask = P.session->AskHostAddress;
    P.session->AskHostAddress = [where]() { return std::optional<std::string>(where); };
    try {
      InitGame();
    } catch (...) {
      P.session->AskHostAddress = ask;
      throw;
    }
    P.session->AskHostAddress = ask;
  }
  // A match whose level failed to load goes straight back to the menu.
  if (Screen == scGame && Level.LoadFailed) ExitGame();
}

void TForm1::ExitGame() {
  WriteLog("ENTER -> ExitGame");
  Net->CloseSession();
  StopMusic();
  PlayerSprite->Frags = 0;
  // The menu runs at 640 x 480, with the surface rebuilt at once.
  SetSurfaceSize(640, 480, true);
  ConsoleCommand("BORDER0");
  Level.StartPositions.clear();
  Level.LevelBackground.reset();
  Level.CollisionMap.reset();
  Match.CameraTarget.reset();
  // Every sprite except player tanks is freed, so the local tank made in the constructor survives.
  DXSpriteEngine.FreeAllExcept(
      [](const TSprite& sprite) { return dynamic_cast<const TPlayerSprite*>(&sprite) != nullptr; });
  Screen = scMenu;
  ExitPrompt = false;
  Eliminated = false;
  DemoMode = false;
  FreeTankSlots();
}

void TForm1::FormCloseQuery() {
  WriteLog("Deleting Tempoary Data");
  for (const std::string& line : Playlist) {
    const std::string name = GetField(line, ',', 1);
    // Playlist lines are read from an archive: only plain names may
    // name a file to delete.
    if (IsPlainFileName(name)) DeleteFileIfExists(TempDir + name);
  }
  // The empty check keeps a bare "AUTO.FFS" in the working folder from being deleted.
  if (!TempDir.empty()) DeleteFileIfExists(TempDir + "AUTO.FFS");
  Net->CloseSession();
  StopMusic();
  SaveRegistrySettings();
  WriteLog("Session End (FormCloseQuery) " + P.clock->DateTimeText());
}

}  // namespace vantorix
