#include "shell/form.h"

#include <cstdio>
#include <exception>

#include "combat/player_tank.h"
#include "platform/files.h"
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
  if (P.session) AskForHostAddress();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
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
  if (StartOptions.Level && !StartOptions.BenchmarkFrames) QuickStart(*StartOptions.Level);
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

void TForm1::ExitGame() {
  WriteLog("ENTER -> ExitGame");
  Net->CloseSession();
  StopMusic();
  PlayerSprite->Frags = 0;
  SetSurfaceSize(640, 480, true);
  ConsoleCommand("BORDER0");
  Level.StartPositions.clear();
  Level.LevelBackground.reset();
  Level.CollisionMap.reset();
  Match.CameraTarget.reset();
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
  if (!TempDir.empty()) DeleteFileIfExists(TempDir + "AUTO.FFS");
  Net->CloseSession();
  StopMusic();
  SaveRegistrySettings();
  WriteLog("Session End (FormCloseQuery) " + P.clock->DateTimeText());
}

}  // namespace vantorix
