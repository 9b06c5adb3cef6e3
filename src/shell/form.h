#pragma once
// The main window object.  It owns every platform service and all game
// state; its routines live in the source file of the subsystem they belong
// to (shell/, frontend/, resources/ ...).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/menu_buttons.h"
#include "frontend/option_controls.h"
#include "platform/event_loop.h"
#include "platform/image_list.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "platform/sprite_engine.h"
#include "platform/wave_list.h"
#include "resources/tank_descriptor.h"
#include "resources/zlb_archive.h"
#include "shell/command_line.h"
#include "shell/debug_log.h"
#include "shell/frame_clock.h"
#include "shell/random.h"

namespace vantorix {

enum ScreenKind : uint8_t { scGame = 0, scIntro = 1, scMenu = 2 };
// Which page the intro screen shows.
enum IntroStateKind : uint8_t { isCredits = 0, isTitle = 1, isMatchEnd = 2, isDone = 3 };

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
  int IdleWaitMs() override {
    return Activated ? static_cast<int>(Clock.MsUntilDue(P.clock->Milliseconds())) : 0;
  }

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

  // Mouse events of the drawing surface (intro pages, menu, match).
  void DXDrawMouseDown(MouseButton button, int x, int y);
  void DXDrawMouseUp(MouseButton button, int x, int y);
  void DXDrawMouseMove(int x, int y);

  // Main menu: the buttons, made once by LoadVariables, and the demo match
  // the menu starts after 20 idle seconds.
  void CreateMenuButtons() { MenuButtons = MakeMenuButtons(*this); }
  void StartDemo();

  // The head-up display's one-line message.  Until the display draws it,
  // it is only kept.
  void ShowInfo(const std::string& text) { InfoText = text; }

  // Resources: loading, samples, bitmap text, music, tank skins.
  void LoadRessources();
  void PlaySample(const std::string& Name);
  // Only within 300 pixels (strictly, on both axes) of the local tank.
  void PlaySampleNear(const std::string& Name, double X, double Y);
  void DrawText(uint8_t Font, const std::string& Text, uint16_t X, uint16_t Y);
  // Index -1 picks a random match song.
  void PlaySong(int Index);
  void StopMusic();
  void NextSong();
  void ChangeMusicVolume(int Delta);
  uint32_t GetTankImgIndex(const std::string& Name);
  void FreeTankSlots();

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
  // Intro pages and the match-end picture.
  uint8_t IntroState = isCredits;
  bool AnnouncerPlayed = false;  // never cleared: once per run
  int32_t MatchEndTime = 0;      // move units shown so far
  std::string WinText;
  // Playlist line of the last song chosen with the next-song key.
  int32_t SongIndex = 0;
  // The fire button held with the mouse; any release lets go of it.
  bool FireHeld = false;
  std::string InfoText;
  // Main menu.
  uint8_t GameMode = gmSinglePlayer;
  double MenuAnimPhase = 0;  // 0 up to 29; its integer part is the pattern shown
  std::string MenuStatusText;
  int32_t MouseX = 0;  // last pointer position on the surface
  int32_t MouseY = 0;
  // Pressed while the menu was shown; the buttons take it on the next frame.
  bool MouseClicked = false;
  // Wall-clock seconds the menu has counted since the mouse last moved.
  int32_t IdleSeconds = 0;
  std::string LastClockText;  // time of day seen by the last menu or match frame
  bool SecondTick = false;
  // In update order: single player, multiplayer, exit, options, start.
  std::vector<std::unique_ptr<TMenuButton>> MenuButtons;

  // --- Resources ---
  std::vector<std::string> Playlist;
  bool MusicPlaying = false;
  SongHandle MusicModule = kNoSong;
  // The archive reader; an archive stays open until the next one is opened.
  TZLBArchive zlib;
  // Tank-skin cache: slot i owns hull item i and turret item i + 73.
  TankSlotArray TankSlots;
  // Stand-ins for the local tank until it exists: its look, which tanks
  // beyond the twelfth borrow, and its position, around which nearby
  // sounds are heard.
  uint32_t LocalTankDescriptor = 0;
  double LocalTankX = 0;
  double LocalTankY = 0;

  // The counter value and name of the last screenshot, for unique names.
  std::string LastScreenshotName;
  int ScreenshotsThisSecond = 0;

 private:
  void SaveScreenshot();
};

// The lines of the F1 help box.
extern const char* const kHelpText;

}  // namespace vantorix
