#pragma once
// The main window object.  It owns every platform service and all game
// state; its routines live in the source file of the subsystem they belong
// to (shell/, frontend/, resources/ ...).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/option_controls.h"
#include "platform/event_loop.h"
#include "platform/image_list.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "platform/sprite_engine.h"
#include "platform/wave_list.h"
#include "shell/command_line.h"
#include "shell/debug_log.h"
#include "shell/frame_clock.h"
#include "shell/random.h"

namespace vantorix {

enum ScreenKind : uint8_t { scGame = 0, scIntro = 1, scMenu = 2 };

// Where the window finds its files.  The real program passes the
// executable's folder, the per-user settings file and a private temporary
// folder; tests pass scratch folders.
struct FormEnvironment {
  std::vector<std::string> Args;  // command-line parameters, without the program name
  std::string ProgramDir;         // with a trailing separator
  std::string TempDir;            // with a trailing separator
  std::unique_ptr<SettingsStore> Settings;
  std::string LogPath = "debug.log";
};

class TForm1 : public WindowEvents {
 public:
  TForm1(Platform& platform, FormEnvironment environment);
  ~TForm1() override;

  // Window events.
  void OnActivate() override { FormActivate(); }
  void OnCloseQuery() override { FormCloseQuery(); }
  void OnKeyDown(int key, ShiftState shift) override { FormKeyDown(key, shift); }
  void OnKeyUp(int key, ShiftState shift) override { FormKeyUp(key, shift); }
  void OnKeyPress(char ch) override { FormKeyPress(ch); }
  void OnMouseDown(MouseButton button, int x, int y) override;
  void OnMouseUp(MouseButton button, int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnIdle(bool& done) override { AppIdle(done); }

  // Start-up, main loop and shutdown.
  void FormCreate();
  void FormActivate();
  void AppIdle(bool& done);
  void SetFrameInterval(int ms) { Clock.SetFrameInterval(ms); }
  void ExitGame();
  void FormCloseQuery();

  // Debug log and error reports.
  void WriteLog(const std::string& line) { Log.Write(line); }
  void FatalError(const std::string& message);
  void DDMessage(const std::string& message);

  // Display modes.
  void SwitchFullscreen(bool reinit);
  void SwitchWindow(bool reinit);
  void SetSurfaceSize(int width, int height, bool reinit);
  void resboxClick();

  // Settings store.
  void LoadRegistrySettings();
  void SaveRegistrySettings();

  // Option pages and catalogues.
  void LoadVariables();

  // Keyboard commands.
  void FormKeyDown(int key, ShiftState shift);
  void FormKeyUp(int key, ShiftState shift);
  void FormKeyPress(char ch);

  // Frame routines of the three screens.
  void IntroFrame(int move_count);
  void MenuFrame(int move_count);
  void GameFrame(int move_count);

  // Music (stopped on leaving a match and at shutdown).
  void StopMusic();

  // --- Platform ---
  Platform& P;
  FormEnvironment Env;
  vantorix::ImageList ImageList;
  vantorix::WaveList WaveList;
  SpriteEngine DXSpriteEngine;

  // --- Shell state ---
  uint8_t Screen = scGame;
  bool Activated = false;
  FrameClock Clock;
  DebugLog Log;
  bool DebugMode = false;
  bool IgnoreFatalErrors = true;
  std::string StatusMessage;
  int32_t StatusMessageFrames = 0;
  GameRandom Random;
  int ScreenWidth = 640;
  int ScreenHeight = 480;
  bool Res = false;
  bool SurfaceInitFailed = false;

  // --- Front end ---
  OptionControls Options;
  std::string ProgramDir;
  std::string TempDir;
  std::vector<std::string> LevelList;
  std::vector<std::string> BotDefinitions;
  std::vector<std::string> ChatLines;
  std::string LevelName;
  bool ChatVisible = false;
  bool ShowPlayerList = false;
  bool ShowDebugInfo = false;
  bool ExitPrompt = false;
  bool Eliminated = false;
  bool DemoMode = false;

  // --- Resources ---
  std::vector<std::string> Playlist;
  bool MusicPlaying = false;
  SongHandle MusicModule = kNoSong;

  // The counter value and name of the last screenshot, for unique names.
  std::string LastScreenshotName;
  int ScreenshotsThisSecond = 0;

 private:
  void SaveScreenshot();
};

// The lines of the F1 help box.
extern const char* const kHelpText;

}  // namespace vantorix
